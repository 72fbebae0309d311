#include "platform/ui/PrintDialog.h"

#include <QFileDialog>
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

bool showDialog(QPrinter& printer, PrintRange& range, QWidget* pParent)
{
    QPrintDialog dlg(&printer, pParent);
    dlg.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                   QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintShowPageSize);
    dlg.setMinMax(range.nMin, range.nMax);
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

bool RunPrintDialog(QPrinter& printer, PrintRange& range, QWidget* pParent)
{
    if (handler())
        return handler()(printer, range);
    return showDialog(printer, range, pParent);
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
    return QFileDialog::getSaveFileName(pParent, QStringLiteral("印出到文件"), QStringLiteral("Output.pdf"),
                                        QStringLiteral("PDF 文件 (*.pdf);;所有文件 (*)"));
}

PrintFileHandler SetPrintFileHandler(PrintFileHandler h)
{
    PrintFileHandler previous = std::move(fileHandler());
    fileHandler() = std::move(h);
    return previous;
}
