#pragma once

#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QStringList>

class QPrinter;

// The printers the system offers (CUPS, through Qt) and the PDF file target,
// which stands in for a printer wherever the program prints.

QStringList GetPrinterNames();
QString GetDefaultPrinterName(); // empty when the system has none

// Points printer at a system printer.
void SetPrinterOutput(QPrinter& printer, const QString& strName);

// Points printer at a PDF file; an empty name leaves the file to be asked
// for (PrintFileScope). A PDF page has no unprintable margin.
void SetPdfOutput(QPrinter& printer, const QString& strFile);

bool IsPdfOutput(const QPrinter& printer);

// What printer's pages go to, as the clerk knows it: the printer's name, or
// the file of a PDF.
QString PrintTargetName(const QPrinter& printer);

// The name under which settings of the printer (paper forms) are kept and
// which messages show: the printer's name; for the PDF target a name that no
// printer queue can have (a queue's name holds no blank), so that the two
// never share their settings.
QString GetPrinterKey(const QPrinter& printer);

// The PDF target's key, as the printer lists show it.
QString PrintToFileName();

// Whether the printer takes a paper of any size within its limits: always
// the PDF target; a queue when its driver allows custom sizes and nWidth x
// nLength (0.1 mm) lies within them.
bool PrinterTakesCustomSize(const QPrinter& printer, int nWidth, int nLength);

// The papers the printer offers, in its driver's order; for the PDF target
// every standard size.
QList<QPageSize> GetPrinterPageSizes(const QPrinter& printer);

// Sets the paper and orientation; the painting area becomes the printable
// area of that paper, so that the painter's origin is the printable area's
// corner, as on a printer's device context.
void SetPrinterPage(QPrinter& printer, const QPageSize& pageSize, QPageLayout::Orientation orientation);
