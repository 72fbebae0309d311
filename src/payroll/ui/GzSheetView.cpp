/*
 * Arranges pay slips in pages and paints them on the screen and on paper. UpdateLayout derives the
 * counts and pages from the page settings and the document, and draw paints the current page from
 * a fresh screen layout. For printing, preparePrinting must run first, because it builds the
 * m_paper that printPage uses. Both ways share drawPage, drawSlip, drawFrame and drawText, and
 * differ in the layout, the pen width and the printing flag that selects the fonts.
 */
#include "payroll/ui/GzSheetView.h"

#include "common/QkCommandIds.h"
#include "common/QkLogTask.h"
#include "common/ui/PrinterPaperSetup.h"
#include "common/ui/WaitBox.h"
#include "forms/FormCommandIds.h"
#include "payroll/GzSheetDoc.h"
#include "platform/CommandIds.h"
#include "platform/CommandState.h"
#include "platform/Message.h"
#include "platform/PrintInfo.h"
#include "platform/ui/FontFromLogFont.h"
#include "platform/ui/PrintContext.h"

#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {
QColor colorOf(int nColor) // 0x00BBGGRR
{
    // Red is the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
    return QColor(nColor & 0xFF, (nColor >> 8) & 0xFF, (nColor >> 16) & 0xFF);
}

// Millimetres per inch over ten: device pixels per 0.1 mm from dots per inch.
constexpr double kTenthMmPerDot = 0.003937824;
} // namespace

int CGzSheetView::Metrics::TextWidth(const LogFont& lf, int nPixelHeight, const QString& strText, bool) const
{
    // Measures with the same FontFromLogFont that drawText paints with, so the layout's widths
    // suit the painted text.
    return QFontMetrics(FontFromLogFont(lf, nPixelHeight)).horizontalAdvance(strText);
}

CGzSheetView::CGzSheetView(QWidget* pParent) : CForthView(pParent)
{
    // The enabling rules repeat the guards in the handlers. With no pages both commands are off: 0
    // > 0 and 0 < -1 are false.
    addCommand(QkCmd::PreviousItem, [this] { OnPreviousPage(); });
    addUpdate(QkCmd::PreviousItem, [this](CommandState& s) { s.enabled = m_nCurrentPage > 0; });
    addCommand(QkCmd::NextItem, [this] { OnNextPage(); });
    addUpdate(QkCmd::NextItem, [this](CommandState& s) { s.enabled = m_nCurrentPage < m_nPages - 1; });
    addCommand(Cmd::FilePageSetup, [this] { OnPageSetup(); });
    for (int nId : {int(QkCmd::DeleteItem), int(FormCmd::PasteCells), int(FormCmd::PasteDown),
                    int(FormCmd::InsertRowBefore), int(FormCmd::InsertRowAfter), int(FormCmd::OverlayPreview),
                    int(Cmd::EditCopy), int(Cmd::EditCut), int(Cmd::EditFind), int(Cmd::EditPaste),
                    int(Cmd::EditRepeat), int(Cmd::EditReplace), int(Cmd::EditSelectAll), int(Cmd::EditUndo),
                    int(Cmd::EditRedo)})
        addUpdate(nId, [](CommandState& s) { s.enabled = false; });
}

CGzSheetDoc* CGzSheetView::SheetDoc() const
{
    // Null when there is no document or it is of another class. drawPage and drawSlip do not test
    // for this; they rely on their callers, whose page count is above 0 only with a document.
    return qobject_cast<CGzSheetDoc*>(Doc());
}

void CGzSheetView::onInitialUpdate()
{
    CForthView::onInitialUpdate(); // the page settings of (database, 148, format)
    // Set after the base's initial update and before UpdateLayout, which already lays out with the
    // font and spacing scales.
    m_geometry.m_dPaperScaleX = m_geometry.m_dPaperScaleY = 0.7085;
    m_geometry.m_dScreenSpacingScale = 0.2;
    m_geometry.m_dPaperFontScale = 1.8;
    UpdateLayout();
    // The unique connection keeps a repeated initial update from laying out twice for each change.
    if (CQkDoc* pDoc = Doc())
        connect(pDoc, &CQkDoc::changed, this, &CGzSheetView::onSlipsChanged, Qt::UniqueConnection);
}

// Read again (the document's properties changed): the form view's members were
// made anew for its grid, so the slips' layout, pages and scrolling follow.
void CGzSheetView::onSlipsChanged(const FormChange& change)
{
    if (change.kind == FormChange::Whole)
        UpdateLayout();
}

GzSlipLayout CGzSheetView::layoutFor(const GzSlipDevice& device) const
{
    const CGzSheetDoc* pDoc = SheetDoc();
    if (!pDoc)
        return {};
    // The casts are needed because braces refuse a narrowing conversion from the list's size type.
    const GzSlipContent content{int(pDoc->Items().size()), pDoc->Pairs(), pDoc->ItemWidth(),
                                pDoc->AmountWidth()};
    return GzSlipLayout(m_pageSet, m_slipMetrics, device, content);
}

GzSlipLayout CGzSheetView::ScreenLayout() const
{
    // The closing false marks the screen; preparePrinting passes true for the paper.
    return layoutFor({m_dScreenFactorX, m_dScreenFactorY, m_geometry.m_dPaperFontScale,
                      m_geometry.m_dScreenSpacingScale, m_geometry.m_nUnprintableLeft,
                      m_geometry.m_nUnprintableTop, false});
}

void CGzSheetView::UpdateLayout()
{
    const GzSlipLayout screen = ScreenLayout();
    m_nAcross = screen.m_nAcross;
    m_nDown = screen.m_nDown;
    const CGzSheetDoc* pDoc = SheetDoc();
    m_nPages = pDoc ? screen.Pages(int(pDoc->Employees().size())) : 0;
    // Back to the first page, since the old page number may not exist in the new layout.
    m_nCurrentPage = 0;
    updateScrollBars();
    viewport()->update();
}

void CGzSheetView::updateScrollBars()
{
    const QSize extent = ScreenLayout().m_page.size();
    // The range is what does not fit: a page 900 pixels wide in a viewport of 700 scrolls from 0
    // to 200, and one that fits gives 0 to 0.
    horizontalScrollBar()->setRange(0, std::max(0, extent.width() - viewport()->width()));
    horizontalScrollBar()->setPageStep(std::max(1, viewport()->width()));
    verticalScrollBar()->setRange(0, std::max(0, extent.height() - viewport()->height()));
    verticalScrollBar()->setPageStep(std::max(1, viewport()->height()));
}

void CGzSheetView::OnPreviousPage()
{
    if (m_nCurrentPage <= 0)
        return;
    --m_nCurrentPage;
    viewport()->update();
}

void CGzSheetView::OnNextPage()
{
    if (m_nCurrentPage >= m_nPages - 1)
        return;
    ++m_nCurrentPage;
    viewport()->update();
}

void CGzSheetView::OnPageSetup()
{
    // The dialog works on a copy, so cancelling leaves the current settings alone.
    CQkPageSet copy = m_pageSet;
    if (!RunPageSetupDialog(copy))
        return;
    m_pageSet = copy;
    // Without a database the new settings still apply to this view but are not stored.
    if (m_pDatabase)
        m_pageSet.Save(m_pDatabase, m_nDocType, m_pageSet.m_strFieldMode);
    UpdateLayout();
    if (const CGzSheetDoc* pDoc = SheetDoc())
        CQkLogTask(16, QStringLiteral("设置了“") + pDoc->Entry().m_strName + QStringLiteral("”的页面属性"));
}

void CGzSheetView::draw(PrintContext& dc)
{
    QPainter& painter = dc.Painter();
    // Shifts the page against the scroll position; the slips themselves are drawn in page
    // coordinates.
    painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    const GzSlipLayout screen = ScreenLayout();
    // Keeps the page within 0 to m_nPages - 1; the inner max keeps the upper bound at 0 when there
    // are no pages, as clamp needs bounds in order.
    m_nCurrentPage = std::clamp(m_nCurrentPage, 0, std::max(0, m_nPages - 1));
    if (m_nPages > 0)
        drawPage(painter, screen, m_nCurrentPage, false, 1);
}

// The wait box covers the printer's preparation and the paper layout; the
// print dialog comes after it.
bool CGzSheetView::preparePrinting(PrintInfo& info)
{
    CWaitBox wait;
    // The paper as stored, never turned for a landscape setting.
    PrinterPaperInfo paper;
    paper.nWidth = m_pageSet.PageWidth;
    paper.nLength = m_pageSet.PageLength;
    paper.nLeft = m_pageSet.PageLeft;
    paper.nTop = m_pageSet.PageTop;
    paper.nRight = m_pageSet.PageRight;
    paper.nBottom = m_pageSet.PageBottom;
    paper.nOrientation = 0;
    // The structure goes in with the page settings and is read again after the call, when nLeft
    // and nTop are taken as the unprintable margins and nDpiY as the printer's resolution.
    if (!info.m_pPrinter || !PreparePrinterPaper(info.m_pPrinter, &paper))
        return false;
    m_geometry.m_nUnprintableLeft = paper.nLeft;
    m_geometry.m_nUnprintableTop = paper.nTop;
    m_geometry.m_dPaperScaleX = paper.nOrientation * kTenthMmPerDot; // dots per inch across
    // At 600 dots per inch this gives about 2.36 dots per 0.1 mm, and the font scale below becomes
    // 6.
    m_geometry.m_dPaperScaleY = paper.nDpiY * kTenthMmPerDot;
    m_geometry.m_dPaperFontScale = paper.nDpiY * 0.01;
    m_paper = layoutFor({m_geometry.m_dPaperScaleX, m_geometry.m_dPaperScaleY, m_geometry.m_dPaperFontScale,
                         m_geometry.m_dScreenSpacingScale, paper.nLeft, paper.nTop, true});
    // Must come before the pages are counted, so that the page count belongs to the counts across
    // and down that are printed.
    m_paper.TakeCountsThatFit(ScreenLayout());
    const CGzSheetDoc* pDoc = SheetDoc();
    const int nPages = pDoc ? m_paper.Pages(int(pDoc->Employees().size())) : 0;
    if (nPages <= 0) {
        // Hidden first, so that the wait box does not stand beside the error message.
        wait.Hide();
        ShowMessage(QStringLiteral("纸张太小，或无打印内容！"), Msg::IconError);
        return false;
    }
    info.m_nMaxPage = nPages;
    return true;
}

void CGzSheetView::printPage(PrintContext& dc, PrintInfo& info)
{
    const CGzSheetDoc* pDoc = SheetDoc();
    const int nPages = pDoc ? m_paper.Pages(int(pDoc->Employees().size())) : 0;
    if (nPages <= 0)
        return;
    dc.SetDeviceMapping();
    // The screen's pixel lines as a quarter millimetre on paper.
    const int nPen = std::max(1, dc.HorzRes() / std::max(1, 4 * dc.HorzSizeMm()));
    // m_nCurPage counts from 1, drawPage from 0; a number past the end prints the last page.
    drawPage(dc.Painter(), m_paper, std::min(info.m_nCurPage - 1, nPages - 1), true, nPen);
}

void CGzSheetView::drawPage(QPainter& painter, const GzSlipLayout& layout, int nPage, bool bPrinting,
                            int nPen)
{
    const int nCount = int(SheetDoc()->Employees().size());
    // With 6 slips to a page and 14 employees, page 2 starts at index 12 and stops after 13, so
    // the last page may be partly filled.
    for (int i = 0; i < layout.PerPage() && nPage * layout.PerPage() + i < nCount; ++i)
        drawSlip(painter, layout, nPage * layout.PerPage() + i, bPrinting, nPen);
}

void CGzSheetView::drawSlip(QPainter& painter, const GzSlipLayout& l, int n, bool bPrinting, int nPen)
{
    const CGzSheetDoc* pDoc = SheetDoc();
    const GzMenRecord& man = pDoc->Employees()[n];
    // n counts through all employees, not from the start of the page, and SlipOrigin takes it in
    // that form.
    const QPoint o = l.SlipOrigin(n);
    const int x = o.x(), y = o.y(), w = l.m_nSlipWidth;
    drawFrame(painter, l, o, nPen);
    drawText(painter, QRect(x, y, w, l.m_nTopicH),
             QString::number(pDoc->Year()) + QStringLiteral("年") + pDoc->Month() +
                 QStringLiteral("月工资单"),
             CGzSheetDoc::ALIGN_CENTER, FormRegion::Topic, bPrinting);
    const int y1 = y + l.m_nTopicH + l.m_nSpacing;
    drawText(painter, QRect(x, y1, w / 2, l.m_nHeadH), QStringLiteral("代码：") + man.strCode,
             CGzSheetDoc::ALIGN_LEFT, FormRegion::Head, bPrinting);
    // The right half takes w - w / 2, so an odd width loses no pixel: 301 splits into 150 and 151.
    drawText(painter, QRect(x + w / 2, y1, w - w / 2, l.m_nHeadH), QStringLiteral("姓名：") + man.strName,
             CGzSheetDoc::ALIGN_RIGHT, FormRegion::Head, bPrinting);
    const int y2 = y1 + l.m_nHeadH + l.m_nSpacing;
    for (int p = 0; p < l.m_nPairs; ++p) {
        drawText(painter, QRect(x + l.ItemLeft(p), y2, l.m_nItemW, l.m_nTextH), pDoc->ItemCaption(),
                 CGzSheetDoc::ALIGN_CENTER, FormRegion::Text, bPrinting);
        drawText(painter, QRect(x + l.AmountLeft(p), y2, l.m_nAmountW, l.m_nTextH), pDoc->AmountCaption(),
                 CGzSheetDoc::ALIGN_CENTER, FormRegion::Text, bPrinting);
    }
    for (int j = 0; j < l.m_nRows; ++j) {
        // The captions take the first line, hence j + 1: with a text height of 20 and a spacing of
        // 4 the item rows start at y2 + 24, y2 + 48 and so on.
        const int yRow = y2 + (j + 1) * (l.m_nTextH + l.m_nSpacing);
        for (int p = 0; p < l.m_nPairs; ++p) {
            const int nItem = l.ItemAt(j, p);
            // A negative index means that this place has no item; its texts are left out.
            if (nItem < 0)
                continue;
            drawText(painter, QRect(x + l.ItemLeft(p), yRow, l.m_nItemW, l.m_nTextH),
                     pDoc->Items()[nItem].strName, pDoc->ItemAlign(), FormRegion::Text, bPrinting);
            drawText(painter, QRect(x + l.AmountLeft(p), yRow, l.m_nAmountW, l.m_nTextH),
                     pDoc->SlipText(n, nItem), pDoc->AmountAlign(), FormRegion::Text, bPrinting);
        }
    }
}

// The frame holds the column header and the item rows, not the title and
// head line; a pair without an item keeps its cells.
void CGzSheetView::drawFrame(QPainter& painter, const GzSlipLayout& l, QPoint o, int nPen)
{
    const int W = l.m_nW, sp = l.m_nSpacing, textH = l.m_nTextH;
    const int left = o.x() + W / 2 - 1;
    const int top = o.y() + l.m_nTopicH + sp / 2 + l.m_nHeadH + sp - 1;
    // One line more than m_nRows, for the captions: 3 rows with a spacing of 4 and a text height
    // of 20 put the bottom at top + 96.
    const int bottom = top + (l.m_nRows + 1) * (sp + textH);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colorOf(m_pageSet.OutBox), 2 * nPen));
    painter.drawRect(QRect(QPoint(left, top), QPoint(left + l.m_nSlipWidth - W / 2 + 1, bottom + 1)));
    painter.setPen(QPen(colorOf(m_pageSet.FormLine), nPen));
    for (int j = 0; j < l.m_nRows; ++j) {
        // These lines lie under the captions and under each row but the last, which the outline
        // closes. In the same example they are at top + 25, top + 49 and top + 73.
        const int yLine = top + textH + sp + 1 + j * (sp + textH);
        painter.drawLine(left + 2, yLine, left + l.m_nSlipWidth - W + 2, yLine);
    }
    for (int p = 0; p < l.m_nPairs; ++p) {
        // Divides item and amount within pair p. With m_nItemW 60, m_nAmountW 40 and W 4 the lines
        // are at left + 65 and left + 173, and the line between the two pairs at left + 109.
        const int xItem = left + 1 + (l.m_nItemW + W) * (p + 1) + (l.m_nAmountW + W) * p;
        painter.drawLine(xItem, top + 2, xItem, bottom + 1);
        // The first pair needs no line on its left, as the outline is there.
        if (p > 0) {
            const int xPair = left + 1 + p * (l.m_nAmountW + 2 * W + l.m_nItemW);
            painter.drawLine(xPair, top + 2, xPair, bottom + 1);
        }
    }
}

void CGzSheetView::drawText(QPainter& painter, const QRect& rc, const QString& strText, int nAlign,
                            const QString& strRegion, bool bPrinting)
{
    const LogFont lf = m_geometry.GetRegionFont(strRegion, bPrinting);
    painter.setFont(FontFromLogFont(lf, lf.lfHeight));
    painter.setPen(colorOf(m_geometry.GetRegionColor(strRegion)));
    const Qt::Alignment align = nAlign == CGzSheetDoc::ALIGN_CENTER  ? Qt::AlignHCenter
                                : nAlign == CGzSheetDoc::ALIGN_RIGHT ? Qt::AlignRight
                                                                     : Qt::AlignLeft;
    // Saved after font and pen are set, so restore undoes only the shrunken font and the clipping;
    // a clip left behind would cut off the next text.
    painter.save();
    ShrinkFontToFit(painter, strText, rc.width()); // a title wider than its slip stays whole
    painter.setClipRect(rc);
    painter.drawText(rc, align | Qt::AlignTop | Qt::TextSingleLine, strText);
    painter.restore();
}

void CGzSheetView::keyPressEvent(QKeyEvent* pEvent)
{
    // Calls ScrollView directly and so passes over the form view's own key handling.
    ScrollView::keyPressEvent(pEvent);
}

// The empty handlers here keep mouse events and the context menu from reaching the form view's
// handling.
void CGzSheetView::mousePressEvent(QMouseEvent*) {}
void CGzSheetView::mouseMoveEvent(QMouseEvent*) {}
void CGzSheetView::mouseReleaseEvent(QMouseEvent*) {}
void CGzSheetView::mouseDoubleClickEvent(QMouseEvent*) {}
void CGzSheetView::contextMenuEvent(QContextMenuEvent*) {}

void CGzSheetView::resizeEvent(QResizeEvent* pEvent)
{
    // Passes over the form view's resizing too; the scroll ranges depend on the viewport size and
    // must follow it.
    QAbstractScrollArea::resizeEvent(pEvent);
    updateScrollBars();
}

void CGzSheetView::scrollContentsBy(int, int)
{
    // Repaints everything instead of moving pixels, because draw reads the scroll positions
    // itself.
    viewport()->update();
}
