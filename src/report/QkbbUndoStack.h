#pragma once

#include "report/BbUndoRecord.h"
#include "report/QkbbData.h"

#include <QList>

#include <functional>

// The undo and redo records of a report, each list oldest first, the undo
// list keeping the kMaxUndo newest. A structure record (UNDO_STRUCTURE)
// has the report as it was before it in a list of snapshots of its own,
// which a structure record dropped from the undo list takes with it.
class CQkbbUndoStack
{
public:
    static constexpr int kMaxUndo = 20;

    // Files record as the newest undo or redo record.
    void Push(const BbUndoRecord& record, bool bToUndo);
    // Takes the newest record of one list; false when it is empty.
    bool Pop(BbUndoRecord& record, bool bFromUndo);
    // The redo records and their snapshots go (a new edit).
    void ClearRedo();
    // Every record and snapshot goes.
    void Clear();
    // The snapshot of the structure record filed next in one list.
    void PushSnapshot(const CQkbbData& data, bool bToUndo);
    // Takes the newest snapshot of one list; false when it is empty.
    bool PopSnapshot(CQkbbData& data, bool bFromUndo);
    // An open typing record is closed, so that further typing files a new one.
    void CloseTyping();

    // Lets visit change every record of both lists.
    void ForEachRecord(const std::function<void(BbUndoRecord&)>& visit);

    const QList<BbUndoRecord>& UndoRecords() const { return m_undo; }
    const QList<BbUndoRecord>& RedoRecords() const { return m_redo; }
    qsizetype SnapshotCount(bool bUndo) const { return (bUndo ? m_undoSnapshots : m_redoSnapshots).size(); }

private:
    QList<BbUndoRecord> m_undo;
    QList<BbUndoRecord> m_redo;
    QList<CQkbbData> m_undoSnapshots; // one per structure record of m_undo
    QList<CQkbbData> m_redoSnapshots;
};
