/*
 * Points a QPrinter at a system queue or a PDF file and answers questions about the target it has
 * now. The printer's own output format tells the two apart: questions about a printer branch on it
 * through IsPdfOutput, so the target has to be set before they are asked. What a queue can do is
 * looked up afresh by its name through QPrinterInfo.
 */
#include "platform/ui/Printers.h"

#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>

QStringList GetPrinterNames()
{
    return QPrinterInfo::availablePrinterNames();
}

QString GetDefaultPrinterName()
{
    return QPrinterInfo::defaultPrinterName();
}

void SetPrinterOutput(QPrinter& printer, const QString& strName)
{
    // A file name left from an earlier PDF target goes first; while one is set, output goes to
    // that file and not to the queue.
    printer.setOutputFileName(QString());
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(strName);
}

void SetPdfOutput(QPrinter& printer, const QString& strFile)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    // QPrinter takes an empty file name for the system's default queue, where
    // the machine has one: the PDF engine is told itself that none is named yet.
    if (strFile.isEmpty())
        printer.printEngine()->setProperty(QPrintEngine::PPK_OutputFileName, QString());
    else
        printer.setOutputFileName(strFile);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

bool IsPdfOutput(const QPrinter& printer)
{
    return printer.outputFormat() == QPrinter::PdfFormat;
}

QString PrintTargetName(const QPrinter& printer)
{
    return IsPdfOutput(printer) ? printer.outputFileName() : printer.printerName();
}

QString GetPrinterKey(const QPrinter& printer)
{
    return IsPdfOutput(printer) ? PrintToFileName() : printer.printerName();
}

QString PrintToFileName()
{
    return QStringLiteral("打印到文件 (PDF)");
}

bool PrinterTakesCustomSize(const QPrinter& printer, int nWidth, int nLength)
{
    if (IsPdfOutput(printer))
        return true;
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer.printerName());
    // A name that no queue has gives a null info and counts as taking no custom size.
    if (info.isNull() || !info.supportsCustomPageSizes())
        return false;
    const QSizeF min = info.minimumPhysicalPageSize().size(QPageSize::Millimeter);
    const QSizeF max = info.maximumPhysicalPageSize().size(QPageSize::Millimeter);
    const QSizeF wanted(nWidth / 10.0, nLength / 10.0);
    // The limits come in points: a tenth of a millimetre either way is the same size.
    const double dSlack = 0.1;
    // Width is held against width and length against length, without turning the paper. 2100 is
    // 210.0 mm: a maximum of 209.95 still takes it, 209.8 does not.
    return wanted.width() + dSlack >= min.width() && wanted.height() + dSlack >= min.height() &&
           wanted.width() - dSlack <= max.width() && wanted.height() - dSlack <= max.height();
}

QList<QPageSize> GetPrinterPageSizes(const QPrinter& printer)
{
    if (!IsPdfOutput(printer))
        return QPrinterInfo::printerInfo(printer.printerName()).supportedPageSizes();
    QList<QPageSize> sizes;
    // Custom stands among the ids but names no fixed paper, so it is passed over.
    for (int id = 0; id <= int(QPageSize::LastPageSize); ++id)
        if (QPageSize::PageSizeId(id) != QPageSize::Custom)
            sizes.append(QPageSize(QPageSize::PageSizeId(id)));
    return sizes;
}

void SetPrinterPage(QPrinter& printer, const QPageSize& pageSize, QPageLayout::Orientation orientation)
{
    printer.setFullPage(false);
    printer.setPageOrientation(orientation);
    printer.setPageSize(pageSize);
    // Read after the size is set, since the smallest margins depend on the paper; read earlier
    // they would be the previous paper's.
    const QPageLayout layout = printer.pageLayout();
    printer.setPageMargins(layout.minimumMargins(), layout.units());
}
