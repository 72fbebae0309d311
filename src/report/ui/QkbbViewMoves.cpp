/*
 * Moves the current cell or the end of the selection for the keyboard and then scrolls to follow
 * it. A move picks its starting cell, asks a Find function for the target and stops if there is
 * none; then the selection changes, and scrolling comes last. Scrolling by index or by step ends
 * in SyncPanes, which gives the neighbouring panes of a splitter the same first row or column.
 */
#include "report/ui/QkbbView.h"

#include "platform/ui/PaneSplitter.h"
#include "report/QkbbDoc.h"

#include <QScrollBar>

namespace {
bool IsVerticallyInside(const QRect& cell, const QRect& area)
{
    // The comparison at the far edge is strict: in an area from 0 to 100, a cell at 80 that is 20
    // high ends at 100 and counts as outside, so a plain arrow move onto it scrolls a step.
    return area.top() <= cell.top() && cell.top() + cell.height() < area.top() + area.height();
}

bool IsHorizontallyInside(const QRect& cell, const QRect& area)
{
    return area.left() <= cell.left() && cell.left() + cell.width() < area.left() + area.width();
}
} // namespace

void CQkbbView::MoveCurrentCell(const QPoint& cell)
{
    Doc()->Selection().SetCurrentCell(cell.x(), cell.y());
}

void CQkbbView::MoveVert(int nKey)
{
    const CQkbbData& d = Doc()->Data();
    const bool bExtend = Shift() || bTracking;
    // An extending move goes on from the range's right and bottom, so that repeated Shift moves
    // build on one another instead of starting again at the current cell.
    QPoint target = bExtend ? QPoint(d.rectSel.right, d.rectSel.bottom) : QPoint(d.nCurCol, d.nCurRow);
    if (!FindNextRow(nKey, target))
        return;
    if (!bExtend && (nKey == Qt::Key_Return || nKey == Qt::Key_Enter))
        Doc()->Selection().SetCaret(0);
    FollowArrowMove(nKey, target, bExtend, Qt::Vertical, nKey == Qt::Key_Up);
}

void CQkbbView::MoveHorz(int nKey)
{
    // Left and right try the caret inside the cell's text first, and the current cell stays if it
    // made a step. Other keys, Tab among them, go straight on to the next column.
    if ((nKey == Qt::Key_Left || nKey == Qt::Key_Right) && CaretMove(nKey == Qt::Key_Right))
        return;
    // Tab moves before its key's collapse, so the range may still be where
    // the last plain move left it.
    if (Shift() && !bTracking)
        Doc()->Selection().AnchorAtCurrentCell();
    const CQkbbData& d = Doc()->Data();
    const bool bExtend = Shift() || bTracking;
    QPoint target = bExtend ? QPoint(d.rectSel.right, d.rectSel.bottom) : QPoint(d.nCurCol, d.nCurRow);
    if (!FindNextCol(nKey, target))
        return;
    FollowArrowMove(nKey, target, bExtend, Qt::Horizontal, nKey == Qt::Key_Left);
}

void CQkbbView::FollowArrowMove(int nKey, const QPoint& target, bool bExtend, Qt::Orientation o, bool bBack)
{
    if (bExtend)
        Doc()->Selection().ExtendSelection(target.x(), target.y(), false);
    const QRect cell = Geometry().CellRect(target.x(), target.y());
    const bool bInside =
        o == Qt::Vertical ? IsVerticallyInside(cell, DataArea()) : IsHorizontallyInside(cell, DataArea());
    if (!bExtend)
        MoveCurrentCell(target);
    if (bInside)
        return;
    if (Ctrl())
        EnsureCellVisible(nKey, &target);
    else
        ScrollSynced(o, bBack ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd);
}

bool CQkbbView::CaretMove(bool bRight)
{
    return !Ctrl() && Doc()->Selection().StepCaret(bRight, Shift());
}

void CQkbbView::OnPageKey(int nKey)
{
    const CQkbbData& d = Doc()->Data();
    // Shift alone decides about extending here; bTracking, which the arrow moves also heed, is not
    // asked. The page is scrolled even if the target was already in view.
    QPoint target = Shift() ? QPoint(d.rectSel.right, d.rectSel.bottom) : QPoint(d.nCurCol, d.nCurRow);
    if (!FindPageRow(nKey, target))
        return;
    if (Shift())
        Doc()->Selection().ExtendSelection(target.x(), target.y(), false);
    else
        MoveCurrentCell(target);
    ScrollSynced(Qt::Vertical, nKey == Qt::Key_PageDown ? QAbstractSlider::SliderPageStepAdd
                                                        : QAbstractSlider::SliderPageStepSub);
}

void CQkbbView::OnHomeEnd(int nKey)
{
    CQkbbDoc* pDoc = Doc();
    const bool bHome = nKey == Qt::Key_Home;
    // Between cells, Home and End act as left and right, preceded by up and down when Ctrl is
    // held. The caret is moved to the edge of the text in the remaining case alone: editable, no
    // Ctrl, no cell selection.
    if (pDoc->ReadOnly() || Ctrl() || pDoc->Data().nSelMode == SEL_CELLS) {
        if (Ctrl())
            MoveVert(bHome ? Qt::Key_Up : Qt::Key_Down);
        MoveHorz(bHome ? Qt::Key_Left : Qt::Key_Right);
        return;
    }
    pDoc->Selection().CaretToEdge(bHome, Shift());
}

// The cell (the current cell without one) is shown whole, or from its
// top-left corner when it is larger than the pane.
void CQkbbView::EnsureCellVisible(int, const QPoint* pCell)
{
    const CQkbbData& d = Doc()->Data();
    if (d.nRowNum <= 0 || d.nColNum <= 0)
        return;
    const QPoint cell = pCell ? *pCell : QPoint(d.nCurCol, d.nCurRow);
    const CReportGeometry g = Geometry();
    const QRect area = DataArea();
    ShowFirst(Qt::Vertical, ReportScroll::Reveal(g.RowHeights(), m_nTopRow, cell.y(), area.height()));
    ShowFirst(Qt::Horizontal, ReportScroll::Reveal(g.ColumnWidths(), m_nLeftCol, cell.x(), area.width()));
}

// After a new zoom the pane shows as much of the report as fits, ending with
// its last row and column where they come into view, then the current cell.
void CQkbbView::FitAfterZoom()
{
    const CReportGeometry g = Geometry();
    const QRect area = DataArea();
    ShowFirst(Qt::Vertical, ReportScroll::Fill(g.RowHeights(), m_nTopRow, area.height()));
    ShowFirst(Qt::Horizontal, ReportScroll::Fill(g.ColumnWidths(), m_nLeftCol, area.width()));
    EnsureCellVisible(0, nullptr);
}

void CQkbbView::ShowFirst(Qt::Orientation o, int nIndex)
{
    if (nIndex == (o == Qt::Horizontal ? m_nLeftCol : m_nTopRow))
        return;
    SetFirst(o, nIndex);
    SyncPanes(o);
}

void CQkbbView::ScrollSynced(Qt::Orientation o, int nAction)
{
    OnScrollAction(o, nAction);
    SyncPanes(o);
}

void CQkbbView::SyncPanes(Qt::Orientation o)
{
    const PaneSplitter* pSplitter = Splitter();
    if (!pSplitter)
        return;
    const int nCols = qMax(1, pSplitter->columnCount());
    const int nIndex = GetPaneIndex();
    for (QWidget* p : pSplitter->panes()) {
        auto* pView = qobject_cast<CQkbbView*>(p);
        if (!pView || pView == this)
            continue;
        // The index is read as running row by row: with 2 columns, pane 0 shares its column with
        // pane 2 and its row with pane 1, so a horizontal scroll in 0 moves 2 and a vertical one
        // moves 1. SetFirst is called rather than ShowFirst, which would sync back to this pane.
        const int i = pView->GetPaneIndex();
        if (o == Qt::Horizontal && i % nCols == nIndex % nCols)
            pView->SetFirst(o, m_nLeftCol);
        else if (o == Qt::Vertical && i / nCols == nIndex / nCols)
            pView->SetFirst(o, m_nTopRow);
        pView->viewport()->update();
    }
}
