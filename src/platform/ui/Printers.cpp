#include "platform/ui/Printers.h"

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
    printer.setOutputFileName(QString());
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(strName);
}

void SetPdfOutput(QPrinter& printer, const QString& strFile)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(strFile);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

bool IsPdfOutput(const QPrinter& printer)
{
    return printer.outputFormat() == QPrinter::PdfFormat;
}

QString GetPrinterKey(const QPrinter& printer)
{
    return IsPdfOutput(printer) ? QStringLiteral("PDF") : printer.printerName();
}

QList<QPageSize> GetPrinterPageSizes(const QPrinter& printer)
{
    if (!IsPdfOutput(printer))
        return QPrinterInfo::printerInfo(printer.printerName()).supportedPageSizes();
    QList<QPageSize> sizes;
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
    const QPageLayout layout = printer.pageLayout();
    printer.setPageMargins(layout.minimumMargins(), layout.units());
}
