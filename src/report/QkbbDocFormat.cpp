// The fonts and number formats of the report document's selection.
#include "report/QkbbDoc.h"

#include "report/CellLayers.h"
#include "report/QkbbDocUndoKind.h"
#include "report/ReportSelection.h"
#include "report/RichTextFont.h"

namespace {
// The record of what a font change overwrites: the current cell's string,
// or a block over every range of cells (taking no current cell).
BbUndoRecord fontUndoRecord(const CQkbbData& d, bool& bTakeCell)
{
    BbUndoRecord record;
    // A cell selection may span many cells, so its record holds the block instead of the current
    // cell.
    bTakeCell = d.nSelMode != SEL_CELLS;
    if (bTakeCell) {
        record.nType = UNDO_CELL_TEXT;
        // value() gives an empty string when the cell lies beyond a short list.
        record.strData = d.arrCellText.value(d.nCurCol + d.nCurRow * d.nColNum);
        return record;
    }
    const QList<BbRect> ranges = CReportSelection(d, 0).Ranges(false);
    // The box starts from one of the ranges, so the list must not be empty. It also takes in the
    // unselected cells lying between ranges.
    BbRect box = ranges.last();
    for (const BbRect& r : ranges)
        box = CReportSelection::BoundingBox(box, r);
    record.nType = UNDO_BLOCK_TEXT;
    record.nCol = box.left;
    record.nRow = box.top;
    // Rows are written top to bottom, with a tab after each cell but the last of the row, which
    // gets a newline. A box two columns wide and two rows high gives "a\tb\nc\td\n" in outline.
    for (int r = box.top; r <= box.bottom; ++r)
        for (int c = box.left; c <= box.right; ++c)
            record.strData += CQkbbData::BlockPiece(d.arrCellText.value(c + r * d.nColNum)) +
                              (c == box.right ? '\n' : '\t');
    return record;
}

// Gives every selected cell (or the current cell) the pair; returns the
// values that put the cells changed back, empty when none.
QList<BbLayoutValue> setNumberFormats(CQkbbData& d, const BbPair& pair)
{
    QList<BbLayoutValue> reverse;
    if (d.nRowNum <= 0 || d.nColNum <= 0)
        return reverse;
    for (const BbRect& range : CReportSelection(d, 0).Ranges(true)) {
        // The range is cut to the grid first, since the loops below use its corners as cell
        // positions.
        const BbRect r = CReportSelection::InGrid(range, d.nColNum, d.nRowNum);
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x)
                SwapNumberFormat(d, x, y, pair, reverse);
    }
    return reverse;
}
} // namespace

// Returns true when whole cells were changed and false when only text of the current cell was;
// false is no failure.
bool CQkbbDoc::ApplyFontToSelection(const BbFontState& font, const QByteArray& strCodes)
{
    // The box is worked out before anything changes, and the Edit announces it on either return.
    const Edit edit(*this, {CQkbbChange::Cells, CReportSelection(m_data, nEditMode).Box()});
    CQkbbData& d = m_data;
    bool bTakeCell = false;
    const BbUndoRecord record = fontUndoRecord(d, bTakeCell);
    // The record holds the old texts, so it is built and pushed before any cell is written.
    PushUndo(record, bTakeCell, true, true);
    if (d.nSelMode != SEL_CELLS) {
        const QByteArray text = CellLayers::GetCellLayerText(d, d.nCurCol, d.nCurRow, nEditMode);
        CellLayers::SetCellLayerText(
            d, d.nCurCol, d.nCurRow,
            RichText::ApplyCodesToRange(text, d.nSelStart, d.nSelEnd, font, strCodes), nEditMode);
        return false;
    }
    for (const BbRect& r : CReportSelection(d, nEditMode).Ranges(false))
        for (int nRow = r.top; nRow <= r.bottom; ++nRow)
            for (int nCol = r.left; nCol <= r.right; ++nCol) {
                const QByteArray text = CellLayers::GetCellLayerText(d, nCol, nRow, nEditMode);
                // The size counts code bytes too, so it is never below the number of visible bytes
                // and the range reaches the end of the text.
                CellLayers::SetCellLayerText(
                    d, nCol, nRow, RichText::ApplyCodesToRange(text, 0, int(text.size()), font, strCodes),
                    nEditMode);
            }
    return true;
}

bool CQkbbDoc::ApplyNumFormat(int nFirst, int nSecond)
{
    const Edit edit(*this, {CQkbbChange::Cells, CReportSelection(m_data, nEditMode).Box()});
    BbUndoRecord record;
    record.nType = UNDO_NUMBER_FORMAT;
    record.layout = setNumberFormats(m_data, BbPair{nFirst, nSecond});
    // No cell took a new format, so no undo step is pushed.
    if (record.layout.isEmpty())
        return false;
    // Unlike the font change, this pushes after the cells are written, because the values to
    // restore are collected during the swap.
    PushUndo(record, true, true, true);
    return true;
}
