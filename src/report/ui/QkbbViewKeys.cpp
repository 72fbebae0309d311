/*
 * Handles the keyboard side of the grid view: edit commands, key moves, typed text and the caret
 * rectangle for the input method. keyPressEvent stores the modifiers, sends the key to a move or
 * delete method, with PrepareKeyMove setting up the selection, and then closes the typing run. The
 * Find methods work out a target cell from the row and column sizes and leave the cell alone when
 * there is none. Typed text arrives separately through onText. ScrollOffset and DataArea supply
 * the scroll position in pixels that drawing positions and hit tests are based on.
 */
#include "report/ReportSelection.h"
#include "report/ui/QkbbView.h"

#include "platform/CommandIds.h"
#include "platform/Gbk.h"
#include "platform/ui/FontFromLogFont.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/PaneSplitter.h"
#include "report/BbCommandIds.h"
#include "report/QkbbDoc.h"
#include "report/ReportCommandRules.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>

namespace {
// PrepareKeyMove uses this set to leave out its scrolling when Shift is held with a move key.
bool IsMoveKey(int nKey)
{
    switch (nKey) {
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
        return true;
    default:
        return false;
    }
}

bool IsDownKey(int nKey)
{
    return nKey == Qt::Key_Down || nKey == Qt::Key_Return || nKey == Qt::Key_Enter;
}

bool IsRightKey(int nKey)
{
    return nKey == Qt::Key_Right || nKey == Qt::Key_Tab || nKey == Qt::Key_Backtab;
}

// The nearest index after (before) nFrom whose size is not 0, or with bToEnd
// the last (first) such; -1 when there is none other than nFrom.
int NextShown(const QList<int>& sizes, int nFrom, bool bForward, bool bToEnd)
{
    const int nStep = bForward ? 1 : -1;
    int nFound = -1;
    // Hidden rows and columns have size 0 and are stepped over: with sizes 20, 0, 0, 30 a forward
    // step from 0 gives 3. With bToEnd the loop runs on and keeps the last hit.
    for (int i = nFrom + nStep; i >= 0 && i < sizes.size(); i += nStep) {
        if (sizes[i] <= 0)
            continue;
        nFound = i;
        if (!bToEnd)
            break;
    }
    return nFound == nFrom ? -1 : nFound;
}
} // namespace

void CQkbbView::DeclareEditCommands()
{
    const QList<int> layers{BbCmd::MotherText, BbCmd::FetchFormula, BbCmd::AuditFormula, BbCmd::ChildText};
    // For the first three commands the list index is itself the edit mode, so their order must not
    // change; the fourth is mapped to its own constant.
    for (int i = 0; i < layers.size(); ++i)
        addCommand(layers[i], [this, i] { SetEditMode(i == 3 ? EDIT_MODE_CHILD_TEXT : i); });
    addCommand(BbCmd::PrintByRow, [this] { Doc()->TogglePrintByRow(); });
    addCommand(BbCmd::PrintByCol, [this] { Doc()->TogglePrintByCol(); });
    const auto update = [this](CommandState& state) {
        const CQkbbDoc* pDoc = Doc();
        if (!pDoc) {
            state.enabled = false;
            return;
        }
        ReportCommandContext c;
        c.nRowNum = pDoc->Data().nRowNum;
        c.nColNum = pDoc->Data().nColNum;
        c.bReadOnly = pDoc->ReadOnly();
        c.bIsChild = pDoc->IsChild();
        c.nEditMode = pDoc->EditMode();
        c.bPrintByRow = pDoc->PrintByRow();
        c.bPrintByCol = pDoc->PrintByCol();
        c.nSelMode = pDoc->Data().nSelMode;
        c.nExtraRanges = int(pDoc->Data().arrRanges.size());
        // Asked of paste alone, and as last asked: on X11 each question is a
        // round trip, and some forty commands are updated four times a second.
        c.bClipboardText = state.id == Cmd::EditPaste && ClipboardHasText();
        // A rule alone does not enable a command: one without a handler in this view stays
        // disabled.
        state.enabled = hasCommand(state.id) && IsReportCommandEnabled(state.id, c);
        state.checked = IsReportCommandChecked(state.id, c);
    };
    // Each entry holds its own copy of the update function, which therefore outlives this method.
    // The id is set first because the shared code looks up the rules by it.
    for (const int nId : ReportRuleCommands())
        addUpdate(nId, [update, nId](CommandState& state) {
            state.id = nId;
            update(state);
        });
}

// Taking the focus from a list showed the font before the change in the bar.
void CQkbbView::ApplyFontChange(const BbFontState& font, const QByteArray& strCodes)
{
    Doc()->ApplyFontToSelection(font, strCodes);
    SyncFormatBar();
}

void CQkbbView::SetEditMode(int nMode)
{
    // Choosing the present mode again returns before commitPreedit, so it does not cut off a
    // composition in progress.
    if (Doc()->EditMode() == nMode)
        return;
    commitPreedit(); // into the layer it was typed in
    Doc()->SetEditMode(nMode);
}

// Scrolling goes by whole columns and rows: the first shown column and row are stored, and the
// pixel offset is derived from them with the present sizes.
QPoint CQkbbView::ScrollOffset() const
{
    const CReportGeometry g = Geometry();
    return {ReportScroll::Start(g.ColumnWidths(), m_nLeftCol),
            ReportScroll::Start(g.RowHeights(), m_nTopRow)};
}

QRect CQkbbView::DataArea() const
{
    const QSize h = Geometry().HeaderSize();
    // The result is in report coordinates. With a 500 by 300 viewport, headers of 40 by 20 and an
    // offset of 100 across, the area starts at (140, 20) and is 460 by 280.
    return viewport()->rect().adjusted(h.width(), h.height(), 0, 0).translated(ScrollOffset());
}

bool CQkbbView::focusNextPrevChild(bool)
{
    // Qt asks this before it delivers Tab as a key press; false keeps the focus here and lets
    // keyPressEvent receive Tab and Backtab.
    return false;
}

void CQkbbView::keyPressEvent(QKeyEvent* pEvent)
{
    CQkbbDoc* pDoc = Doc();
    if (!pDoc || pDoc->Data().nRowNum <= 0 || pDoc->Data().nColNum <= 0) {
        // Accepted even though nothing is done, so that the key does not go on to the parent
        // widget.
        pEvent->accept();
        return;
    }
    // Stored before the dispatch, as the methods called below receive the key code but not the
    // event.
    m_mods = pEvent->modifiers();
    const int nKey = pEvent->key();
    switch (nKey) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        DeleteAtCaretKey(nKey);
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Tab moves first and prepares afterwards, the reverse of the arrow keys, so BeginKeyMove
        // and the scrolling see the state after the move.
        MoveHorz(nKey);
        PrepareKeyMove(nKey);
        break;
    case Qt::Key_Escape:
        PrepareKeyMove(nKey);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Up:
    case Qt::Key_Down:
        PrepareKeyMove(nKey);
        MoveVert(nKey);
        break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        PrepareKeyMove(nKey);
        OnPageKey(nKey);
        break;
    case Qt::Key_Home:
    case Qt::Key_End:
        PrepareKeyMove(nKey);
        OnHomeEnd(nKey);
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        PrepareKeyMove(nKey);
        MoveHorz(nKey);
        break;
    default:
        ScrollView::keyPressEvent(pEvent);
        // Returns without CommitTyping, so a key left to the base class does not end the current
        // typing run.
        return;
    }
    pDoc->CommitTyping();
    pEvent->accept();
}

void CQkbbView::onText(const QString& strText)
{
    CQkbbDoc* pDoc = Doc();
    if (!pDoc)
        return;
    // No key event comes with the text, so the modifiers are asked of the application.
    m_mods = QGuiApplication::keyboardModifiers();
    if (!pDoc->TypeText(strText)) {
        QApplication::beep();
        return;
    }
    EnsureCellVisible(0, nullptr);
}

// The current cell's caret in viewport coordinates, where the input method
// puts its candidate window.
QRect CQkbbView::caretRect() const
{
    const CQkbbDoc* pDoc = Doc();
    if (!pDoc || pDoc->Data().nRowNum <= 0 || pDoc->Data().nColNum <= 0)
        return {};
    const CQkbbData& d = pDoc->Data();
    const QRect rc = Geometry().CellRect(d.nCurCol, d.nCurRow).translated(-ScrollOffset());
    const QByteArray visible = CReportSelection(pDoc->Data(), pDoc->EditMode()).CurrentVisibleText();
    // Both are byte offsets into the GBK text. The caret is held at or after the scrolled start:
    // with 10 bytes, a scroll of 4 and a caret at 2, nTo becomes 4 and the width measured is 0.
    const int nFrom = qBound(0, d.nTextScroll, int(visible.size()));
    const int nTo = qBound(nFrom, d.nCaretPos, int(visible.size()));
    // The line a composition takes, which the input method's window must not cover.
    const auto [font, rcText] = CurrentTextLayout(rc);
    const QFontMetrics fm(font);
    int x = rcText.left() + fm.horizontalAdvance(FromGbk(visible.mid(nFrom, nTo - nFrom)));
    if (!preedit().isEmpty()) {
        const int nCaret = x - rcText.left() + preedit().caretOffset(fm);
        // If the composition's caret would pass the right side, the line is shifted left to leave
        // 2 pixels. With a text width of 100 and nCaret 120 the shift is 22, and x ends 98 pixels
        // from the text's left.
        x = rcText.left() - qMax(0, nCaret + 2 - rcText.width()) + nCaret;
    }
    return QRect(x, rc.bottom() - 2 - fm.height(), 1, fm.height());
}

void CQkbbView::PrepareKeyMove(int nKey)
{
    // Deleting keys and bare modifiers are not moves, and while a mouse drag is tracked a key must
    // not start a new selection step.
    if (nKey == Qt::Key_Backspace || nKey == Qt::Key_Delete || nKey == Qt::Key_Shift ||
        nKey == Qt::Key_Control || bTracking)
        return;
    Doc()->Selection().BeginKeyMove(nHitCol, nHitRow, Shift(), Ctrl());
    if (Shift() && IsMoveKey(nKey))
        return;
    EnsureCellVisible(nKey, nullptr);
}

void CQkbbView::DeleteAtCaretKey(int nKey)
{
    Doc()->DeleteAtCaretKey(nKey == Qt::Key_Delete);
}

bool CQkbbView::FindNextRow(int nKey, QPoint& cell) const
{
    const bool bDown = IsDownKey(nKey);
    if (!bDown && nKey != Qt::Key_Up)
        return false;
    // With Ctrl held the search goes on to the last shown row in that direction instead of the
    // next one.
    const int nRow = NextShown(Geometry().RowHeights(), cell.y(), bDown, Ctrl());
    if (nRow < 0 || nRow == cell.y())
        return false;
    cell.setY(nRow);
    return true;
}

bool CQkbbView::FindNextCol(int nKey, QPoint& cell) const
{
    const bool bRight = IsRightKey(nKey);
    if (!bRight && nKey != Qt::Key_Left)
        return false;
    const int nCol = NextShown(Geometry().ColumnWidths(), cell.x(), bRight, Ctrl());
    if (nCol < 0 || nCol == cell.x())
        return false;
    cell.setX(nCol);
    return true;
}

bool CQkbbView::FindPageRow(int nKey, QPoint& cell) const
{
    const int nLast = Doc()->Data().nRowNum - 1;
    const bool bDown = nKey == Qt::Key_PageDown;
    // No page is left when the top row is already at the end in that direction, whatever the
    // current cell is.
    if ((bDown && m_nTopRow >= nLast) || (!bDown && m_nTopRow == 0))
        return false;
    const CReportGeometry g = Geometry();
    const int h = DataArea().height();
    const int y = g.CellTopLeft(0, cell.y()).y();
    // Used when less than a page remains and the loops below find no row.
    int nTarget = bDown ? nLast : 0;
    if (bDown) {
        for (int k = cell.y(); k <= nLast; ++k)
            if (k != cell.y() && g.CellTopLeft(0, k).y() + g.RowHeight(k) - y >= h) {
                nTarget = k;
                break;
            }
    } else {
        for (int k = cell.y(); k > 0; --k)
            if (k != cell.y() && y - g.CellTopLeft(0, k - 1).y() > h) {
                nTarget = k;
                break;
            }
    }
    if (nTarget == cell.y())
        return false;
    cell.setY(nTarget);
    return true;
}
