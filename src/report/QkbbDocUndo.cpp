/*
 * Files undo records and plays them back. An edit pushes a record of the earlier state; UndoRedo
 * pops one, lets its kind put that state back and turn the record into its reverse, then pushes
 * that onto the opposite list.
 */
#include "report/QkbbDoc.h"

#include "report/QkbbDocUndoKind.h"

void CQkbbDoc::PushUndo(BbUndoRecord record, bool bTakeCell, bool bToUndo, bool bClearRedo)
{
    // Only a new edit ends what could be redone; UndoRedo passes false, so redoing one step keeps
    // the rest.
    if (bToUndo && bClearRedo)
        m_undo.ClearRedo();
    if (bTakeCell) {
        record.nCaretPos = m_data.nCaretPos;
        record.nCol = m_data.nCurCol;
        record.nRow = m_data.nCurRow;
    }
    record.nEditMode = nEditMode;
    m_undo.Push(record, bToUndo);
    const CQkbbUndoKind* pKind = CQkbbUndoKind::Of(record.nType);
    // An edit adds 1 and undoing it takes 1 off, so the counters return to where they were.
    if (pKind && !bReadOnly)
        pKind->count(arrChangeCount, record.nEditMode, m_place.bIsChild != 0, bToUndo ? 1 : -1);
}

bool CQkbbDoc::PushBlockUndo(const CQkbbData& before, int nType)
{
    QRect rcChanged;
    BbUndoRecord record;
    record.strData = m_data.DiffRange(before, rcChanged);
    if (record.strData.isEmpty())
        return false;
    record.nType = nType;
    // The record is placed at the changed block's top left cell, where applyRangeText writes the
    // text back, not at the current cell.
    record.nCol = rcChanged.left();
    record.nRow = rcChanged.top();
    PushUndo(record, false, true, true);
    return true;
}

void CQkbbDoc::CommitTyping()
{
    m_undo.CloseTyping();
}

bool CQkbbDoc::CanUndo() const
{
    return m_data.nRowNum > 0 && m_data.nColNum > 0 && !m_undo.UndoRecords().isEmpty() && !bReadOnly;
}

bool CQkbbDoc::CanRedo() const
{
    return !m_undo.RedoRecords().isEmpty() && !bReadOnly;
}

bool CQkbbDoc::UndoRedo(bool bUndo)
{
    const Edit edit(*this, {CQkbbChange::Layout, {}});
    BbUndoRecord record;
    if (!m_undo.Pop(record, bUndo))
        return false;
    // Set before the push below, which stamps nEditMode on the reverse and counts by it.
    nEditMode = record.nEditMode;
    const CQkbbUndoKind* pKind = CQkbbUndoKind::Of(record.nType);
    if (!pKind || !pKind->apply(record, {m_data, m_undo, m_children, bUndo}))
        return false;
    PushUndo(record, pKind->bTakesCell, !bUndo, false);
    return true;
}
