#pragma once

#include "forms/FormChange.h"
#include "forms/FormLayout.h"
#include "forms/FormUndoItem.h"

#include <QList>
#include <QString>
#include <QStringList>

class FormCellHost;
struct FormSearchRange;

// A cell of the grid with a caret in it (GBK bytes).
struct FormCellPos
{
    int nRow = 0;
    int nCol = 0;
    int nPos = 0;
    QString strRegion = FormRegion::Text;

    bool SameCell(const FormCellPos& o) const
    {
        return nRow == o.nRow && nCol == o.nCol && strRegion == o.strRegion;
    }
};

// The grid's editing without a widget: the current cell and its caret, the
// anchor at the selection's other end, typing and deleting checked against
// the cells' input types, the clipboard texts, undo and redo, the automatic
// extra row and moving between cells. The view turns events into these calls
// and repaints; scrolling stays with the view.
//
// Each call that writes is one operation of the data (FormCellHost's
// bracket): however many cells a paste, a fill, an import or a replace
// writes, the data announces one change and turns modified once. Debug builds
// stop after an operation that leaves the model breaking its invariants.
//
// The selection is empty when anchor and current cell agree in row, column
// and caret; a text range inside one cell when only the carets differ; else a
// block of body cells.
class FormEditModel
{
public:
    FormEditModel(FormLayout& layout, FormCellHost& host);

    const FormCellPos& Current() const { return m_cur; }
    const FormCellPos& Anchor() const { return m_anchor; }
    bool Editable() const { return m_bEditable; }
    // The current cell takes typing: the view editable and the cell too.
    bool CurrentEditable() const;
    void SetEditable(bool bEditable) { m_bEditable = bEditable; }
    // Edited since the document was last saved: undoing the recorded edits
    // back to the save leaves it unmodified; an edit that keeps no record
    // (a paste of several values, rows, bulk writes) leaves it modified
    // until the next save.
    bool IsModified() const { return m_bModified; }
    void SetModified(bool bModified);
    // Set by the view from each event: either extends the selection.
    void SetShiftHeld(bool bHeld) { m_bShiftHeld = bHeld; }
    void SetButtonHeld(bool bHeld) { m_bButtonHeld = bHeld; }
    qsizetype RedoCount() const { return m_redoList.size(); }

    // Back to the first body cell: no records, nothing modified, not
    // editable. The layout is read again before ResetEditState.
    void Clear();
    // Before ResetEditState: the edit starts in column nCol.
    void StartInColumn(int nCol) { m_cur.nCol = nCol; }
    // The current cell becomes the edited cell and the anchor: the selection
    // collapses.
    void ResetEditState();
    // Makes a cell current with the caret at nPos (moved to a character
    // boundary within the text). bUpdateSelection false leaves the anchor;
    // otherwise it stays only while the selection is being extended (Shift,
    // the button held or m_bExtendSelection). Regions other than "TEXT",
    // "HEAD" and "FOOT" are ignored.
    void SetCurrentCell(int nRow, int nCol, int nPos, const QString& strRegion, bool bUpdateSelection = true);

    bool SelectionEmpty() const;
    bool SelectionIsRange() const; // inside one cell
    bool SelectionIsBlock() const;
    bool SelectionInOneRegion() const;
    bool IsInSelection(int nRow, int nCol, const QString& strRegion) const;
    // Row and column bounds of the block between anchor and current cell.
    int BlockTop() const;
    int BlockBottom() const;
    int BlockLeft() const;
    int BlockRight() const;

    // Typing and deleting; each does nothing where the cell may not be
    // edited. TypeText is false when the cell's input type refused the text.
    bool TypeText(const QString& strText);
    void Backspace();
    void DeleteChar();
    // The delete command: a text range, a block's cells or whole rows.
    void DeleteSelection();
    // The clipboard text of the selection; false when nothing is to copy.
    bool CopyText(QString& strText) const;
    void Paste(const QString& strText);
    void Undo(bool bUndo);
    void PushUndo(const CFormUndoItem& item);
    // Escape: the edits of the current cell since it was entered are undone.
    void CancelCellEdit();
    // Appends an empty row when row nRow (-1: the current) holds data.
    bool AppendRowIfNeeded(int nRow = -1);
    // The rows were read again: the records go, the current cell stays
    // within the rows with the caret at its start, the selection collapses.
    void RowsReloaded();

    // Writes in bulk, each cell only where it may be edited and its input
    // type takes the text whole; the carets go to the texts' starts. Each is
    // false when it may not run.
    // A clipboard text of a single cell into every body cell of the selection.
    bool FillSelection(const QString& strText);
    // The current cell's text into its column in every row that holds data.
    bool FillColumnDown();
    // An empty body row before (after) the current row, which stays current.
    bool InsertBlankRow(bool bAfter);
    // Rows of texts inserted before the current body row (at the end when the
    // current cell is a note); the row after them becomes current. False
    // when there are none or rows may not be added.
    bool ImportRows(const QList<QStringList>& rows);
    // The number of cells changed.
    int ReplaceAll(const FormSearchRange& range, const QString& strFind, const QString& strWith,
                   bool bWholeCell);
    // Rows moved, removed or inserted before others: the records would name
    // other rows' cells.
    void ForgetUndo();
    // The document's cells in change were written. Unless by one of this
    // model's recorded edits (typing, deleting, undo, the calculator), the
    // records of those cells go: the cells' texts no longer come from the
    // edits they took back, so undoing one would bring a text back that
    // never stood after the write (a typing step under a pasted block).
    // The carets stay within the texts.
    void CellsChanged(const FormChange& change);
    // The change of one of this model's operations whose writes all carry
    // undo records is being announced.
    bool Recording() const { return m_bRecording; }

    // Moving. nFirstShown and nLastShown are the body rows on screen.
    bool NextCell();
    bool PrevCell();
    void EnterKey(int nFirstShown);
    void MoveUp(int nLastShown);
    void MoveDown(int nFirstShown);
    void MoveLeft();
    void MoveRight();
    void Home(bool bCtrl);
    void End(bool bCtrl);
    void PageMove(int nRows);

    // Selects a whole row ("TEXTL"), column ("FORMHEAD") or the body
    // ("FORMHEADL"); false for any other region.
    bool SelectRowColumnAll(int nRow, int nCol, const QString& strRegion);

    bool CanSendCalculator();
    QString CalculatorPreset();
    // False, changing nothing, when the cell cannot take the result.
    bool ApplyCalculatorResult(const CFormUndoItem& before, const QString& strResult);

    // Command states.
    bool CanCopy() const { return !SelectionEmpty() && SelectionInOneRegion(); }
    bool CanCut() const { return m_bEditable && CanCopy(); }
    bool CanDelete() const { return m_bEditable && SelectionInOneRegion(); }
    bool CanUndo() const { return m_bEditable && !m_undoList.isEmpty(); }
    bool CanRedo() const { return m_bEditable && !m_redoList.isEmpty(); }

    QString CellText(int nRow, int nCol, const QString& strRegion) const;
    QString CurrentText() const { return CellText(m_cur.nRow, m_cur.nCol, m_cur.strRegion); }
    CFormUndoItem CurrentRecord() const;
    // Current cell and anchor inside the layout, carets on character
    // boundaries; always true in a release build.
    bool checkInvariants() const;

private:
    bool extending() const { return m_bShiftHeld || m_bButtonHeld || m_bExtendSelection; }
    bool cellExists(int nRow, int nCol, const QString& strRegion) const;
    bool insertAtCaret(const QString& strText, bool bNumberPoint);
    void removeBytes(int nFrom, int nTo);
    void deleteBlockCells();
    void deleteWholeRows();
    void writeCell(int nRow, int nCol, const QString& strValue);
    void pasteBlock(const QString& strText, int nRows, int nCols);
    void pasteRows(const QString& strText, int nRows, int nCols);
    void bulkWritten();
    // An edit that keeps no undo record: no undo leads back to the save.
    void markUnrecorded();
    // Records were dropped other than by undo or redo.
    void recordsDropped();
    int nextNoteLine(const QString& strRegion, int nLine, int nStep) const;
    void moveToLine(int nLine, const QString& strRegion);

    // One operation: the host's bracket round the outermost.
    class Operation
    {
    public:
        explicit Operation(FormEditModel& model);
        ~Operation();
        Operation(const Operation&) = delete;
        Operation& operator=(const Operation&) = delete;

    private:
        FormEditModel& m_model;
    };
    // A write of the operation that files no undo record of its cells.
    void markPlainWrite() { m_bPlainWrites = true; }

    FormCellPos m_cur;
    FormCellPos m_anchor;
    FormCellPos m_edit; // the cell whose text m_strEditText was on entering
    QString m_strEditText;
    QList<CFormUndoItem> m_undoList; // stacks: the last is the top
    QList<CFormUndoItem> m_redoList;
    qsizetype m_nCleanDepth = 0; // undo records standing at the save; -1 when none leads back
    qsizetype m_nEnterDepth = 0; // undo records standing when the edited cell was entered
    bool m_bEditable = false;
    bool m_bModified = false;
    bool m_bExtendSelection = false; // a row, column or select-all click
    bool m_bShiftHeld = false;       // set by the view from each event
    bool m_bButtonHeld = false;      // left button held over cells
    FormLayout& m_layout;
    FormCellHost& m_host;
    int m_nOperations = 0;       // under way, nested
    bool m_bPlainWrites = false; // the operation under way wrote cells without undo records
    bool m_bRecording = false;
};
