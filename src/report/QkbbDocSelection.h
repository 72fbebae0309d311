#pragma once

class CQkbbData;
class CQkbbDoc;

// The moves of a report document's current cell, caret and selection, as
// the panes make them from the mouse and the keys. Each is an edit of kind
// Selection: announced when something moved. CReportSelection reads what
// they leave.
class CQkbbDocSelection
{
public:
    explicit CQkbbDocSelection(CQkbbDoc& doc) : m_doc(doc) {}
    CQkbbDocSelection(const CQkbbDocSelection&) = delete;
    CQkbbDocSelection& operator=(const CQkbbDocSelection&) = delete;

    // The multi-range step of a press or key: without Shift and Ctrl the
    // extra ranges go (true when there were some); Ctrl alone keeps the range
    // so far and anchors a new one at (nCol, nRow).
    bool BeginExtraRange(int nCol, int nRow, bool bShift, bool bCtrl);
    void SetCurrentCell(int nCol, int nRow);
    // Cells selected, the range as it stands.
    void SelectCells();
    // Cells selected from the range's anchor to (nCol, nRow); bClamp keeps
    // the range in the grid.
    void ExtendSelection(int nCol, int nRow, bool bClamp);
    // The range brought into the grid; ClampCells only while cells of a
    // grid that has some are selected.
    void Clamp();
    void ClampCells();
    // A press on a header (-1 for the row bar, the column bar or both):
    // whole rows, columns or the report; bKeepAnchor (Shift or Ctrl) moves
    // only the range's moving corner.
    void SelectHeaders(int nCol, int nRow, bool bKeepAnchor);
    // A plain press on a cell: the range on it, nothing selected;
    // bMoveCurrent makes it the current cell.
    void PressCell(int nCol, int nRow, bool bMoveCurrent);
    // The caret to nPos, and with nothing selected both ends of the text
    // selection.
    void SetCaret(int nPos);
    // The current cell's text selected up to nPos (a Shift press on it).
    void SelectTextTo(int nPos);
    // A drag over the current cell with the caret under the mouse at nPos:
    // a cell range shrinks to the cell, else its text is selected.
    void DragOverCurrentCell(int nPos);
    // Left or Right in the current cell's text, Shift selecting; false when
    // the caret does not move (read-only, cells selected, at the end).
    bool StepCaret(bool bRight, bool bShift);
    // Home or End in the current cell's text, Shift selecting.
    void CaretToEdge(bool bHome, bool bShift);
    // The first visible byte the current cell shows, as its painter keeps
    // the caret in sight; no change is announced, the paint shows it.
    void KeepTextScroll(int nScroll);
    // With nothing selected, the range on the current cell: a key that
    // extends before its own collapse (Shift+Tab) starts from where the
    // caret is, not from where an earlier plain move left the range.
    void AnchorAtCurrentCell();
    // Before a key moves: the multi-range step, and the selection ends
    // unless Shift extends one.
    void BeginKeyMove(int nCol, int nRow, bool bShift, bool bCtrl);
    // After sizes or the zoom changed: a current cell whose row (column) no
    // longer takes a pixel moves to the next shown one below (right), else
    // above (left), as Down (Right) and Up (Left) would go, and the
    // selection collapses onto it. It stays when no row (column) is shown.
    void KeepCurrentCellShown();
    // After any change: a caret past the current cell's visible text goes to
    // its end, and one between the two bytes of a character (kept from
    // another cell or layer) goes before the character. An empty text
    // selection's ends go with it.
    void KeepCaretOnACharacter();

private:
    void AnchorAtCaret();
    CQkbbData& Data() const;

    CQkbbDoc& m_doc;
};
