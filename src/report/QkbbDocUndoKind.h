#pragma once

#include "report/BbUndoRecord.h"

#include <array>

class CQkbbChildren;
class CQkbbData;
struct BbPair;
class CQkbbUndoStack;

// What undoing or redoing one record works on: the report document's
// content, its undo lists (for the snapshots of structure records) and its
// row and column changes pending for the child tables.
struct CQkbbUndoScope
{
    CQkbbData& data;
    CQkbbUndoStack& stack;
    CQkbbChildren& children;
    bool bUndo; // the record came from the undo list, else from the redo list
};

// One kind of undo record as the report document files it, in a table by
// BbUndoType: how a record of the kind puts its state back, and how filing
// one moves the ten change counters behind "modified".
struct CQkbbUndoKind
{
    using Counts = std::array<int, 10>;

    int nType;
    // Puts record's state back into the scope's report and turns record into
    // the record that takes it back again; false when nothing was put back.
    bool (*apply)(BbUndoRecord& record, const CQkbbUndoScope& scope);
    // The reverse takes the current cell and caret as apply left them.
    bool bTakesCell;
    // counts moved by nStep (1 filed into the undo list, -1 into the redo
    // list) for a record of edit layer nMode, in a child table or not.
    void (*count)(Counts& counts, int nMode, bool bChild, int nStep);

    // The kind of records of nType; null for a type the report does not file.
    static const CQkbbUndoKind* Of(int nType);
};

// Cell (nCol, nRow) of d takes pair as its number format, the array
// grown to it; the UNDO_NUMBER_FORMAT value that puts the old pair back goes
// into reverse, nothing when the cell held pair already.
void SwapNumberFormat(CQkbbData& d, int nCol, int nRow, const BbPair& pair, QList<BbLayoutValue>& reverse);
