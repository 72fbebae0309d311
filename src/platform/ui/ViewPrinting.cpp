#include "platform/ui/ViewPrinting.h"

#include "platform/FileUse.h"
#include "platform/Message.h"
#include "platform/PrintInfo.h"
#include "platform/ui/PrintContext.h"
#include "platform/ui/PrintDialog.h"
#include "platform/ui/PrintPreviewWindow.h"
#include "platform/ui/PrintableView.h"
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
    info.m_nFromPage = range.nFrom;
    info.m_nToPage = range.nTo;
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

bool PrintPages(PrintableView& view, PrintContext& dc, PrintInfo& info, int* pnPrinted)
{
    if (pnPrinted)
        *pnPrinted = 0;
    const int nFrom = std::clamp(info.m_nFromPage, info.m_nMinPage, info.m_nMaxPage);
    const int nTo = std::clamp(info.m_nToPage, info.m_nMinPage, info.m_nMaxPage);
    const int nStep = nTo >= nFrom ? 1 : -1;
    QPainter& painter = dc.Painter();
    bool bFirst = true;
    for (int nPage = nFrom;; nPage += nStep) {
        info.m_nCurPage = nPage;
        painter.save();
        view.preparePage(dc, info);
        if (!info.m_bContinuePrinting) {
            painter.restore();
            break;
        }
        if (!bFirst && !dc.NewPage()) {
            painter.restore();
            return false;
        }
        bFirst = false;
        info.m_rectDraw = QRect(0, 0, dc.HorzRes(), dc.VertRes());
        view.printPage(dc, info);
        if (pnPrinted)
            ++*pnPrinted;
        painter.restore();
        if (printerGaveUp(dc))
            return false;
        if (nPage == nTo)
            break;
    }
    return true;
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

    PrintContext dc(&printer);
    view.beginPrinting(dc, info, false);
    if (!dc.Begin()) {
        view.endPrinting(dc, info, false);
        ShowMessage(QStringLiteral("无法启动打印作业。"));
        return false;
    }
    int nPrinted = 0;
    bool bOk = false;
    view.drawPagesWaiting([&] { bOk = PrintPages(view, dc, info, &nPrinted); });
    // Odd pages of the range 2 to 2 are none: the job goes, not a blank sheet.
    if (bOk && nPrinted > 0)
        bOk = dc.End();
    else
        dc.Abort();
    view.endPrinting(dc, info, false);
    if (!bOk)
        ShowPrintFailed(printer);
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
