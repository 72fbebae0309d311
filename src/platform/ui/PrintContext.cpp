#include "platform/ui/PrintContext.h"

#include "platform/FileReplace.h"

#include <QFile>
#include <QPrinter>

PrintContext::PrintContext(QPrinter* pPrinter) : m_pDevice(pPrinter), m_pPrinter(pPrinter)
{
    Q_ASSERT(pPrinter);
}

PrintContext::PrintContext(QPaintDevice* pDevice) : m_pDevice(pDevice), m_pPrinter(nullptr)
{
    Q_ASSERT(pDevice);
}

bool PrintContext::Begin()
{
    // A PDF holds salaries: a new one is its owner's alone, whatever the
    // umask; one printed over keeps its rights, as every export does.
    const QString pdf = m_pPrinter && m_pPrinter->outputFormat() == QPrinter::PdfFormat
                            ? m_pPrinter->outputFileName()
                            : QString();
    const bool bMade = !pdf.isEmpty() && CreatePrivateFile(pdf);
    if (m_painter.begin(m_pDevice))
        return true;
    if (bMade)
        QFile::remove(pdf);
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
    return m_painter.end() && bOk;
}

void PrintContext::Abort()
{
    const bool bAborted = m_pPrinter == nullptr || m_pPrinter->abort();
    if (m_painter.isActive())
        m_painter.end();
    // A file engine cannot take pages back: remove what it wrote.
    if (!bAborted && m_pPrinter->outputFormat() == QPrinter::PdfFormat)
        QFile::remove(m_pPrinter->outputFileName());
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
