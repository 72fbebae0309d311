#include "platform/ui/PrintContext.h"

#include "platform/FileReplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPaintEngine>
#include <QPrinter>
#include <QSaveFile>
#include <QTemporaryFile>

#include <algorithm>
#include <utility>

namespace {
// Qt's PDF engine drops its write errors: a file cut short by a full medium
// is known by its trailer, which must end it and point at the
// cross-reference table within it.
bool pdfComplete(const QString& strPath)
{
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 nSize = file.size();
    const qint64 nTail = std::min<qint64>(nSize, 64);
    if (!file.seek(nSize - nTail))
        return false;
    const QByteArray tail = file.read(nTail);
    const qsizetype nAt = tail.lastIndexOf("startxref\n");
    if (nAt < 0 || !tail.endsWith("%%EOF\n"))
        return false;
    bool bNumber = false;
    const qint64 nXref = tail.mid(nAt + 10).split('\n').value(0).toLongLong(&bNumber);
    return bNumber && nXref >= 0 && nXref < nSize && file.seek(nXref) && file.read(4) == "xref";
}

// The path a print to file replaces: where a symbolic link leads.
QString replacedPath(const QFileInfo& file)
{
    return file.exists() ? file.canonicalFilePath() : file.absoluteFilePath();
}
} // namespace

PrintContext::PrintContext(QPrinter* pPrinter) : m_pDevice(pPrinter), m_pPrinter(pPrinter)
{
    Q_ASSERT(pPrinter);
}

PrintContext::PrintContext(QPaintDevice* pDevice) : m_pDevice(pDevice), m_pPrinter(nullptr)
{
    Q_ASSERT(pDevice);
}

PrintContext::~PrintContext()
{
    // A run left unfinished leaves no part file behind.
    if (!m_strPart.isEmpty())
        Abort();
}

bool PrintContext::Begin()
{
    if (printsToPdfFile() && !startPartFile())
        return false;
    if (m_painter.begin(m_pDevice))
        return true;
    finishPartFile(false);
    return false;
}

bool PrintContext::NewPage()
{
    return m_pPrinter == nullptr || m_pPrinter->newPage();
}

bool PrintContext::End()
{
    if (!m_painter.isActive())
        return false;
    const bool bOk = m_pPrinter == nullptr || m_pPrinter->printerState() != QPrinter::Error;
    return finishPartFile(m_painter.end() && bOk);
}

void PrintContext::Abort()
{
    if (m_pPrinter)
        m_pPrinter->abort();
    if (m_painter.isActive())
        m_painter.end();
    // A file engine cannot take pages back: what it wrote goes.
    finishPartFile(false);
}

// The preview draws through an engine of its own, which writes no file.
bool PrintContext::printsToPdfFile() const
{
    return m_pPrinter && m_pPrinter->outputFormat() == QPrinter::PdfFormat &&
           !m_pPrinter->outputFileName().isEmpty() && m_pPrinter->paintEngine()->type() == QPaintEngine::Pdf;
}

// Points the printer at a new file in the system's temporary folder, to be
// copied in place whole: a crash meanwhile leaves no part file beside the
// clerk's. False when it cannot be made or the file named is not one the
// operator may write.
bool PrintContext::startPartFile()
{
    const QFileInfo target(m_pPrinter->outputFileName());
    if (target.exists() && (!target.isFile() || !target.isWritable()))
        return false;
    if (!QFileInfo(replacedPath(target)).dir().exists())
        return false;
    QTemporaryFile part(QDir::tempPath() + QStringLiteral("/vodi-pdf-XXXXXX"));
    part.setAutoRemove(false);
    if (!part.open())
        return false;
    m_strTarget = m_pPrinter->outputFileName();
    m_strPart = part.fileName();
    m_pPrinter->setOutputFileName(m_strPart);
    return true;
}

// Names the file named on the printer again and, when bWhole and the part
// file is whole, copies it in place; otherwise the file named keeps what it
// held. A PDF holds salaries: a new file is its owner's alone, whatever the
// umask, and one it replaces keeps its rights, as every export does. True
// when replaced (or, without a PDF file, when bWhole).
bool PrintContext::finishPartFile(bool bWhole)
{
    if (m_strPart.isEmpty())
        return bWhole;
    m_pPrinter->setOutputFileName(m_strTarget);
    QFile part(std::exchange(m_strPart, QString()));
    bool bReplaced = bWhole && pdfComplete(part.fileName()) && part.open(QIODevice::ReadOnly);
    if (bReplaced) {
        // Not committed, the copy goes with the save file.
        QSaveFile file(replacedPath(QFileInfo(m_strTarget)));
        QString strWhy;
        bReplaced = OpenSaveFile(file) && CopyContent(part, file, &strWhy) && CommitSaveFile(file);
    }
    part.remove();
    return bReplaced;
}

int PrintContext::DpiX() const
{
    return m_pDevice->logicalDpiX();
}

int PrintContext::DpiY() const
{
    return m_pDevice->logicalDpiY();
}

int PrintContext::HorzRes() const
{
    return m_pDevice->width();
}

int PrintContext::VertRes() const
{
    return m_pDevice->height();
}

int PrintContext::HorzSizeMm() const
{
    return m_pDevice->widthMM();
}

int PrintContext::VertSizeMm() const
{
    return m_pDevice->heightMM();
}

int PrintContext::PhysicalWidth() const
{
    return m_pPrinter ? qRound(m_pPrinter->paperRect(QPrinter::DevicePixel).width()) : HorzRes();
}

int PrintContext::PhysicalHeight() const
{
    return m_pPrinter ? qRound(m_pPrinter->paperRect(QPrinter::DevicePixel).height()) : VertRes();
}

int PrintContext::PhysicalOffsetX() const
{
    return m_pPrinter ? qRound(m_pPrinter->pageRect(QPrinter::DevicePixel).left()) : 0;
}

int PrintContext::PhysicalOffsetY() const
{
    return m_pPrinter ? qRound(m_pPrinter->pageRect(QPrinter::DevicePixel).top()) : 0;
}

void PrintContext::SetTenthMmMapping()
{
    m_painter.resetTransform();
    m_painter.scale(DpiX() / 254.0, DpiY() / 254.0);
}

void PrintContext::SetDeviceMapping()
{
    m_painter.resetTransform();
}
