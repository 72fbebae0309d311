/*
 * Moves the report document's current cell, cell ranges, caret and text selection, all kept in the
 * document's data. Most changes run inside an Edit of kind Selection, which compares the selection
 * at its end and announces it only if it differs. Such edits may nest; inner announcements wait
 * and merge into the one made by the outermost. When that outermost Edit closes it calls back here
 * to bring the caret onto a character boundary and, after changes that can resize cells, to leave
 * a hidden current cell.
 */
#include "report/QkbbDocSelection.h"

#include "report/QkbbDoc.h"
#include "report/ReportGeometry.h"
#include "report/ReportSelection.h"
#include "report/RichTextEdit.h"

namespace {
// nIndex when it takes pixels, else the nearest after it that does, else the
// nearest before it; nIndex when none does.
int shownNear(const QList<int>& sizes, int nIndex)
{
    // value() yields 0 for an index outside the list, so such an index also leads to the search.
    // With sizes 0, 40, 0 both index 0 and index 2 give 1.
    if (sizes.value(nIndex) > 0)
        return nIndex;
    for (int i = nIndex + 1; i < sizes.size(); ++i)
        if (sizes[i] > 0)
            return i;
    for (int i = qMin(nIndex, int(sizes.size())) - 1; i >= 0; --i)
        if (sizes[i] > 0)
            return i;
    return nIndex;
}

// The last character boundary of the GBK text visible at or before nPos.
int boundaryAtOrBefore(const QByteArray& visible, int nPos)
{
    int i = 0;
    while (i < visible.size()) {
        const int nStep = static_cast<unsigned char>(visible[i]) >= 0x80 ? 2 : 1;
        // A position inside a two-byte character falls back to its start: after one single-byte
        // character, 2 gives 1 while 3 stays 3.
        if (i + nStep > nPos)
            break;
        i += nStep;
    }
    return i;
}
} // namespace

CQkbbData& CQkbbDocSelection::Data() const
{
    return m_doc.m_data;
}

// Returns true only when a press without Shift or Ctrl dropped extra ranges. Shift wins over Ctrl
// and leaves everything as it is.
bool CQkbbDocSelection::BeginExtraRange(int nCol, int nRow, bool bShift, bool bCtrl)
{
    const CQkbbDoc::Edit edit(m_doc, {CQkbbChange::Selection, {}});
    CQkbbData& d = Data();
    if (!bShift && !bCtrl) {
        const bool bHad = !d.arrRanges.isEmpty();
        d.arrRanges.clear();
        return bHad;
    }
    if (bShift)
        return false;
    // The running range is stored with its corners in order, since dragging up or left leaves them
    // reversed. The new range then gets only its anchor corner; right and bottom keep their old
    // values.
    d.arrRanges.append(CReportSelection::Normalized(d.rectSel));
    d.nSelMode = SEL_CELLS;
    d.rectSel.left = nCol;
    d.rectSel.top = nRow;
    return false;
}

void CQkbbDocSelection::SetCurrentCell(int nCol, int nRow)
{
    const CQkbbDoc::Edit edit(m_doc, {CQkbbChange::Selection, {}});
    Data().nCurCol = nCol;
    Data().nCurRow = nRow;
}

void CQkbbDocSelection::SelectCells()
{
    const CQkbbDoc::Edit edit(m_doc, {CQkbbChange::Selection, {}});
    Data().nSelMode = SEL_CELLS;
}

void CQkbbDocSelection::ExtendSelection(int nCol, int nRow, bool bClamp)
{
    const CQkbbDoc::Edit edit(m_doc, {CQkbbChange::Selection, {}});
    CQkbbData& d = Data();
    // Only the far corner moves; left and top remain the anchor, so the rectangle may end up
    // reversed.
    d.nSelMode = SEL_CELLS;
    d.rectSel.right = nCol;
    d.rectSel.bottom = nRow;
    if (bClamp)
        CReportSelection::Clamp(d);
}

void CQkbbDocSelection::Clamp()
{
    const CQkbbDoc::Edit edit(m_doc, {CQkbbChange::Selection, {}});
    CReportSelection::Clamp(Data());
}

void CQkbbDocSelection::ClampCells()
{
    const CQkbbData& d = Data();
    // Tested before Clamp, so that an empty grid or a text selection is left alone.
    if (d.nSelMode == SEL_CELLS && d.nRowNum > 0 && d.nColNum > 0)
        Clamp();
}

// A hit of -1 on an axis means all of it. In a grid of 5 rows, column 2 with row -1 selects column
// 2 over rows 0 to 4 and makes row 0 of it current.
void CQkbbDocSelection::SelectHeaders(int nCol, int nRow, bool bKeepAnchor)
{
    const CQkbbDoc::Edit edit(m_doc, {CQkbbChange::Selection, {}});
    CQkbbData& d = Data();
    d.nSelMode = SEL_CELLS;
    const auto select = [bKeepAnchor](int nHit, int nCount, int& nFirst, int& nLast, int& nCurrent) {
        if (nHit == -1) {
            nFirst = 0;
            nLast = nCount - 1;
            nCurrent = 0;
            return;
        }
        // With the anchor kept, only the far end follows the hit, and the current cell stays where
        // the selection began.
        if (!bKeepAnchor)
            nFirst = nCurrent = nHit;
        nLast = nHit;
    };
    select(nCol, d.nColNum, d.rectSel.left, d.rectSel.right, d.nCurCol);
    select(nRow, d.nRowNum, d.rectSel.top, d.rectSel.bottom, d.nCurRow);
    d.nCaretPos = 0;
    CReportSelection::Clamp(d);
}

void CQkbbDocSelection::PressCell(int nCol, int nRow, bool bMoveCurrent)
{
    const CQkbbDoc::Edit edit(m_doc, {CQkbbChange::Selection, {}});
    CQkbbData& d = Data();
    d.rectSel = BbRect{nCol, nRow, nCol, nRow};
    CReportSelection::Clamp(d);
    if (bMoveCurrent) {
        d.nCurCol = nCol;
        d.nCurRow = nRow;
    }
    d.nSelMode = SEL_NONE;
    // The caret itself is not moved here; the mode is now SEL_NONE, so a following SetCaret takes
    // both ends along.
    d.nSelStart = d.nSelEnd = d.nCaretPos;
}

void CQkbbDocSelection::SetCaret(int nPos)
{
    const CQkbbDoc::Edit edit(m_doc, {CQkbbChange::Selection, {}});
    CQkbbData& d = Data();
    d.nCaretPos = nPos;
    AnchorAtCaret();
}

// With nothing selected the text selection's ends lie on the caret: a later
// Shift+press selects from there, and a style command has no text to change.
void CQkbbDocSelection::AnchorAtCaret()
{
    CQkbbData& d = Data();
    if (d.nSelMode == SEL_NONE)
        d.nSelStart = d.nSelEnd = d.nCaretPos;
}

// nSelStart is left untouched as the fixed end; the caret and nSelEnd move together.
void CQkbbDocSelection::SelectTextTo(int nPos)
{
    const CQkbbDoc::Edit edit(m_doc, {CQkbbChange::Selection, {}});
    CQkbbData& d = Data();
    d.nSelMode = SEL_TEXT;
    CReportSelection::Clamp(d);
    d.nCaretPos = d.nSelEnd = nPos;
}

void CQkbbDocSelection::DragOverCurrentCell(int nPos)
{
    const CQkbbDoc::Edit edit(m_doc, {CQkbbChange::Selection, {}});
    CQkbbData& d = Data();
    const int nPrevious = d.nSelMode;
    d.nSelMode = SEL_TEXT;
    // Coming back from a cell selection, the rectangle first shrinks towards the current cell. The
    // caret waits for the next call, which finds SEL_TEXT and uses its position.
    if (nPrevious == SEL_CELLS) {
        d.rectSel.right = d.nCurCol;
        d.rectSel.bottom = d.nCurRow;
        CReportSelection::Clamp(d);
        return;
    }
    d.nCaretPos = d.nSelEnd = nPos;
    // Checked after nSelEnd is set: a drag that has not left its starting position does not become
    // an empty text selection.
    if (nPrevious == SEL_NONE && d.nSelStart == d.nSelEnd)
        d.nSelMode = SEL_NONE;
}

bool CQkbbDocSelection::StepCaret(bool bRight, bool bShift)
{
    const CQkbbDoc::Edit edit(m_doc, {CQkbbChange::Selection, {}});
    CQkbbData& d = Data();
    const QByteArray visible = CReportSelection(d, m_doc.EditMode()).CurrentVisibleText();
    // CaretStep comes last because it moves the caret as it tests; in a read-only report or a cell
    // selection it must not run.
    if (m_doc.ReadOnly() || d.nSelMode == SEL_CELLS || !RichText::CaretStep(visible, d.nCaretPos, bRight))
        return false;
    if (bShift) {
        d.nSelMode = SEL_TEXT;
        d.nSelEnd = d.nCaretPos;
    }
    AnchorAtCaret();
    return true;
}

void CQkbbDocSelection::CaretToEdge(bool bHome, bool bShift)
{
    const CQkbbDoc::Edit edit(m_doc, {CQkbbChange::Selection, {}});
    CQkbbData& d = Data();
    if (bShift)
        d.nSelMode = SEL_TEXT;
    // Home also scrolls the text back to its start; the other edge leaves the scroll alone.
    if (bHome)
        d.nCaretPos = d.nTextScroll = 0;
    else
        d.nCaretPos = int(CReportSelection(d, m_doc.EditMode()).CurrentVisibleText().size());
    if (bShift)
        d.nSelEnd = d.nCaretPos;
    AnchorAtCaret();
}

void CQkbbDocSelection::BeginKeyMove(int nCol, int nRow, bool bShift, bool bCtrl)
{
    const CQkbbDoc::Edit edit(m_doc, {CQkbbChange::Selection, {}});
    // Opens an Edit of its own inside this one, so its change is held back and both steps are
    // announced together.
    BeginExtraRange(nCol, nRow, bShift, bCtrl);
    // Only Shift with a selection already running keeps the rectangle, so that its anchor survives
    // the move.
    if (!(bShift && Data().nSelMode != SEL_NONE))
        CReportSelection::Collapse(Data());
}

void CQkbbDocSelection::AnchorAtCurrentCell()
{
    // A selection in progress already has its anchor, which must not be lost.
    if (Data().nSelMode != SEL_NONE)
        return;
    const CQkbbDoc::Edit edit(m_doc, {CQkbbChange::Selection, {}});
    CReportSelection::Collapse(Data());
}

// Typing would go into a cell the clerk cannot see; neither the keys nor the
// mouse ever make such a cell current, so it takes the cell they would.
void CQkbbDocSelection::KeepCurrentCellShown()
{
    CQkbbData& d = Data();
    if (d.nRowNum <= 0 || d.nColNum <= 0)
        return;
    const CQkbbDoc::PixelScale& px = m_doc.ScreenScale();
    const CReportGeometry g(d, px.dX, px.dY, false, false);
    const int nCol = shownNear(g.ColumnWidths(), d.nCurCol);
    const int nRow = shownNear(g.RowHeights(), d.nCurRow);
    if (nCol == d.nCurCol && nRow == d.nCurRow)
        return;
    // The closing Edit calls this before lowering the depth, so this one is nested: it cannot
    // trigger the same check again, and its change joins the announcement about to be made.
    const CQkbbDoc::Edit edit(m_doc, {CQkbbChange::Selection, {}});
    d.nCurCol = nCol;
    d.nCurRow = nRow;
    // The caret and scroll belonged to the text of the cell just left.
    d.nCaretPos = d.nTextScroll = 0;
    d.arrRanges.clear();
    CReportSelection::Collapse(d);
}

void CQkbbDocSelection::KeepCaretOnACharacter()
{
    CQkbbData& d = Data();
    // A current cell outside the grid has no text to measure the caret against.
    if (d.nCurRow < 0 || d.nCurRow >= d.nRowNum || d.nCurCol < 0 || d.nCurCol >= d.nColNum)
        return;
    const int nCaret =
        boundaryAtOrBefore(CReportSelection(d, m_doc.EditMode()).CurrentVisibleText(), d.nCaretPos);
    if (nCaret == d.nCaretPos)
        return;
    // Selection ends that lay on the caret move with it, so an empty text selection stays empty.
    if (d.nSelStart == d.nCaretPos)
        d.nSelStart = nCaret;
    if (d.nSelEnd == d.nCaretPos)
        d.nSelEnd = nCaret;
    d.nCaretPos = nCaret;
}

// Written without an Edit, so a change of scroll alone announces nothing.
void CQkbbDocSelection::KeepTextScroll(int nScroll)
{
    Data().nTextScroll = nScroll;
}
