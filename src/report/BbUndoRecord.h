#pragma once

#include <QByteArray>
#include <QList>

class CQkbbData;

// Record types of the report's undo and redo lists; the payload describes
// the state to put back.
enum BbUndoType : int
{
    UNDO_CELL_TEXT = 0,     // the cell's whole string
    UNDO_TYPING = 1,        // as 0; open while typing goes on in the cell
    UNDO_BLOCK_TEXT = 2,    // block text at the cell (CQkbbData::CopyRangeText)
    UNDO_SIZES = 3,         // layout values, below
    UNDO_ALIGNMENT = 4,     // layout values
    UNDO_LINES = 5,         // layout values
    UNDO_NUMBER_FORMAT = 6, // layout values
    UNDO_STRUCTURE = 10,    // one layout value plus a content snapshot
    UNDO_CALCULATION = 102, // as 2
    UNDO_AUDIT = 103,       // as 2
};

// One value a layout record puts back: array nKind at unit nAt takes (a, b).
//   UNDO_SIZES          nKind 0 column width, 1 row height; a in 0.1 mm
//   UNDO_ALIGNMENT      nKind 0 alignment, 1 span-from, 2 span-to of cell nAt
//   UNDO_LINES          nKind 0 line style, 1 line colour of grid point nAt;
//                       2 background colour a of cell nAt
//   UNDO_NUMBER_FORMAT  nKind the column, nAt the row; a, b least and most decimals
//   UNDO_STRUCTURE      the change: nKind its column, nAt its row, a and b the
//                       columns and rows inserted (negative: deleted)
struct BbLayoutValue
{
    int nKind = 0;
    int nAt = 0;
    int a = 0;
    int b = 0;

    friend bool operator==(const BbLayoutValue&, const BbLayoutValue&) = default;
};

// One entry of the undo or redo list.
struct BbUndoRecord
{
    int nCaretPos = 0; // GBK byte of the cell's visible text
    int nCol = 0;
    int nRow = 0;
    int nEditMode = 0; // the edit layer when recorded
    int nType = UNDO_CELL_TEXT;
    QByteArray strData;          // GBK: the texts of the cell and block records
    QList<BbLayoutValue> layout; // the layout and structure records

    // The layout a report had (before) where it differs from what it has
    // now: of the column widths and row heights (UNDO_SIZES); of the
    // alignment, span-from and span-to pairs (UNDO_ALIGNMENT); of the line
    // styles, line colours and backgrounds (UNDO_LINES). Each sets the type
    // and is false when nothing differs.
    bool TakeSizes(const CQkbbData& before, const CQkbbData& now);
    bool TakeAlignment(const CQkbbData& before, const CQkbbData& now);
    bool TakeLines(const CQkbbData& before, const CQkbbData& now);
};
