/*
 * Files undo and redo records in two lists and structure snapshots in two more beside them, with
 * the newest at the end. Records and snapshots are pushed and popped by separate calls, so a
 * caller must pair them for each structure record.
 */
#include "report/QkbbUndoStack.h"

namespace {
template <typename T> bool TakeNewest(QList<T>& list, T& item)
{
    if (list.isEmpty())
        return false;
    item = list.takeLast();
    return true;
}
} // namespace

void CQkbbUndoStack::Push(const BbUndoRecord& record, bool bToUndo)
{
    if (!bToUndo) {
        m_redo.append(record);
        return;
    }
    if (m_undo.size() >= kMaxUndo) {
        // The oldest snapshot belongs to the oldest structure record; left behind, it would
        // outlive its record.
        if (m_undo.first().nType == UNDO_STRUCTURE && !m_undoSnapshots.isEmpty())
            m_undoSnapshots.removeFirst();
        m_undo.removeFirst();
    }
    m_undo.append(record);
}

bool CQkbbUndoStack::Pop(BbUndoRecord& record, bool bFromUndo)
{
    return TakeNewest(bFromUndo ? m_undo : m_redo, record);
}

void CQkbbUndoStack::ClearRedo()
{
    m_redo.clear();
    m_redoSnapshots.clear();
}

void CQkbbUndoStack::Clear()
{
    ClearRedo();
    m_undo.clear();
    m_undoSnapshots.clear();
}

void CQkbbUndoStack::PushSnapshot(const CQkbbData& data, bool bToUndo)
{
    (bToUndo ? m_undoSnapshots : m_redoSnapshots).append(data);
}

bool CQkbbUndoStack::PopSnapshot(CQkbbData& data, bool bFromUndo)
{
    return TakeNewest(bFromUndo ? m_undoSnapshots : m_redoSnapshots, data);
}

void CQkbbUndoStack::CloseTyping()
{
    // The record keeps its place and content; only the type changes, so it no longer counts as
    // open typing.
    if (!m_undo.isEmpty() && m_undo.last().nType == UNDO_TYPING)
        m_undo.last().nType = UNDO_CELL_TEXT;
}

void CQkbbUndoStack::ForEachRecord(const std::function<void(BbUndoRecord&)>& visit)
{
    for (QList<BbUndoRecord>* pList : {&m_undo, &m_redo})
        for (BbUndoRecord& record : *pList)
            visit(record);
}
