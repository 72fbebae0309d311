#include "report/ui/QkbbView.h"

#include "common/QkColumn.h"
#include "platform/CommandCatalog.h"
#include "platform/CommandIds.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/CommandTable.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/PaneSplitter.h"
#include "report/BbCommandIds.h"
#include "report/QkbbDoc.h"
#include "report/ReportCommands.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTimer>

void CQkbbView::mouseMoveEvent(QMouseEvent* pEvent)
{
    const CQkbbDoc* pDoc = Doc();
    if (!pDoc || pDoc->Data().nRowNum <= 0 || pDoc->Data().nColNum <= 0) {
        viewport()->setCursor(Qt::ArrowCursor);
        return;
    }
    m_mods = pEvent->modifiers();
    const QPoint pt = pEvent->position().toPoint() + ScrollOffset();
    ptLastMouse = pt;
    if (bTracking) {
        if (IsBorderHit(nHitKind))
            DragBorder(pt, 1);
        else if (nHitKind != HIT_NONE)
            TrackSelection(pt);
        return;
    }
    QPoint cell, edge;
    nHitKind = CellHitTest(pt, cell);
    if (nHitKind == HIT_NONE)
        nHitKind = HeaderHitTest(pt, cell, edge);
    nHitCol = cell.x();
    nHitRow = cell.y();
    SetHitCursor();
}

void CQkbbView::mouseReleaseEvent(QMouseEvent* pEvent)
{
    const CQkbbDoc* pDoc = Doc();
    if (!pDoc || pDoc->Data().nRowNum <= 0 || pDoc->Data().nColNum <= 0 || pEvent->button() != Qt::LeftButton)
        return;
    LeftRelease(pEvent->position().toPoint() + ScrollOffset());
}

void CQkbbView::LeftRelease(const QPoint& pt)
{
    if (bTracking && IsBorderHit(nHitKind))
        DragBorder(pt, 2);
    if (Doc()->Data().nSelMode != SEL_NONE)
        SyncFormatBar();
    m_pTrackTimer->stop();
    bTracking = false;
    nHitKind = HIT_NONE;
}

// A drag over the current cell selects its text; over other cells, or
// outside them after a press on a header, it moves the range's moving
// corner; outside the cells it scrolls one row or column at a time.
void CQkbbView::TrackSelection(const QPoint& pt)
{
    if (!bTracking || IsBorderHit(nHitKind))
        return;
    CQkbbDoc* pDoc = Doc();
    const CQkbbData& d = pDoc->Data();
    QPoint c;
    const int k = CellHitTest(pt, c);
    if (k == HIT_CURRENT_CELL) {
        pDoc->Selection().DragOverCurrentCell(CaretAt(pt.x()));
        return;
    }
    const bool bHeaderPress = nHitKind == HIT_HEADER;
    if (k == HIT_CELL && !bHeaderPress) {
        if (d.rectSel.right != c.x() || d.rectSel.bottom != c.y())
            pDoc->Selection().ExtendSelection(c.x(), c.y(), true);
        return;
    }
    pDoc->Selection().SelectCells();
    if (bHeaderPress) {
        if (nHitCol == -1 && nHitRow == -1 && c == QPoint(-1, -1))
            return;
        const bool bRowPress = nHitCol == -1;
        const bool bColPress = nHitRow == -1;
        if (bRowPress && c.y() >= 0 && c.y() < d.nRowNum) {
            if (d.rectSel.bottom != c.y())
                pDoc->Selection().ExtendSelection(d.rectSel.right, c.y(), true);
            return;
        }
        if (bColPress && c.x() >= 0 && c.x() < d.nColNum) {
            if (d.rectSel.right != c.x())
                pDoc->Selection().ExtendSelection(c.x(), d.rectSel.bottom, true);
            return;
        }
    }
    if (c.y() < 0)
        MoveVert(Qt::Key_Up);
    else if (c.y() >= d.nRowNum)
        MoveVert(Qt::Key_Down);
    else if (c.x() < 0)
        MoveHorz(Qt::Key_Left);
    else if (c.x() >= d.nColNum)
        MoveHorz(Qt::Key_Right);
    const QRect r = viewport()->rect().translated(ScrollOffset()).adjusted(-100, -100, 100, 100);
    if (c.y() < 0)
        ptLastMouse.setY(r.top());
    else if (c.y() >= d.nRowNum)
        ptLastMouse.setY(r.bottom());
    else if (c.x() < 0)
        ptLastMouse.setX(r.left());
    else if (c.x() >= d.nColNum)
        ptLastMouse.setX(r.right());
}

// Qt draws no inverted lines: the line is painted over the pane while
// shown and the pane repainted without it.
void CQkbbView::DragBorder(const QPoint& pt, int nPhase)
{
    const bool bRow = nHitCol == -1;
    const QRect area = DataArea();
    if (nPhase == 0)
        nDragOffset = bRow ? pt.y() - ptHitEdge.y() : pt.x() - ptHitEdge.x();
    const int nPos = (bRow ? pt.y() : pt.x()) - nDragOffset;
    if (nPhase == 1 &&
        (bRow ? nPos >= area.top() && nPos <= area.bottom() : nPos >= area.left() && nPos <= area.right())) {
        if (bRow)
            ptHitEdge.setY(nPos);
        else
            ptHitEdge.setX(nPos);
    }
    m_bBorderLine = nPhase != 2;
    viewport()->update();
    ShowBorderLineInPanes();
    ShowResizeSize(nPhase);
    if (nPhase == 2)
        FinishBorderDrag();
}

// Pane 0 of the status bar shows the size the dragged row (column) would
// take, in millimetres on the screen; it is emptied when the drag ends.
void CQkbbView::ShowResizeSize(int nPhase)
{
    ChildFrame* pFrame = frame();
    QWidget* pPane = pFrame ? pFrame->statusBar()->findChild<QWidget*>(QStringLiteral("pane0")) : nullptr;
    if (!pPane)
        return;
    QString strText;
    if (nPhase != 2) {
        const CQkbbDoc* pDoc = Doc();
        const QPoint p = Geometry().CellTopLeft(qMax(0, nHitCol), qMax(0, nHitRow));
        const double dPxPerMm = pDoc->Data().nScrFact * 0.01 * 10;
        if (nHitCol == -1)
            strText = QStringLiteral("%1 行高：%2毫米")
                          .arg(nHitRow + 1)
                          .arg((ptHitEdge.y() - p.y()) / (dPxPerMm * pDoc->ScreenScale().dY), 0, 'f', 1);
        else if (nHitRow == -1)
            strText = QStringLiteral("%1 栏宽：%2毫米")
                          .arg(GetColumnName(nHitCol))
                          .arg((ptHitEdge.x() - p.x()) / (dPxPerMm * pDoc->ScreenScale().dX), 0, 'f', 1);
    }
    pPane->setProperty("text", strText);
}

// The panes of this pane's splitter row (for a row border) or column share
// its first row (column), so the line stands at the same logical place there.
void CQkbbView::ShowBorderLineInPanes()
{
    const PaneSplitter* pSplitter = Splitter();
    if (!pSplitter)
        return;
    const int nCols = qMax(1, pSplitter->columnCount());
    const int nIndex = GetPaneIndex();
    const bool bRow = nHitCol == -1;
    for (QWidget* p : pSplitter->panes()) {
        auto* pView = qobject_cast<CQkbbView*>(p);
        if (!pView || pView == this)
            continue;
        const int i = pView->GetPaneIndex();
        if (bRow ? i / nCols != nIndex / nCols : i % nCols != nIndex % nCols)
            continue;
        pView->nHitCol = nHitCol;
        pView->nHitRow = nHitRow;
        pView->ptHitEdge = ptHitEdge;
        pView->m_bBorderLine = m_bBorderLine;
        pView->viewport()->update();
    }
}

// The line's place from the start of the dragged row (column) goes to the
// document, whose sizes do not know the header bars.
void CQkbbView::FinishBorderDrag()
{
    const QPoint p = Geometry().CellTopLeft(qMax(0, nHitCol), qMax(0, nHitRow));
    const int nLine = nHitCol == -1 ? ptHitEdge.y() - p.y() : ptHitEdge.x() - p.x();
    if (Doc()->DragBorder(nHitCol, nHitRow, nLine))
        EnsureCellVisible(0, nullptr);
}

QMenu* CQkbbView::CreateContextMenu()
{
    auto* pMain = qobject_cast<MainFrame*>(window());
    if (!pMain)
        return nullptr;
    QList<CommandItem> items =
        ReportCommands().menu({Cmd::EditUndo, Cmd::EditRedo, 0, Cmd::EditCut, Cmd::EditCopy, Cmd::EditPaste,
                               0, BbCmd::ReportCalc, 0, BbCmd::FormatFont, BbCmd::TableLines,
                               BbCmd::CellLayout, BbCmd::NumberFormat, 0, BbCmd::EditCellText});
    // Here the calculation goes without the mnemonic it has in the window's menu.
    for (CommandItem& item : items)
        if (item.id == BbCmd::ReportCalc)
            item.text = QStringLiteral("报表计算...\tF5");
    QMenu* pMenu = pMain->commandTable()->createMenu(QString(), items, this);
    pMain->commandTable()->updateActions(pMenu->actions());
    return pMenu;
}

void CQkbbView::contextMenuEvent(QContextMenuEvent* pEvent)
{
    const CQkbbDoc* pDoc = Doc();
    if (!pDoc || pDoc->Data().nRowNum <= 0 || pDoc->Data().nColNum <= 0)
        return;
    if (QMenu* pMenu = CreateContextMenu()) {
        pMenu->exec(pEvent->globalPos());
        delete pMenu;
    }
}
