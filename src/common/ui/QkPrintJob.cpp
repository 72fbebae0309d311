/*
 * Runs a print job from paper setup to the last page. DoPrint calls OnPreparePrinting, asks for an
 * output file where one is needed, then calls OnBeginPrinting, starts the document and hands a
 * JobPages adapter to the shared page loop, which calls back OnPrepareDC and OnPrint.
 * OnEndPrinting follows once OnBeginPrinting has run. An OnPreparePrinting override sets the page
 * limits before DoPreparePrinting, which settles printer and range and may re-enter it.
 */
#include "common/ui/QkPrintJob.h"

#include "common/DefaultCellFont.h"
#include "common/QkString.h"
#include "common/ScanInts.h"
#include "common/SysCsTabRow.h"
#include "common/ui/AppPrinter.h"
#include "platform/CommandIds.h"
#include "platform/Message.h"
#include "platform/PrintInfo.h"
#include "platform/ui/FontFromLogFont.h"
#include "platform/ui/PrintContext.h"
#include "platform/ui/PrintDialog.h"
#include "platform/ui/PrintableView.h"
#include "platform/ui/Printers.h"
#include "platform/ui/ViewPrinting.h"

#include <QApplication>
#include <QMainWindow>

namespace {
// Font heights of fields are in this unit of 0.1 mm (a hundredth of an inch).
const double kTenthMmPerHeightUnit = 2.5394735772853;

// The first top-level QMainWindow found, or null when there is none; callers must allow for null.
QWidget* mainWindow()
{
    for (QWidget* pWidget : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(pWidget))
            return pWidget;
    return nullptr;
}

// The print dialogs stand over a dialog whose list prints; over the main
// window they would hide it.
QWidget* dialogOwner()
{
    QWidget* pModal = QApplication::activeModalWidget();
    return pModal ? pModal : mainWindow();
}
} // namespace

// The job's pages as the views' print loop sees them.
class CQkPrintJob::JobPages : public PrintableView
{
public:
    explicit JobPages(CQkPrintJob& job) : m_job(job) {}

    // DoPrint has already prepared the job, so the loop must not do it again.
    bool preparePrinting(PrintInfo&) override { return true; }
    QString printTitle() const override { return m_job.GetDocName(); }
    void preparePage(PrintContext& dc, PrintInfo& info) override { m_job.OnPrepareDC(&dc, &info); }
    void printPage(PrintContext& dc, PrintInfo& info) override { m_job.OnPrint(&dc, &info); }

private:
    // A reference suffices: the adapter lives inside DoPrint, within the job's lifetime.
    CQkPrintJob& m_job;
};

// The default is A4, 210 by 297 mm.
CQkPrintJob::CQkPrintJob() : m_nPaperWidth(2100), m_nPaperLength(2970), m_pAppPrinter(&AppPrinter::Instance())
{
}

CQkPrintJob::~CQkPrintJob() = default;

void CQkPrintJob::LoadPaperSize(int nCs, Database* pDb)
{
    CSysCsTabRow row;
    if (row.Read(nCs, 0, &row, pDb) != 1)
        return;
    // Width first, then length, the order SavePaperSize writes: "2100 2970".
    int sizes[2] = {m_nPaperWidth, m_nPaperLength};
    ScanInts(row.m_strCsVal, sizes, 2);
    m_nPaperWidth = sizes[0];
    m_nPaperLength = sizes[1];
}

void CQkPrintJob::SavePaperSize(int nCs, Database* pDb) const
{
    CSysCsTabRow row;
    row.Set(nCs, 0, QStringLiteral("纸张尺寸"),
            QStringLiteral("%1 %2").arg(m_nPaperWidth).arg(m_nPaperLength));
    CSysCsTabRow(pDb).Replace(row);
}

void CQkPrintJob::DoPrint(unsigned nCmdID)
{
    QPrinter& printer = m_pAppPrinter->Printer();
    PrintInfo info;
    info.m_pPrinter = &printer;
    info.m_bDirect = nCmdID == unsigned(Cmd::FilePrintDirect);
    // Nothing has been started yet, so a refusal or a cancelled dialog simply returns.
    if (!OnPreparePrinting(&info))
        return;
    PrintFileScope outputFile(printer);
    if (!outputFile.Ask(dialogOwner()))
        return;

    const QString strTarget = PrintTargetName(printer); // the file, not the part written first
    PrintContext dc(&printer);
    OnBeginPrinting(&dc, &info);
    if (!dc.Begin()) {
        // OnBeginPrinting has run, so its counterpart must run too before leaving.
        OnEndPrinting(&dc, &info);
        ShowMessage(QStringLiteral("无法启动打印作业。"), Msg::IconError);
        return;
    }
    // The box keeps every window's clicks and keys out for the run, the list's
    // own dialog's too: a list changed meanwhile would print empty pages.
    JobPages pages(*this);
    bool bCancelled = false;
    const bool bOk = RunPrintJob(pages, dc, info, GetDocName(), strTarget, dialogOwner(), &bCancelled);
    OnEndPrinting(&dc, &info);
    // A cancelled run also returns false, but the operator needs no failure message for it.
    if (!bOk && !bCancelled)
        ShowPrintFailed(printer);
}

QString CQkPrintJob::GetDocName() const
{
    const QWidget* pMainWnd = mainWindow();
    return pMainWnd ? LeftGbkBytes(pMainWnd->windowTitle(), 31) : QString();
}

bool CQkPrintJob::DoPreparePrinting(PrintInfo* pInfo)
{
    // A job without items may arrive with a last page of 0; it then prints page 1.
    if (pInfo->m_nMaxPage < pInfo->m_nMinPage)
        pInfo->m_nMaxPage = pInfo->m_nMinPage;
    QPrinter& printer = m_pAppPrinter->Printer();
    // On the second pass this return prevents another dialog and an endless recursion.
    if (m_bPreparingAgain)
        return printer.isValid(); // the dialog has run; its pages stay
    m_pAppPrinter->EnsurePrinter();
    // Named before the dialog, which proposes the name for a file.
    printer.setDocName(GetDocName());
    // Without a dialog the whole range is printed.
    if (pInfo->m_bDirect) {
        pInfo->m_nFromPage = pInfo->m_nMinPage;
        pInfo->m_nToPage = pInfo->m_nMaxPage;
        return printer.isValid();
    }
    const auto prepareAgain = [this, pInfo] {
        // The flag is set only around this call, so that the nested DoPreparePrinting returns
        // early while the override still recomputes paper and pages.
        m_bPreparingAgain = true;
        const bool bPrepared = OnPreparePrinting(pInfo);
        m_bPreparingAgain = false;
        return bPrepared;
    };
    return ChoosePrintPages(printer, *pInfo, dialogOwner(), prepareAgain) && printer.isValid();
}

bool CQkPrintJob::OnPreparePrinting(PrintInfo* pInfo)
{
    PrinterPaperInfo paper;
    paper.nWidth = m_nPaperWidth;
    paper.nLength = m_nPaperLength;
    paper.nLeft = paper.nTop = paper.nRight = paper.nBottom = -1;
    if (!m_pAppPrinter->PreparePrinter(&paper))
        return false;
    pInfo->m_nMinPage = 1;
    pInfo->m_nMaxPage = 1;
    return DoPreparePrinting(pInfo);
}

void CQkPrintJob::OnPrepareDC(PrintContext*, PrintInfo*) {}

void CQkPrintJob::OnBeginPrinting(PrintContext*, PrintInfo*) {}

void CQkPrintJob::OnPrint(PrintContext* pDC, PrintInfo*)
{
    for (const CQkPrintField& field : m_arrFields)
        PrintField(pDC, field);
}

void CQkPrintJob::OnEndPrinting(PrintContext*, PrintInfo*) {}

void CQkPrintJob::PrintField(PrintContext* pDC, const CQkPrintField& field) const
{
    // Both sizes are divisors below.
    if (pDC->HorzSizeMm() <= 0 || pDC->VertSizeMm() <= 0)
        return;
    // 4960 pixels across 210 mm give about 2.36 pixels per 0.1 mm. Each axis has its own factor,
    // as resolutions may differ.
    const double xf = pDC->HorzRes() * 0.1 / pDC->HorzSizeMm(); // pixels per 0.1 mm
    const double yf = pDC->VertRes() * 0.1 / pDC->VertSizeMm();
    // The default cell font supplies whatever the field does not set itself.
    LogFont lf = GetDefaultCellFont();
    lf.lfWeight = field.m_nWeight;
    lf.lfItalic = field.m_nItalic;
    lf.lfUnderline = field.m_nUnderline;
    // A LOGFONT face name holds 31 bytes and a terminator.
    lf.lfFaceName = LeftGbkBytes(field.m_strFace, 31);
    const QFont font = FontFromLogFont(lf, int(field.m_nHeight * yf * kTenthMmPerHeightUnit));

    QPainter& painter = pDC->Painter();
    painter.save();
    painter.setFont(font);
    const QFontMetrics metrics = painter.fontMetrics();
    const int h = metrics.height();
    QStringList lines;
    const int n = field.SplitLines(lines);
    const int x = int(field.m_nX * xf);
    // Moves up by half the height of the additional lines: three lines of 50 at y = 1000 start at
    // 950, 1000 and 1050, while a single line starts at 1000.
    int y = int(field.m_nY * yf) - ((n - 1) * h) / 2;
    for (const QString& strLine : lines) {
        painter.drawText(x, y + metrics.ascent(), strLine);
        y += h;
    }
    painter.restore();
}
