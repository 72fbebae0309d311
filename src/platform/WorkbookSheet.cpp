/*
 * Collects a sheet's contents in memory: cells by row and column, merged ranges, column widths and
 * row heights. Content and format setters both reach a cell through cell() and change separate
 * members, so they can come in either order. Rows and columns count from 0.
 */
#include "platform/WorkbookSheet.h"

WorkbookSheet::Cell& WorkbookSheet::cell(int nRow, int nCol)
{
    Q_ASSERT(nRow >= 0 && nCol >= 0);
    // A missing cell is created here, so even asking for its format adds it to the sheet.
    return m_cells[{nRow, nCol}];
}

void WorkbookSheet::setText(int nRow, int nCol, const QString& strText)
{
    Cell& c = cell(nRow, nCol);
    // dNumber may still hold an earlier number; kind tells which member counts.
    c.kind = Kind::Text;
    c.strText = strText;
}

void WorkbookSheet::setNumber(int nRow, int nCol, double dValue)
{
    Cell& c = cell(nRow, nCol);
    c.kind = Kind::Number;
    c.strText.clear();
    c.dNumber = dValue;
}

void WorkbookSheet::setFormula(int nRow, int nCol, const QString& strFormula)
{
    Cell& c = cell(nRow, nCol);
    c.kind = Kind::Formula;
    c.strText = strFormula;
}

CellFormat& WorkbookSheet::format(int nRow, int nCol)
{
    return cell(nRow, nCol).format;
}

void WorkbookSheet::setFormat(int nRow, int nCol, const CellFormat& format)
{
    cell(nRow, nCol).format = format;
}

void WorkbookSheet::formatRange(const Range& range, const std::function<void(CellFormat&)>& change)
{
    for (int r = range.nRow1; r <= range.nRow2; ++r)
        for (int c = range.nCol1; c <= range.nCol2; ++c)
            change(format(r, c));
}

void WorkbookSheet::frameRange(const Range& range, CellLine outer, CellLine inner)
{
    for (int r = range.nRow1; r <= range.nRow2; ++r) {
        for (int c = range.nCol1; c <= range.nCol2; ++c) {
            // All four sides are overwritten, even with None. Over columns 1 to 3, column 2 gets
            // inner left and right; a single cell gets outer all round.
            CellFormat& f = format(r, c);
            f.left = c == range.nCol1 ? outer : inner;
            f.right = c == range.nCol2 ? outer : inner;
            f.top = r == range.nRow1 ? outer : inner;
            f.bottom = r == range.nRow2 ? outer : inner;
        }
    }
}

void WorkbookSheet::merge(const Range& range)
{
    Q_ASSERT(range.nRow1 <= range.nRow2 && range.nCol1 <= range.nCol2);
    if (range.nRow1 == range.nRow2 && range.nCol1 == range.nCol2)
        return;
    // Excel repairs a workbook whose merges overlap, dropping them all.
    for (int r = range.nRow1; r <= range.nRow2; ++r)
        for (int c = range.nCol1; c <= range.nCol2; ++c)
            if (m_merged.contains({r, c}))
                return;
    // Marking starts only after the whole range proved free, so a refused range marks nothing.
    // Once rows 0-1 by columns 0-1 are merged, a later range holding {1, 1} is ignored whole,
    // without an error.
    for (int r = range.nRow1; r <= range.nRow2; ++r)
        for (int c = range.nCol1; c <= range.nCol2; ++c)
            m_merged.insert({r, c});
    m_merges.push_back(range);
}

void WorkbookSheet::setColumnWidth(int nCol, double dChars)
{
    m_columnWidths[nCol] = dChars;
}

void WorkbookSheet::setRowHeight(int nRow, double dPoints)
{
    m_rowHeights[nRow] = dPoints;
}
