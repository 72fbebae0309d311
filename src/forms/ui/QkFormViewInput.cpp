// The keyboard, typed and committed text, the mouse and the caret's blinking.
#include "forms/ui/QkFormView.h"

#include "forms/GbkCaret.h"
#include "platform/Gbk.h"
#include "platform/ui/ChildFrame.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStatusBar>
#include <QWheelEvent>

namespace {
enum TrackAction
{
    TrackDown,
    TrackMove,
    TrackUp,
};
} // namespace

void CQkFormView::onText(const QString& strText)
{
    if (m_geometry.GetRowsPerPage(false) < 1)
        return;
    QString strTyped;
    // Control characters are dropped, so a tab or line break inside committed text cannot enter a
    // cell. The loop goes by UTF-16 units, and surrogate pairs pass through whole.
    for (const QChar ch : strText)
        if (!ch.isNull() && ch.category() != QChar::Other_Control)
            strTyped += ch;
    m_edit.SetShiftHeld(false);
    if (!m_edit.TypeText(strTyped))
        showRefusedTyping(strTyped);
    afterEdit();
}

// The cell keeps its text; a word in the status bar says why the keys
// left no mark (an "e" in an amount, a letter in a date).
void CQkFormView::showRefusedTyping(const QString& strTyped)
{
    if (ChildFrame* pFrame = frame())
        pFrame->statusBar()->showMessage(QStringLiteral("“%1”不能输入此栏").arg(strTyped), 5000);
}

bool CQkFormView::event(QEvent* pEvent)
{
    // Tab and Shift+Tab move between cells; QWidget::event would spend them
    // on moving the focus before keyPressEvent sees them.
    if (pEvent->type() == QEvent::KeyPress) {
        auto* pKey = static_cast<QKeyEvent*>(pEvent);
        const bool bTab = pKey->key() == Qt::Key_Tab || pKey->key() == Qt::Key_Backtab;
        // Qt reports Shift+Tab as Key_Backtab, so both keys are tested. Combinations with Ctrl or
        // Alt keep their usual handling in the base class.
        if (bTab && !(pKey->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            keyPressEvent(pKey);
            return true;
        }
    }
    return ScrollView::event(pEvent);
}

void CQkFormView::keyPressEvent(QKeyEvent* pEvent)
{
    if (m_geometry.GetRowsPerPage(false) < 1) {
        pEvent->accept();
        return;
    }
    // This list must match the cases in handleKey: a key added only there would go to ScrollView
    // and never reach it.
    switch (pEvent->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Escape:
        handleKey(pEvent);
        afterEdit();
        pEvent->accept();
        return;
    default:
        ScrollView::keyPressEvent(pEvent);
    }
}

void CQkFormView::handleKey(QKeyEvent* pEvent)
{
    const bool bCtrl = pEvent->modifiers() & Qt::ControlModifier;
    const int k = m_geometry.GetRowsPerPage(false);
    const int nFirst = verticalScrollBar()->value();
    // The last body row on screen, counted from 0: with first row 10, 10 rows per page and 15 rows
    // in all, it is 14.
    const int nLastShown = std::min(nFirst + k, m_layout.m_nRows) - 1;
    // Shift makes Tab go back; it selects nothing, so the cell takes typing.
    const bool bTab = pEvent->key() == Qt::Key_Tab || pEvent->key() == Qt::Key_Backtab;
    m_edit.SetShiftHeld(!bTab && (pEvent->modifiers() & Qt::ShiftModifier));
    switch (pEvent->key()) {
    case Qt::Key_Backspace:
        m_edit.Backspace();
        break;
    case Qt::Key_Delete:
        m_edit.DeleteChar();
        break;
    case Qt::Key_Tab:
        if (pEvent->modifiers() & Qt::ShiftModifier)
            m_edit.PrevCell();
        else
            m_edit.NextCell();
        break;
    case Qt::Key_Backtab:
        m_edit.PrevCell();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_edit.EnterKey(nFirst);
        break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        const int nStep = pEvent->key() == Qt::Key_PageUp ? -k : k;
        if (m_edit.Current().strRegion == FormRegion::Text) {
            // The page and the current cell move by the same step, so the cell tends to keep its
            // place on the screen. The bar cuts a value outside its range: from first row 4, a
            // PageUp of 10 asks for -6 and gets 0.
            verticalScrollBar()->setValue(nFirst + nStep);
            m_edit.PageMove(nStep);
        }
        break;
    }
    case Qt::Key_Home:
        if (bCtrl) {
            horizontalScrollBar()->setValue(0);
            verticalScrollBar()->setValue(0);
        }
        m_edit.Home(bCtrl);
        break;
    case Qt::Key_End:
        if (bCtrl) {
            horizontalScrollBar()->setValue(horizontalScrollBar()->maximum());
            verticalScrollBar()->setValue(verticalScrollBar()->maximum());
        }
        m_edit.End(bCtrl);
        break;
    case Qt::Key_Left:
        m_edit.MoveLeft();
        break;
    case Qt::Key_Right:
        m_edit.MoveRight();
        break;
    case Qt::Key_Up:
        m_edit.MoveUp(nLastShown);
        break;
    case Qt::Key_Down:
        m_edit.MoveDown(nFirst);
        break;
    case Qt::Key_Escape:
        m_edit.CancelCellEdit();
        break;
    }
    // The Shift state holds for this one key only. Each case must therefore leave the switch with
    // break; a return would let the next cell change count as selecting.
    m_edit.SetShiftHeld(false);
}

QPoint CQkFormView::viewPoint(const QPoint& pt) const
{
    // The geometry works in unscrolled pixels across, so the scroll value is added: x 50 at scroll
    // 200 becomes 250. It already knows the first visible row, so y stays as it is.
    return {pt.x() + horizontalScrollBar()->value(), pt.y()};
}

// The caret goes before the character under x.
int CQkFormView::caretFromPoint(int nRow, int nCol, const QString& strRegion, int x)
{
    const QString strText = m_edit.CellText(nRow, nCol, strRegion);
    const bool bSameCell = m_edit.Current().SameCell({nRow, nCol, 0, strRegion});
    const int nRoom = m_geometry.GetCellTextWidth(nCol, false, strRegion, nRow);
    // The current cell may show a long text from somewhere past its beginning, so measuring has to
    // start at the first character shown; other cells are measured from 0.
    const int nStart = bSameCell ? visibleStart(strText, m_edit.Current().nPos, nRoom) : 0;
    const int d = x - m_geometry.GetColumnTextX(nCol, false, strRegion, nRow, true);
    const int nLength = GbkLength(strText);
    int nPos = nStart;
    // Moves on while the text up to the next boundary still ends at or left of the point. With
    // characters 10 pixels wide and d = 25, the widths 10 and 20 pass and 30 stops, leaving the
    // caret before the third. A point left of the text gives nStart, one beyond it the end.
    while (nPos < nLength) {
        const int nNext = GbkNextBoundary(strText, nPos);
        if (m_geometry.GetTextWidth(GbkMid(strText, nStart, nNext), strRegion, false) > d)
            break;
        nPos = nNext;
    }
    return nPos;
}

// The hit under a click; a click just under the last body row appends a row
// when that row holds data, and hits the new row.
FormHit CQkFormView::clickHit(const QPoint& pt)
{
    const FormHit hit = m_geometry.HitTest(pt.x(), pt.y());
    if (hit.strRegion != FormRegion::OutClient || !m_edit.Editable())
        return hit;
    const FormHit below = m_geometry.HitTest(pt.x(), pt.y(), true);
    // Rows count from 0, so row m_nRows is the one just past the end: with 5 rows the click names
    // row 5 and row 4 is checked for data. The hit is valid only once the row has been appended,
    // so a refusal returns the first hit.
    if (below.strRegion == FormRegion::Text && below.nRow == m_layout.m_nRows &&
        m_edit.AppendRowIfNeeded(m_layout.m_nRows - 1)) {
        UpdateScrollSizes();
        return below;
    }
    return hit;
}

void CQkFormView::mousePressEvent(QMouseEvent* pEvent)
{
    if (m_geometry.GetRowsPerPage(false) <= 0)
        return;
    const QPoint pt = viewPoint(pEvent->position().toPoint());
    if (pEvent->button() == Qt::RightButton) {
        const FormHit hit = m_geometry.HitTest(pt.x(), pt.y());
        // A right click inside the selection leaves it alone, so that the context menu's commands
        // act on it; elsewhere it moves the current cell as a left click does.
        if (!m_edit.SelectionEmpty() && m_edit.SelectionInOneRegion() &&
            m_edit.IsInSelection(hit.nRow, hit.nCol, hit.strRegion))
            return;
    } else if (pEvent->button() != Qt::LeftButton) {
        return;
    }
    const FormHit hit = clickHit(pt);
    m_edit.SetShiftHeld(pEvent->modifiers() & Qt::ShiftModifier);
    if (!m_edit.SelectRowColumnAll(hit.nRow, hit.nCol, hit.strRegion))
        m_edit.SetCurrentCell(hit.nRow, hit.nCol, caretFromPoint(hit.nRow, hit.nCol, hit.strRegion, pt.x()),
                              hit.strRegion);
    m_edit.SetShiftHeld(false);
    if (pEvent->button() == Qt::LeftButton) {
        // The order matters: the drag region must be set before trackResize reads it, and mode 1
        // before the call, which raises it to 2 when the press was on a line.
        m_nMouseMode = 1;
        m_edit.SetButtonHeld(true);
        m_nDragRow = hit.nRow;
        m_nDragCol = hit.nCol;
        m_strDragRegion = hit.strRegion;
        trackResize(pt, TrackDown);
    }
    afterEdit();
}

void CQkFormView::mouseMoveEvent(QMouseEvent* pEvent)
{
    const QPoint pt = viewPoint(pEvent->position().toPoint());
    const FormHit hit = m_geometry.HitTest(pt.x(), pt.y());
    // Mode 0 only changes the cursor and mode 2 moves the tracking line. In mode 1 the button is
    // marked as held in m_edit, and the current cell follows the mouse.
    if (m_nMouseMode == 0) {
        setHitCursor(hit);
    } else if (m_nMouseMode == 2) {
        trackResize(pt, TrackMove);
    } else if (!m_edit.SelectRowColumnAll(hit.nRow, hit.nCol, hit.strRegion)) {
        m_edit.SetCurrentCell(hit.nRow, hit.nCol, caretFromPoint(hit.nRow, hit.nCol, hit.strRegion, pt.x()),
                              hit.strRegion);
        viewport()->update();
    } else {
        viewport()->update();
    }
}

void CQkFormView::mouseReleaseEvent(QMouseEvent* pEvent)
{
    if (m_nMouseMode == 2)
        trackResize(viewPoint(pEvent->position().toPoint()), TrackUp);
    m_nMouseMode = 0;
    m_edit.SetButtonHeld(false);
    viewport()->update();
}

void CQkFormView::setHitCursor(const FormHit& hit)
{
    Qt::CursorShape shape = Qt::ArrowCursor;
    const QString& r = hit.strRegion;
    if (m_edit.IsInSelection(hit.nRow, hit.nCol, r) && m_edit.SelectionIsBlock())
        shape = Qt::ArrowCursor;
    else if (r == QStringLiteral("TEXTH"))
        shape = Qt::SplitHCursor;
    else if (r == QStringLiteral("TEXTV"))
        shape = Qt::SplitVCursor;
    else if (r == QStringLiteral("TEXTL") || r == FormRegion::FormHead)
        shape = Qt::PointingHandCursor;
    else if (r == QStringLiteral("FORMHEADL"))
        shape = Qt::SizeFDiagCursor;
    else if (r == FormRegion::Text || r == FormRegion::Head || r == FormRegion::Foot)
        shape = Qt::IBeamCursor;
    viewport()->setCursor(shape);
}

// Dragging a column line or a body row line: a tracking line follows the
// mouse within the table; the release sets the width or the line spacing.
void CQkFormView::trackResize(const QPoint& ptIn, int nAction)
{
    if (nAction == TrackDown) {
        // A press anywhere else leaves mode 1 in force, so it goes on as a selection.
        if (m_strDragRegion != QStringLiteral("TEXTH") && m_strDragRegion != QStringLiteral("TEXTV"))
            return;
        m_ptDragStart = ptIn;
        m_nMouseMode = 2;
    }
    // The inner max keeps the upper bound from falling below the lower one, for which std::clamp
    // has no defined result.
    const QPoint pt(std::max(ptIn.x(), m_geometry.GetColumnLineX(0, false)),
                    std::clamp(ptIn.y(), m_geometry.GetRowLineY(0, false, FormRegion::FormHead),
                               std::max(m_geometry.GetRowLineY(0, false, FormRegion::FormHead),
                                        m_geometry.GetRowLineY(0, false, FormRegion::Foot))));
    m_ptDragLast = pt;
    if (nAction == TrackUp)
        finishResize(pt);
    viewport()->update();
}

void CQkFormView::finishResize(const QPoint& pt)
{
    if (m_strDragRegion == QStringLiteral("TEXTH")) {
        const int dx = pt.x() - m_ptDragStart.x();
        const int c = std::clamp(m_nDragCol - 1, 0, m_layout.m_nCols - 1);
        if (dx == 0 || m_layout.m_nCols == 0)
            return;
        const int W = m_geometry.CharWidth(FormRegion::Text, false);
        // Widths are whole numbers of characters, and the division rounds down. With W = 8 and a
        // width of 10, a drag of +20 gives 100 / 8 = 12, and one of -100 stops at 0.
        m_layout.m_colWidths[c] = std::max(0, m_layout.m_colWidths[c] * W + dx) / W;
        UpdateScrollSizes();
        return;
    }
    const int dy = pt.y() - m_ptDragStart.y();
    if (dy == 0)
        return;
    const int s = m_geometry.GetLineSpacing(false);
    // PageRow is kept unscaled, so the wanted screen spacing, at least 3 pixels, is divided by the
    // screen scale.
    m_pageSet.PageRow = int(std::max(3, s + dy) / m_geometry.m_dScreenSpacingScale);
    if (m_geometry.GetLineSpacing(false) < 3)
        m_pageSet.PageRow = int(3 / m_geometry.m_dScreenSpacingScale);
    // Narrows the lines step by step until a body row fits on the screen again or the spacing
    // drops below 3. Without a visible row the mouse and key handlers return at once, and the line
    // could not be dragged back. The next loop does the same for the printed page.
    while (m_geometry.GetLineSpacing(false) >= 3 && m_geometry.GetRowsPerPage(false) <= 0)
        --m_pageSet.PageRow;
    while (m_pageSet.PageRow > 0 && m_geometry.GetRowsPerPage(true) <= 0)
        --m_pageSet.PageRow;
    if (m_geometry.GetLineSpacing(false) != s) {
        // The rows per page have changed, so the range is recomputed before going back to the
        // first row; the second call hands that position to the geometry.
        UpdateScrollSizes();
        verticalScrollBar()->setValue(0);
        UpdateScrollSizes();
    }
}

void CQkFormView::wheelEvent(QWheelEvent* pEvent)
{
    // One event moves one row, however far the wheel turned.
    if (m_geometry.GetRowsPerPage(false) > 0)
        verticalScrollBar()->setValue(verticalScrollBar()->value() +
                                      (pEvent->angleDelta().y() <= 0 ? 1 : -1));
    pEvent->accept();
}

void CQkFormView::focusInEvent(QFocusEvent* pEvent)
{
    ScrollView::focusInEvent(pEvent);
    m_bCaretOn = true;
    if (m_edit.Editable())
        m_caretTimer.start(500, this);
    viewport()->update();
}

void CQkFormView::focusOutEvent(QFocusEvent* pEvent)
{
    ScrollView::focusOutEvent(pEvent);
    m_caretTimer.stop();
    viewport()->update();
}

void CQkFormView::timerEvent(QTimerEvent* pEvent)
{
    if (pEvent->timerId() != m_caretTimer.timerId()) {
        ScrollView::timerEvent(pEvent);
        return;
    }
    m_bCaretOn = !m_bCaretOn;
    const FormCellPos& cur = m_edit.Current();
    // Only the current cell is repainted, so a blink does not fetch the texts of the whole form.
    // The shift is the reverse of viewPoint: form x 250 at scroll 200 is viewport x 50.
    viewport()->update(m_geometry.GetCellRect(cur.nRow, cur.nCol, cur.strRegion, false)
                           .translated(-horizontalScrollBar()->value(), 0));
}
