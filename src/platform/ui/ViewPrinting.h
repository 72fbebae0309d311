#pragma once

#include <functional>

class PrintableView;
class PrintContext;
class QPrinter;
class QWidget;
struct PrintInfo;

// Prints view on printer as a job named by the view's title: its
// preparation, the print dialog (unless bDirect, or the preparation set
// info.m_bDirect; another printer chosen there is prepared anew), the file
// for a PDF target that has none, and its pages under a box that shows the
// page and can cancel the run. True when the pages were printed; false when
// the view or the operator declined or cancelled, or the printer failed (a
// printer that cannot start or finish the job is reported with a message; a
// cancelled PDF leaves the file as it was).
bool PrintView(PrintableView& view, QPrinter& printer, bool bDirect, QWidget* pParent);

// Shows the print preview of view; when the operator chooses to print from it,
// prints with the print dialog.
void ShowPrintPreview(PrintableView& view, QPrinter& printer, QWidget* pParent);

// The page loop of the preview, one copy: pages from info's first to
// its last (backwards when the range runs so), each prepared and printed on a
// page of its own, until the range ends or the view stops the run. dc must have
// begun. False when the printer refused a new page or gave up; pnPrinted,
// when given, receives the number of pages printed.
bool PrintPages(PrintableView& view, PrintContext& dc, PrintInfo& info, int* pnPrinted = nullptr);

// Asked before each page of a run with its number; false stops the run.
using PageStarting = std::function<bool(int nPage)>;

// The page loop of a print job on dc's printer: as PrintPages, with the
// copies, collated or not, and the page order (last page first) chosen in the
// print dialog. Copies are printed here only where the printer does not make
// them itself. A run stopped by pageStarting returns false.
bool PrintJobPages(PrintableView& view, PrintContext& dc, PrintInfo& info, int* pnPrinted = nullptr,
                   const PageStarting& pageStarting = {});

// Prints the pages of a job begun on dc under a PrintingBox named strJob and
// strTarget (the printer, or the file of a PDF), then ends the job, or aborts
// it when no page was printed, the printer failed or the clerk cancelled.
// True when the job was ended whole; *pCancelled tells a cancel, which is no
// failure to report.
bool RunPrintJob(PrintableView& view, PrintContext& dc, PrintInfo& info, const QString& strJob,
                 const QString& strTarget, QWidget* pParent, bool* pCancelled);

// The print dialog of a run over info's pages: the pages chosen go into info.
// A printer chosen in the dialog gets the run's paper and pages from
// prepareAgain, which may refuse. False when the operator cancelled or
// prepareAgain refused.
bool ChoosePrintPages(QPrinter& printer, PrintInfo& info, QWidget* pParent,
                      const std::function<bool()>& prepareAgain);

// Says that the job begun on printer could not be finished: for a PDF, that
// its file could not be written.
void ShowPrintFailed(const QPrinter& printer);

// Puts the page range to its normal form before a run: the last page not below
// the first, the range asked for the whole document.
void NormalisePageRange(PrintInfo& info);
