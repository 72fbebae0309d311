#pragma once

#include <QByteArray>

class CQkbbData;

// Record types of the report's undo and redo lists; the payload describes
// the state to put back.
enum BbUndoType : int
{
    UNDO_CELL_TEXT = 0,     // the cell's whole string
    UNDO_TYPING = 1,        // as 0; open while typing goes on in the cell
    UNDO_BLOCK_TEXT = 2,    // block text at the cell, 0x03 for a cell left alone
    UNDO_SIZES = 3,         // "0 col width\n", "1 row height\n", 0.1 mm
    UNDO_ALIGNMENT = 4,     // "k cell a b\n": 0 alignment, 1 span-from, 2 span-to
    UNDO_LINES = 5,         // "0 point a b\n" style, "1 point a b\n" colour, "2 cell back 0\n"
    UNDO_NUMBER_FORMAT = 6, // "col row least most\n"
    UNDO_STRUCTURE = 10,    // "col row colCount rowCount " plus a content snapshot
    UNDO_CALCULATION = 102, // as 2
    UNDO_AUDIT = 103,       // as 2
};

// One entry of the undo or redo list.
struct BbUndoRecord
{
    int nCaretPos = 0; // GBK byte of the cell's visible text
    int nCol = 0;
    int nRow = 0;
    int nEditMode = 0; // the edit layer when recorded
    int nType = UNDO_CELL_TEXT;
    QByteArray strData; // GBK

    // The payload of the layout a report had (before) where it differs from
    // what it has now: of the column widths and row heights (UNDO_SIZES); of
    // the alignment, span-from and span-to pairs (UNDO_ALIGNMENT); of the
    // line styles, line colours and backgrounds (UNDO_LINES). Each sets the
    // type and is false when nothing differs.
    bool TakeSizes(const CQkbbData& before, const CQkbbData& now);
    bool TakeAlignment(const CQkbbData& before, const CQkbbData& now);
    bool TakeLines(const CQkbbData& before, const CQkbbData& now);
};
