/*
 * Edits the text of the current cell: typing, the delete keys, cutting selected text and setting
 * the formula. The edits at the caret take one layer out of the cell's string, change it and put
 * it back, the layer chosen by nEditMode. Undo records hold the whole cell string from before the
 * edit, so restoring one brings back every layer. Typing files its record before it writes and
 * later keys share it, while a deletion files one afterwards, and only when the stored string
 * changed.
 */
#include "report/QkbbDoc.h"

#include "report/CellLayers.h"
#include "report/RichText.h"
#include "report/ReportSelection.h"
#include "report/ReportText.h"
#include "report/RichTextEdit.h"

#include <QStringEncoder>

namespace {
// The GBK form of text; false when a character has none (a lossy
// conversion would store it as "?").
bool StrictGbk(const QString& text, QByteArray& gbk)
{
    QStringEncoder encoder("GBK", QStringEncoder::Flag::Stateless);
    gbk = encoder.encode(text);
    // A replacement character already in the text marks a character lost earlier, so it is refused
    // even if the encoder reports no error.
    return !encoder.hasError() && !text.contains(QChar::ReplacementCharacter);
}

// Only printable characters are typed: no control character of any range.
QString Typeable(const QString& text)
{
    QString kept;
    // The loop sees one UTF-16 unit at a time, and half of a surrogate pair is not printable by
    // itself; without the second test such characters would vanish silently.
    for (const QChar c : text)
        if (c.isPrint() || c.isSurrogate())
            kept += c;
    return kept;
}

// The record of an edit at the caret: the current cell's string before it,
// with the caret it had.
BbUndoRecord cellEditRecord(const CQkbbData& d, const QByteArray& before, int nCaretBefore)
{
    BbUndoRecord record;
    record.nCaretPos = nCaretBefore;
    record.nCol = d.nCurCol;
    record.nRow = d.nCurRow;
    record.strData = before;
    return record;
}
} // namespace

void CQkbbDoc::OpenTypingRecord()
{
    const CQkbbData& d = m_data;
    const QList<BbUndoRecord>& undo = m_undo.UndoRecords();
    // Only the newest record can be continued, and only for the same cell and edit layer. Typing
    // "abc" in one cell thus files a single record, holding the text from before the "a".
    const BbUndoRecord* pLast = undo.isEmpty() ? nullptr : &undo.last();
    // After an undo the typing is a new change: a record of its own, which
    // ends what could be redone.
    if (pLast && pLast->nType == UNDO_TYPING && pLast->nCol == d.nCurCol && pLast->nRow == d.nCurRow &&
        pLast->nEditMode == nEditMode && m_undo.RedoRecords().isEmpty())
        return;
    BbUndoRecord record;
    record.nType = UNDO_TYPING;
    // Must be read before the caller writes the new text. Cells are stored row by row: column 2 of
    // row 3 in a grid of 10 columns is 2 + 3 * 10 = 32.
    record.strData = d.arrCellText.value(d.nCurCol + d.nCurRow * d.nColNum);
    PushUndo(record, true, true, true);
}

void CQkbbDoc::ReplaceCurrentText(const QByteArray& text)
{
    const Edit edit(
        *this, {CQkbbChange::Cells, BbRect{m_data.nCurCol, m_data.nCurRow, m_data.nCurCol, m_data.nCurRow}});
    BbUndoRecord record;
    record.nType = UNDO_TYPING;
    record.strData = m_data.arrCellText.value(m_data.nCurCol + m_data.nCurRow * m_data.nColNum);
    // Files a record on every call, where typed keys go through OpenTypingRecord to share one.
    PushUndo(record, true, true, true);
    CellLayers::SetCellLayerText(m_data, m_data.nCurCol, m_data.nCurRow, text, nEditMode);
}

// With every row (column) hidden the current cell stays on one: what went
// into it would be stored unseen.
bool CQkbbDoc::CurrentCellHidden() const
{
    return m_data.arrRowHeight.value(m_data.nCurRow) == 0 || m_data.arrColWidth.value(m_data.nCurCol) == 0;
}

bool CQkbbDoc::TypeText(const QString& text)
{
    const Edit edit(
        *this, {CQkbbChange::Cells, BbRect{m_data.nCurCol, m_data.nCurRow, m_data.nCurCol, m_data.nCurRow}});
    CQkbbData& d = m_data;
    const QString typed = Typeable(text);
    // Nothing to type counts as handled, so it gives true; false is kept for text refused because
    // the cell is hidden or GBK lacks a character.
    if (d.nRowNum <= 0 || d.nColNum <= 0 || bReadOnly || typed.isEmpty())
        return true;
    if (CurrentCellHidden())
        return false;
    QByteArray insert;
    if (!StrictGbk(typed, insert))
        return false;
    // Comes after the GBK check, so refused text leaves the selection in place. The deletion sets
    // SEL_NONE, which lets the insertion below go ahead, and files its own record ahead of the
    // typing one.
    if (d.nSelMode == SEL_TEXT)
        DeleteSelectedText();
    const int nMode = d.nSelMode;
    // A key ends the Ctrl ranges with the selection: a later Ctrl+click must
    // not bring them back.
    d.arrRanges.clear();
    CReportSelection::Collapse(d);
    // With cells selected the key only ends the selection and its text is dropped. The mode was
    // read before Collapse for this test.
    if (nMode == SEL_CELLS)
        return true;
    OpenTypingRecord();
    QByteArray layer = CellLayers::GetCellLayerText(m_data, d.nCurCol, d.nCurRow, nEditMode);
    RichText::InsertAtCaret(layer, insert, d.nCaretPos);
    CellLayers::SetCellLayerText(m_data, d.nCurCol, d.nCurRow, layer, nEditMode);
    d.nSelStart = d.nSelEnd = d.nCaretPos;
    return true;
}

bool CQkbbDoc::DeleteAtCaretKey(bool bForward)
{
    const Edit edit(
        *this, {CQkbbChange::Cells, BbRect{m_data.nCurCol, m_data.nCurRow, m_data.nCurCol, m_data.nCurRow}});
    CQkbbData& d = m_data;
    if (bReadOnly || d.nRowNum <= 0 || d.nColNum <= 0 || CurrentCellHidden())
        return false;
    // Any selection is deleted as a whole, whichever of the two keys was pressed.
    if (d.nSelMode != SEL_NONE)
        return DeleteSelection();
    const int nCell = d.nCurCol + d.nCurRow * d.nColNum;
    const QByteArray before = d.arrCellText.value(nCell);
    const int nCaretBefore = d.nCaretPos;
    QByteArray layer = CellLayers::GetCellLayerText(m_data, d.nCurCol, d.nCurRow, nEditMode);
    RichText::DeleteAtCaret(layer, d.nCaretPos, bForward ? 1 : -1);
    CellLayers::SetCellLayerText(m_data, d.nCurCol, d.nCurRow, layer, nEditMode);
    // The caret had nothing to delete on that side, so no record is filed.
    if (d.arrCellText.value(nCell) == before)
        return false;
    // The caret has moved by now, so the record carries the position saved earlier and PushUndo is
    // told not to take the current one.
    PushUndo(cellEditRecord(d, before, nCaretBefore), false, true, true);
    d.nSelStart = d.nSelEnd = d.nCaretPos;
    return true;
}

bool CQkbbDoc::DeleteSelectedText()
{
    const Edit edit(
        *this, {CQkbbChange::Cells, BbRect{m_data.nCurCol, m_data.nCurRow, m_data.nCurCol, m_data.nCurRow}});
    CQkbbData& d = m_data;
    if (bReadOnly || d.nSelMode != SEL_TEXT || CurrentCellHidden())
        return false;
    const int nCell = d.nCurCol + d.nCurRow * d.nColNum;
    const QByteArray before = d.arrCellText.value(nCell);
    QByteArray layer = CellLayers::GetCellLayerText(m_data, d.nCurCol, d.nCurRow, nEditMode);
    RichText::CutRange(layer, d.nSelStart, d.nSelEnd);
    const int nCaretBefore = d.nCaretPos;
    // The selection may run backwards: from 6 to 2 the caret lands on 2, where the cut text began.
    d.nCaretPos = qMin(d.nSelStart, d.nSelEnd);
    d.nSelMode = SEL_NONE;
    d.nSelStart = d.nSelEnd = d.nCaretPos;
    CellLayers::SetCellLayerText(m_data, d.nCurCol, d.nCurRow, layer, nEditMode);
    if (d.arrCellText.value(nCell) == before)
        return false;
    PushUndo(cellEditRecord(d, before, nCaretBefore), false, true, true);
    return true;
}

void CQkbbDoc::SetCurrentFormula(const QString& strFormula)
{
    const Edit edit(
        *this, {CQkbbChange::Cells, BbRect{m_data.nCurCol, m_data.nCurRow, m_data.nCurCol, m_data.nCurRow}});
    const int nCell = m_data.nCurCol + m_data.nCurRow * m_data.nColNum;
    // The cell must already exist in arrCellText, because the write below goes to its element
    // directly.
    Q_ASSERT(nCell >= 0 && nCell < m_data.arrCellText.size());
    OpenTypingRecord();
    // Goes to the formula layer whatever nEditMode is.
    CellLayers::SetLayerPart(m_data.arrCellText[nCell], TextToCellBytes(strFormula), EDIT_MODE_FETCH_FORMULA);
}
