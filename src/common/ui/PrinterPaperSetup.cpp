/*
 * Matches wanted paper sizes to what a printer offers and puts the result on the printer.
 * PreparePrinterPaper drives the sequence: FindPrinterPaper looks up the paper code, adding a
 * custom form if needed, MeasurePrinterPage sets the page and reads its metrics, and the check
 * that follows either accepts the page or restores the former layout. Sizes are passed in 0.1 mm,
 * while Qt page sizes are read and built in millimetres.
 */
#include "common/ui/PrinterPaperSetup.h"

#include "common/ui/PaperListDlg.h"
#include "platform/Message.h"
#include "platform/PaperForms.h"
#include "platform/ui/PrintContext.h"
#include "platform/ui/Printers.h"

#include <QApplication>
#include <QPrinter>
#include <QPrinterInfo>

namespace {
const QString kCustomFormName = QStringLiteral("泓岳丰自定义纸");

int toTenthMm(qreal mm)
{
    return qRound(mm * 10);
}

// Sizes match when they differ by less than 1 mm: 2100 and 2109 are the same, 2100 and 2110 are
// not.
bool isNear(int a, int b)
{
    return qAbs(a - b) < 10;
}

// The system paper code of a printer's paper. Qt gives a named paper it does
// not know (a driver's own size) the user-defined code; it is a paper of its
// own size all the same.
int paperCode(const QPageSize& size)
{
    return size.id() == QPageSize::Custom ? 0 : size.windowsId();
}

// The printer's own paper of that code and size keeps the driver's name for
// it; any other paper (the user-defined size, a custom form) is the exact size.
QPageSize pageSizeFor(const QPrinter& printer, int nPaper, int nWidth, int nLength)
{
    if (nPaper != kUserDefinedPaper) {
        for (const QPageSize& size : GetPrinterPageSizes(printer)) {
            const QSizeF mm = size.size(QPageSize::Millimeter);
            // The code alone is not enough, because all papers that Qt calls custom share code 0;
            // the size tells them apart.
            if (paperCode(size) == nPaper && isNear(toTenthMm(mm.width()), nWidth) &&
                isNear(toTenthMm(mm.height()), nLength))
                return size;
        }
    }
    return QPageSize(QSizeF(nWidth / 10.0, nLength / 10.0), QPageSize::Millimeter, QString(),
                     QPageSize::ExactMatch);
}
} // namespace

int GetPrinterPapers(const QPrinter& printer, QList<PaperEntry>& papers)
{
    // The list may already hold entries, so the result counts just those appended here.
    const qsizetype nBefore = papers.size();
    for (const QPageSize& size : GetPrinterPageSizes(printer)) {
        const QSizeF mm = size.size(QPageSize::Millimeter);
        papers.append({size.name(), paperCode(size), toTenthMm(mm.width()), toTenthMm(mm.height())});
    }
    // A form reaches the printer as a custom size, which not every queue takes.
    for (const PaperForm& form : GetPaperForms(GetPrinterKey(printer)))
        if (PrinterTakesCustomSize(printer, form.nWidth, form.nLength))
            papers.append({form.strName, 0, form.nWidth, form.nLength});
    return int(papers.size() - nBefore);
}

int ShowPrinterPapers(const QPrinter& printer)
{
    QList<PaperEntry> papers;
    GetPrinterPapers(printer, papers);
    CPaperListDlg dlg(FormatPaperList(papers), QApplication::activeWindow());
    dlg.exec();
    return int(papers.size());
}

bool AddCustomPaperForm(const QPrinter& printer, int nWidth, int nLength)
{
    const QString strPrinter = GetPrinterKey(printer);
    // PDF output has no system printer behind it, so the lookup by name applies to real printers
    // alone.
    if (!IsPdfOutput(printer) && QPrinterInfo::printerInfo(strPrinter).isNull()) {
        ShowMessage(QStringLiteral("打开打印机“%1”失败！").arg(strPrinter), Msg::IconError);
        return false;
    }
    // The form has one fixed name per printer, so the old one is deleted before the new size is
    // added; if the deletion fails, nothing is added.
    const bool bAdded = DeletePaperForm(strPrinter, kCustomFormName) &&
                        AddPaperForm({strPrinter, kCustomFormName, nWidth, nLength});
    if (!bAdded)
        ShowMessage(QStringLiteral("设置纸张格式失败！"), Msg::IconError);
    return bAdded;
}

bool FindPrinterPaper(QPrinter* pPrinter, int nWidth, int nLength, int* pnPaper)
{
    QList<PaperEntry> papers;
    GetPrinterPapers(*pPrinter, papers);
    int nIndex = FindPaperEntry(papers, nWidth, nLength);
    if (nIndex < 0) {
        if (!AddCustomPaperForm(*pPrinter, nWidth, nLength))
            return false;
        // GetPrinterPapers appends, so without clearing the old entries would be listed twice.
        papers.clear();
        GetPrinterPapers(*pPrinter, papers);
        nIndex = FindPaperEntry(papers, nWidth, nLength);
        // Adding the form can succeed and the paper still be absent, since GetPrinterPapers leaves
        // out forms whose size the printer does not take.
        if (nIndex < 0) {
            ShowMessage(QStringLiteral("该打印机不支持这种规格的纸张！"), Msg::IconError);
            return false;
        }
    }
    *pnPaper = papers[nIndex].nPaper;
    return true;
}

void GetPageMetrics(const PrintContext& dc, PageAxisInfo& horz, PageAxisInfo& vert)
{
    horz = MakePageAxis(dc.DpiX(), dc.PhysicalWidth(), dc.PhysicalOffsetX(), dc.HorzSizeMm());
    vert = MakePageAxis(dc.DpiY(), dc.PhysicalHeight(), dc.PhysicalOffsetY(), dc.VertSizeMm());
}

bool MeasurePrinterPage(QPrinter* pPrinter, int nPaper, int nWidth, int nLength,
                        QPageLayout::Orientation orientation, bool bAsGiven, PrinterPaperInfo* pInfo)
{
    // With bAsGiven false the other orientation is set: landscape becomes portrait and the
    // reverse.
    if (!bAsGiven)
        orientation = orientation == QPageLayout::Landscape ? QPageLayout::Portrait : QPageLayout::Landscape;
    // The page has to be set before the context is created, so that the metrics describe the new
    // page. On a false return the new layout has already been requested; restoring the old one is
    // up to the caller.
    SetPrinterPage(*pPrinter, pageSizeFor(*pPrinter, nPaper, nWidth, nLength), orientation);
    if (!pPrinter->isValid())
        return false;
    const PrintContext dc(pPrinter);
    PageAxisInfo horz;
    PageAxisInfo vert;
    GetPageMetrics(dc, horz, vert);
    StorePageMetrics(horz, vert, dc.DpiX(), dc.DpiY(), pInfo);
    return true;
}

bool PreparePrinterPaper(QPrinter* pPrinter, PrinterPaperInfo* pInfo)
{
    // A copy, because measuring writes its results into *pInfo and the check below compares them
    // with what was asked for.
    const PrinterPaperInfo wanted = *pInfo;
    const QPageLayout::Orientation orientation =
        wanted.nOrientation != 0 ? QPageLayout::Landscape : QPageLayout::Portrait;
    // Both sides must be -1 to ask for the list; the false return tells the caller that no page
    // was set.
    if (wanted.nWidth == -1 && wanted.nLength == -1) {
        ShowPrinterPapers(*pPrinter);
        return false;
    }
    int nPaper = 0;
    if (!FindPrinterPaper(pPrinter, wanted.nWidth, wanted.nLength, &nPaper))
        return false;
    if (!pPrinter->isValid()) {
        ShowMessage(QStringLiteral("测试打印机“%1”失败！").arg(GetPrinterKey(*pPrinter)), Msg::IconError);
        return false;
    }
    // Saved after the paper search and before the first change of layout, so both failures below
    // can put it back. A custom form added by the search is not removed again.
    const QPageLayout previous = pPrinter->pageLayout();
    if (!MeasurePrinterPage(pPrinter, nPaper, wanted.nWidth, wanted.nLength, orientation, true, pInfo)) {
        pPrinter->setPageLayout(previous);
        return false;
    }
    // An empty text means that the page passed; otherwise the text is the message to show.
    const QString strError = CheckPrinterPage(wanted, *pInfo);
    if (!strError.isEmpty()) {
        ShowMessage(strError, Msg::IconError);
        pPrinter->setPageLayout(previous);
        return false;
    }
    return true;
}

int GetPixelsPerQuarterMm(const PrintContext& dc)
{
    return PixelsPerQuarterMm(dc.IsPrinting(), dc.HorzRes(), dc.HorzSizeMm());
}
