#include "platform/ui/ViewPrinting.h"

#include "platform/FileUse.h"
#include "platform/Message.h"
#include "platform/PrintInfo.h"
#include "platform/ui/PrintContext.h"
#include "platform/ui/PrintDialog.h"
#include "platform/ui/PrintPreviewWindow.h"
#include "platform/ui/PrintableView.h"
#include "platform/ui/PrintingBox.h"
#include "platform/ui/Printers.h"

#include <QPrinter>

#include <algorithm>

namespace {
bool printerGaveUp(const PrintContext& dc)
{
    const QPrinter* pPrinter = dc.Printer();
    return pPrinter &&
           (pPrinter->printerState() == QPrinter::Aborted || pPrinter->printerState() == QPrinter::Error);
}
} // namespace

bool ChoosePrintPages(QPrinter& printer, PrintInfo& info, QWidget* pParent,
                      const std::function<bool()>& prepareAgain)
{
    PrintRange range{info.m_nMinPage, info.m_nMaxPage, info.m_nMinPage, info.m_nMaxPage};
    const PrintDialogResult result = RunPrintDialog(printer, range, pParent);
    if (result == PrintDialogResult::Cancelled)
        return false;
    if (result == PrintDialogResult::OtherPrinter && !prepareAgain())
        return false;
    // A file named in the dialog is never one a program has open.
    if (IsPdfOutput(printer) && !CheckFileNotInUse(printer.outputFileName()))
        return false;
    // All pages are all pages on the printer chosen: another printer may
    // hold fewer rows on a page, and give more pages.
    const bool bAll = range.nFrom == range.nMin && range.nTo == range.nMax;
    info.m_nFromPage = bAll ? info.m_nMinPage : range.nFrom;
    info.m_nToPage = bAll ? info.m_nMaxPage : range.nTo;
    return true;
}

void ShowPrintFailed(const QPrinter& printer)
{
    if (IsPdfOutput(printer))
        ShowMessage(QStringLiteral("文件“") + printer.outputFileName() + QStringLiteral("”写入失败！"),
                    Msg::IconError);
    else
        ShowMessage(QStringLiteral("无法完成打印作业。"), Msg::IconError);
}

void NormalisePageRange(PrintInfo& info)
{
    info.m_nMaxPage = std::max(info.m_nMaxPage, info.m_nMinPage);
    info.m_nFromPage = info.m_nMinPage;
    info.m_nToPage = info.m_nMaxPage;
    info.m_nCurPage = info.m_nMinPage;
    info.m_bContinuePrinting = true;
}

namespace {
// The pages from nFrom to nTo (backwards when nTo is below nFrom), each
// prepared and printed nEach times in a row, until the range ends or the view
// stops the run. nPrinted counts on from the pages printed before; a page
// after the first of the job starts a new sheet. pageStarting, when given, is
// asked before each page, and false ends the run as failed.
bool printRange(PrintableView& view, PrintContext& dc, PrintInfo& info, int nFrom, int nTo, int nEach,
                int& nPrinted, const PageStarting& pageStarting)
{
    const int nStep = nTo >= nFrom ? 1 : -1;
    QPainter& painter = dc.Painter();
    for (int nPage = nFrom;; nPage += nStep) {
        for (int nCopy = 0; nCopy < nEach; ++nCopy) {
            if (pageStarting && !pageStarting(nPage))
                return false;
            info.m_nCurPage = nPage;
            painter.save();
            view.preparePage(dc, info);
            if (!info.m_bContinuePrinting) {
                painter.restore();
                return true;
            }
            if (nPrinted > 0 && !dc.NewPage()) {
                painter.restore();
                return false;
            }
            info.m_rectDraw = QRect(0, 0, dc.HorzRes(), dc.VertRes());
            view.printPage(dc, info);
            ++nPrinted;
            painter.restore();
            if (printerGaveUp(dc))
                return false;
        }
        if (nPage == nTo)
            return true;
    }
}
} // namespace

bool PrintPages(PrintableView& view, PrintContext& dc, PrintInfo& info, int* pnPrinted)
{
    const int nFrom = std::clamp(info.m_nFromPage, info.m_nMinPage, info.m_nMaxPage);
    const int nTo = std::clamp(info.m_nToPage, info.m_nMinPage, info.m_nMaxPage);
    int nPrinted = 0;
    const bool bOk = printRange(view, dc, info, nFrom, nTo, 1, nPrinted, {});
    if (pnPrinted)
        *pnPrinted = nPrinted;
    return bOk;
}

bool PrintJobPages(PrintableView& view, PrintContext& dc, PrintInfo& info, int* pnPrinted,
                   const PageStarting& pageStarting)
{
    const QPrinter& printer = *dc.Printer();
    // Qt leaves the page order to the program, and the copies too where the
    // printer does not make them itself: a CUPS queue does, a PDF file not.
    const int nCopies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    const bool bCollate = printer.collateCopies();
    // The range turned round for the run, so that a view mapping its pages
    // (odd or even only) counts in the direction printed.
    if (printer.pageOrder() == QPrinter::LastPageFirst)
        std::swap(info.m_nFromPage, info.m_nToPage);
    const int nFrom = std::clamp(info.m_nFromPage, info.m_nMinPage, info.m_nMaxPage);
    const int nTo = std::clamp(info.m_nToPage, info.m_nMinPage, info.m_nMaxPage);
    int nPrinted = 0;
    bool bOk = true;
    for (int nRun = 0; bOk && nRun < (bCollate ? nCopies : 1); ++nRun) {
        info.m_bContinuePrinting = true;
        bOk = printRange(view, dc, info, nFrom, nTo, bCollate ? 1 : nCopies, nPrinted, pageStarting);
    }
    if (printer.pageOrder() == QPrinter::LastPageFirst)
        std::swap(info.m_nFromPage, info.m_nToPage);
    if (pnPrinted)
        *pnPrinted = nPrinted;
    return bOk;
}

bool PrintView(PrintableView& view, QPrinter& printer, bool bDirect, QWidget* pParent)
{
    PrintInfo info;
    info.m_pPrinter = &printer;
    info.m_bDirect = bDirect;
    if (!view.preparePrinting(info))
        return false;
    NormalisePageRange(info);
    // Named before the dialog, which proposes the name for a file.
    printer.setDocName(view.printTitle());
    const auto prepareAgain = [&view, &info] {
        if (!view.preparePrinting(info))
            return false;
        NormalisePageRange(info);
        return true;
    };
    if (!info.m_bDirect && !ChoosePrintPages(printer, info, pParent, prepareAgain))
        return false;
    PrintFileScope outputFile(printer);
    if (!outputFile.Ask(pParent))
        return false;

    const QString strTarget = PrintTargetName(printer); // the file, not the part written first
    PrintContext dc(&printer);
    view.beginPrinting(dc, info, false);
    if (!dc.Begin()) {
        view.endPrinting(dc, info, false);
        ShowMessage(QStringLiteral("无法启动打印作业。"));
        return false;
    }
    bool bCancelled = false;
    const bool bOk = RunPrintJob(view, dc, info, view.printTitle(), strTarget, pParent, &bCancelled);
    view.endPrinting(dc, info, false);
    if (!bOk && !bCancelled)
        ShowPrintFailed(printer);
    return bOk;
}

bool RunPrintJob(PrintableView& view, PrintContext& dc, PrintInfo& info, const QString& strJob,
                 const QString& strTarget, QWidget* pParent, bool* pCancelled)
{
    int nPrinted = 0;
    PrintingBox box(strJob, strTarget, pParent);
    bool bOk = PrintJobPages(view, dc, info, &nPrinted, [&box](int nPage) { return box.Continue(nPage); });
    box.hide();
    // Odd pages of the range 2 to 2 are none: the job goes, not a blank sheet.
    if (bOk && nPrinted > 0)
        bOk = dc.End();
    else
        dc.Abort();
    *pCancelled = box.Cancelled();
    return bOk;
}

void ShowPrintPreview(PrintableView& view, QPrinter& printer, QWidget* pParent)
{
    PrintPreviewWindow window(view, printer, pParent);
    if (!window.start())
        return;
    if (window.exec() == PrintPreviewWindow::PrintChosen)
        PrintView(view, printer, false, pParent);
}
