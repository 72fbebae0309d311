#include "platform/ui/PrintDialog.h"

#include "platform/FileNameOfTitle.h"
#include "platform/FileUse.h"
#include "platform/ui/FileTypeNames.h"
#include "platform/ui/Printers.h"
#include "platform/ui/PlainLabel.h"

#include <QBoxLayout>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPrintDialog>

namespace {
PrintDialogHandler& handler()
{
    static PrintDialogHandler h;
    return h;
}

PrintFileHandler& fileHandler()
{
    static PrintFileHandler h;
    return h;
}

QString millimetres(qreal mm)
{
    return QString::number(qRound(mm * 10) / 10.0);
}

// The file the dialog was last left with, when printing to one.
QString& lastChosenFile()
{
    static QString strFile;
    return strFile;
}

// The file the dialog proposes for a document printed to a file: the file
// the dialog was left with for the document before is no name for this
// one, which gets its own name in that folder, or in the home folder before
// any file was chosen (Qt's own proposal would take a "/" of the name for a
// folder). A file chosen elsewhere (the printer setup) stays.
void ProposeFileName(QPrinter& printer)
{
    const QString strLast = printer.outputFileName();
    if (!IsPdfOutput(printer) || (!strLast.isEmpty() && strLast != lastChosenFile()) ||
        printer.docName().isEmpty())
        return;
    const QString strName = FileNameOfTitle(printer.docName());
    const QDir folder = strLast.isEmpty() ? QDir::home() : QFileInfo(strLast).absoluteDir();
    printer.setOutputFileName(folder.filePath(strName + QStringLiteral(".pdf")));
}

bool showDialog(QPrinter& printer, PrintRange& range, QWidget* pParent)
{
    const bool bToFile = IsPdfOutput(printer);
    const QString strFile = printer.outputFileName();
    QPrintDialog dlg(&printer, pParent);
    // Qt's dialog moves a printer that prints to a file onto the system's
    // default queue, where the machine has one; shown, it opens on the file.
    if (bToFile)
        SetPdfOutput(printer, strFile);
    // Without the page size option the dialog has no paper to choose.
    dlg.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                   QAbstractPrintDialog::PrintCollateCopies);
    dlg.setMinMax(range.nMin, range.nMax);
    if (auto* pLayout = qobject_cast<QBoxLayout*>(dlg.layout()))
        pLayout->insertWidget(1, new PlainLabel(PaperText(printer.pageLayout()), &dlg));
    printer.setPrintRange(QPrinter::AllPages);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        range.nFrom = printer.fromPage();
        range.nTo = printer.toPage();
    } else {
        range.nFrom = range.nMin;
        range.nTo = range.nMax;
    }
    return true;
}
} // namespace

PrintDialogResult RunPrintDialog(QPrinter& printer, PrintRange& range, QWidget* pParent)
{
    const QString strPrinter = GetPrinterKey(printer);
    const QPageLayout prepared = printer.pageLayout();
    ProposeFileName(printer);
    const bool bAccepted = handler() ? handler()(printer, range) : showDialog(printer, range, pParent);
    if (!bAccepted)
        return PrintDialogResult::Cancelled;
    lastChosenFile() = IsPdfOutput(printer) ? printer.outputFileName() : QString();
    if (GetPrinterKey(printer) != strPrinter)
        return PrintDialogResult::OtherPrinter;
    // Qt's dialog puts the printer's default paper in place of a custom one.
    printer.setPageLayout(prepared);
    return PrintDialogResult::SamePrinter;
}

QString PaperText(const QPageLayout& layout)
{
    const QSizeF mm = layout.pageSize().size(QPageSize::Millimeter);
    return QStringLiteral("纸张：%1×%2 毫米，%3")
        .arg(millimetres(mm.width()), millimetres(mm.height()),
             layout.orientation() == QPageLayout::Landscape ? QStringLiteral("横向")
                                                            : QStringLiteral("纵向"));
}

PrintDialogHandler SetPrintDialogHandler(PrintDialogHandler h)
{
    PrintDialogHandler previous = std::move(handler());
    handler() = std::move(h);
    return previous;
}

QString AskPrintFileName(QWidget* pParent)
{
    if (fileHandler())
        return fileHandler()();
    QFileDialog dlg(pParent, QStringLiteral("印出到文件"), QStringLiteral("Output.pdf"),
                    QStringLiteral("PDF 文件 (*.pdf);;所有文件 (*)"));
    UseProgramFileDialog(&dlg);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    return dlg.exec() == QDialog::Accepted ? dlg.selectedFiles().value(0) : QString();
}

PrintFileHandler SetPrintFileHandler(PrintFileHandler h)
{
    PrintFileHandler previous = std::move(fileHandler());
    fileHandler() = std::move(h);
    return previous;
}

PrintFileScope::~PrintFileScope()
{
    if (m_bAsked)
        SetPdfOutput(m_printer, QString());
}

bool PrintFileScope::Ask(QWidget* pParent)
{
    if (!IsPdfOutput(m_printer))
        return true;
    // A file set before (in the printer settings) is checked as one asked for.
    if (!m_printer.outputFileName().isEmpty())
        return CheckFileNotInUse(m_printer.outputFileName());
    const QString strFile = AskPrintFileName(pParent);
    if (strFile.isEmpty() || !CheckFileNotInUse(strFile))
        return false;
    m_printer.setOutputFileName(strFile);
    m_bAsked = true;
    return true;
}
