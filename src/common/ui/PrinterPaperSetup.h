#pragma once

#include "common/PrinterPaper.h"

#include <QPageLayout>

class PrintContext;
class QPrinter;

// Turns a wanted paper size, orientation and margins (pInfo, 0.1 mm) into the
// printer's page: finds the printer's paper of that size (adding a custom
// paper form when it has none), sets it with the orientation, measures the
// page into pInfo and refuses a size or margins the printer cannot print.
// A wanted size of -1 x -1 only shows the printer's papers. False on failure
// (with its message shown) or after listing; the printer's previous page then
// stays.
bool PreparePrinterPaper(QPrinter* pPrinter, PrinterPaperInfo* pInfo);

// The paper code of the printer's paper for nWidth x nLength (0.1 mm), adding
// the custom form when none fits. False with a message when there is none.
bool FindPrinterPaper(QPrinter* pPrinter, int nWidth, int nLength, int* pnPaper);

// Replaces the printer's custom paper form by one of nWidth x nLength.
bool AddCustomPaperForm(const QPrinter& printer, int nWidth, int nLength);

// Sets paper nPaper of nWidth x nLength and the orientation (the other one
// unless bAsGiven) on the printer and measures the page into pInfo.
bool MeasurePrinterPage(QPrinter* pPrinter, int nPaper, int nWidth, int nLength,
                        QPageLayout::Orientation orientation, bool bAsGiven, PrinterPaperInfo* pInfo);

// The page metrics of a device, 0.001 mm.
void GetPageMetrics(const PrintContext& dc, PageAxisInfo& horz, PageAxisInfo& vert);

// Appends the printer's papers, in its driver's order, then those of its
// custom forms that it can take.
int GetPrinterPapers(const QPrinter& printer, QList<PaperEntry>& papers);

// Shows the printer's papers in a list box; returns their number.
int ShowPrinterPapers(const QPrinter& printer);

// Device pixels per quarter millimetre of a printing context, at least 1;
// line widths of printed grids are multiplied by it.
int GetPixelsPerQuarterMm(const PrintContext& dc);
