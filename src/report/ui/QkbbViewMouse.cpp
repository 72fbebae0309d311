/*
 * Turns mouse presses on the grid into selection, caret placement or border dragging.
 * mousePressEvent converts the point to report coordinates, which the hit tests expect, and
 * LeftPress tries the cells first and the header bars second. The hit is kept in nHitKind, nHitCol
 * and nHitRow, which SelectAtPress and SetHitCursor read. A press that hits something then starts
 * tracking with a timer.
 */
#include "report/ReportSelection.h"
#include "report/ui/QkbbView.h"

#include "platform/CommandIds.h"
#include "platform/Gbk.h"
#include "platform/ui/CommandTable.h"
#include "platform/ui/FontFromLogFont.h"
#include "platform/ui/MainFrame.h"
#include "report/QkbbDoc.h"
#include "report/ui/ReportCursors.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

namespace {
constexpr int kBorderZone = 3; // pixels on each side of a header's edge

// The index whose span holds p along one axis, from nStart: -1 before it,
// the count after the last.
int IndexAt(const QList<int>& sizes, int nStart, int p)
{
    // With sizes 30, 0, 40 from nStart 50, p 80 gives index 2, since an entry of size 0 spans no
    // pixel; p 49 gives -1 and p 120 gives 3.
    if (p < nStart)
        return -1;
    for (int i = 0; i < sizes.size(); ++i) {
        nStart += sizes[i];
        if (p < nStart)
            return i;
    }
    return int(sizes.size());
}

} // namespace

int CQkbbView::CellHitTest(const QPoint& pt, QPoint& cell) const
{
    const CQkbbData& d = Doc()->Data();
    const CReportGeometry g = Geometry();
    const QSize h = g.HeaderSize();
    const QRect area = DataArea();
    // Sizes alone are not enough: in a scrolled pane a point over the row bar can match a column
    // scrolled out of sight, so the sides are checked again below.
    cell = QPoint(IndexAt(g.ColumnWidths(), h.width(), pt.x()), IndexAt(g.RowHeights(), h.height(), pt.y()));
    // Beyond a side of the pane's data area lies -1 or the count, for autoscroll.
    if (pt.x() < area.left())
        cell.setX(-1);
    else if (pt.x() > area.right())
        cell.setX(d.nColNum);
    if (pt.y() < area.top())
        cell.setY(-1);
    else if (pt.y() > area.bottom())
        cell.setY(d.nRowNum);
    // The cell is filled even when the result is HIT_NONE, so the caller can still see on which
    // side the point lies.
    if (cell.x() < 0 || cell.y() < 0 || cell.x() >= d.nColNum || cell.y() >= d.nRowNum)
        return HIT_NONE;
    return cell == QPoint(d.nCurCol, d.nCurRow) ? HIT_CURRENT_CELL : HIT_CELL;
}

int CQkbbView::HeaderHitTest(const QPoint& pt, QPoint& hit, QPoint& edge) const
{
    const CReportGeometry g = Geometry();
    const QSize h = g.HeaderSize();
    const QPoint s = ScrollOffset();
    const bool bInColBar = pt.y() >= s.y() && pt.y() < s.y() + h.height();
    const bool bInRowBar = pt.x() >= s.x() && pt.x() < s.x() + h.width();
    if (bInColBar && bInRowBar) {
        // In the corner where both bars meet, -1 in both directions stands for no single column or
        // row.
        hit = QPoint(-1, -1);
        edge = s + QPoint(h.width(), h.height());
        return HIT_HEADER;
    }
    if (!bInColBar && !bInRowBar)
        return HIT_NONE;
    const QList<int> sizes = bInColBar ? g.ColumnWidths() : g.RowHeights();
    const int p = bInColBar ? pt.x() : pt.y();
    // Columns begin after the row bar and rows after the column bar, so the first edge starts at
    // the header's size.
    int nEdge = bInColBar ? h.width() : h.height();
    for (int i = 0; i < sizes.size(); ++i) {
        const int nStart = nEdge;
        nEdge += sizes[i];
        // Tested before the span itself, so that a point within 3 pixels of an edge takes the
        // border and not the header.
        if (qAbs(p - nEdge) <= kBorderZone && sizes[i] > 0) {
            // Just past an edge followed by a hidden entry, the hidden one is hit. With a 40 pixel
            // header and widths 50, 0, 60 the edge is at 90: p 92 gives the hidden border of
            // column 1, p 88 or 90 the normal border of column 0.
            const bool bHidden = p > nEdge && i + 1 < sizes.size() && sizes[i + 1] == 0;
            const int n = bHidden ? i + 1 : i;
            hit = bInColBar ? QPoint(n, -1) : QPoint(-1, n);
            edge = bInColBar ? QPoint(nEdge, pt.y()) : QPoint(pt.x(), nEdge);
            return bHidden ? HIT_HIDDEN_BORDER : HIT_BORDER;
        }
        if (p >= nStart && p < nEdge) {
            hit = bInColBar ? QPoint(i, -1) : QPoint(-1, i);
            edge = bInColBar ? QPoint(nEdge, pt.y()) : QPoint(pt.x(), nEdge);
            return HIT_HEADER;
        }
    }
    return HIT_NONE;
}

int CQkbbView::CaretAt(int x) const
{
    const CQkbbDoc* pDoc = Doc();
    const CQkbbData& d = pDoc->Data();
    const QByteArray visible = CReportSelection(pDoc->Data(), pDoc->EditMode()).CurrentVisibleText();
    const QRect rcCell = Geometry().CellRect(d.nCurCol, d.nCurRow);
    const QFont font = CurrentCellFont(rcCell);
    const QFontMetrics fm(font);
    const int nFrom = qBound(0, d.nTextScroll, int(visible.size()));
    int nLeft = CurrentTextRect(rcCell, font).left();
    int i = nFrom;
    while (i < visible.size()) {
        // A two-byte GBK character is measured and stepped over as one, so the offset returned
        // never falls inside it. A lead byte at the very end counts as a single byte.
        const int nChar = IsGbkLeadByte(uchar(visible.at(i))) && i + 1 < visible.size() ? 2 : 1;
        const int w = fm.horizontalAdvance(FromGbk(visible.mid(i, nChar)));
        // The nearer side of a character wins: with a width of 16, a click in its first 8 pixels
        // puts the caret before it, and a later one after it.
        if (x < nLeft + w / 2)
            break;
        nLeft += w;
        i += nChar;
    }
    return i;
}

void CQkbbView::SetHitCursor()
{
    // A row of -1 marks a hit in the column bar, which selects between the column and row variants
    // of the border cursors.
    const bool bCol = nHitRow == -1;
    switch (nHitKind) {
    case HIT_HEADER:
    case HIT_CELL:
        viewport()->setCursor(ReportCursor(358));
        break;
    case HIT_BORDER:
        viewport()->setCursor(ReportCursor(bCol ? 357 : 356));
        break;
    case HIT_HIDDEN_BORDER:
        viewport()->setCursor(ReportCursor(bCol ? 351 : 350));
        break;
    case HIT_CURRENT_CELL:
        viewport()->setCursor(Qt::IBeamCursor);
        break;
    default:
        viewport()->setCursor(Qt::ArrowCursor);
        break;
    }
}

void CQkbbView::mousePressEvent(QMouseEvent* pEvent)
{
    const CQkbbDoc* pDoc = Doc();
    if (!pDoc || pDoc->Data().nRowNum <= 0 || pDoc->Data().nColNum <= 0)
        return;
    m_mods = pEvent->modifiers();
    const QPoint pt = pEvent->position().toPoint() + ScrollOffset();
    if (pEvent->button() == Qt::LeftButton) {
        LeftPress(pt);
    } else if (pEvent->button() == Qt::RightButton && pDoc->Data().nSelMode == SEL_NONE) {
        LeftPress(pt);
        LeftRelease(pt);
    }
}

void CQkbbView::LeftPress(const QPoint& pt)
{
    setFocus();
    // Ends the typing run before the press can change the current cell.
    Doc()->CommitTyping();
    QPoint cell;
    nHitKind = CellHitTest(pt, cell);
    QPoint hit = cell;
    // If the headers are not hit either, hit still holds the cell indexes, -1 or the count beyond
    // a side.
    if (nHitKind == HIT_NONE)
        nHitKind = HeaderHitTest(pt, hit, ptHitEdge);
    nHitCol = hit.x();
    nHitRow = hit.y();
    if (nHitKind == HIT_NONE)
        return;
    if (IsBorderHit(nHitKind))
        DragBorder(pt, 0);
    else
        SelectAtPress(pt);
    // Set only after a real hit; while it is true PrepareKeyMove ignores keys.
    bTracking = true;
    ptLastMouse = pt;
    m_pTrackTimer->start();
}

void CQkbbView::SelectAtPress(const QPoint& pt)
{
    CQkbbDoc* pDoc = Doc();
    // A plain move collapses the range before it moves, so it may still be
    // where the move began.
    if (Shift() && !Ctrl())
        pDoc->Selection().AnchorAtCurrentCell();
    pDoc->Selection().BeginExtraRange(nHitCol, nHitRow, Shift(), Ctrl());
    if (nHitKind != HIT_CELL && nHitKind != HIT_CURRENT_CELL) {
        pDoc->Selection().SelectHeaders(nHitCol, nHitRow, Shift() || Ctrl());
        return;
    }
    const bool bCells = pDoc->Data().nSelMode == SEL_CELLS;
    if (Shift() || Ctrl()) {
        // With Shift or Ctrl, a press inside the current cell extends the text selection as long
        // as no cells are selected; otherwise the range of cells grows to the pressed one.
        if (!bCells && nHitKind == HIT_CURRENT_CELL)
            pDoc->Selection().SelectTextTo(CaretAt(pt.x()));
        else
            pDoc->Selection().ExtendSelection(nHitCol, nHitRow, true);
        return;
    }
    pDoc->Selection().PressCell(nHitCol, nHitRow, bCells || nHitKind == HIT_CELL);
    // bCells was read before PressCell, so a click that ends a cell selection places no caret.
    // CaretAt comes after PressCell because it measures the text of the current cell.
    if (!bCells)
        pDoc->Selection().SetCaret(CaretAt(pt.x()));
}
