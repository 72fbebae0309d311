#pragma once

#include "forms/FormLayout.h"

#include <QString>

#include <algorithm>
#include <climits>

// What an operation of a form document changed, as CQkDoc::changed
// announces it to every view of the document: a view repaints on any change;
// the kind tells it whether its row count and edit state still hold.
struct FormChange
{
    enum Kind
    {
        Cells, // the texts of the cells in the box; the rows stand
        Rows,  // body rows added, removed or moved
        Whole, // the rows read again
    };

    Kind kind = Whole;
    // Cells: rows (lines for notes) and columns (items), inclusive; an
    // empty region stands for every region.
    QString strRegion = FormRegion::Text;
    int nFirstRow = 0;
    int nLastRow = 0;
    int nFirstCol = 0;
    int nLastCol = 0;
    // The view whose own edit it was; null for the document's own operations.
    const void* pSource = nullptr;

    static FormChange Cell(int nRow, int nCol, const QString& strRegion)
    {
        return {Cells, FormRegion::IsFoot(strRegion) ? FormRegion::Foot : strRegion, nRow, nRow, nCol, nCol};
    }
    // Columns nFirstCol to nLastCol of body rows nFirstRow to nLastRow.
    static FormChange BodyCells(int nFirstRow, int nLastRow, int nFirstCol, int nLastCol)
    {
        return {Cells, FormRegion::Text, nFirstRow, nLastRow, nFirstCol, nLastCol};
    }
    static FormChange RowsChanged() { return {Rows}; }
    static FormChange Reloaded() { return {Whole}; }

    bool Covers(int nRow, int nCol, const QString& strCellRegion) const
    {
        if (kind != Cells)
            return true;
        const QString strIn = FormRegion::IsFoot(strCellRegion) ? FormRegion::Foot : strCellRegion;
        return (strRegion.isEmpty() || strIn == strRegion) && nRow >= nFirstRow && nRow <= nLastRow &&
               nCol >= nFirstCol && nCol <= nLastCol;
    }

    // One change that covers both: the box round both boxes of cells (every
    // cell when they lie in two regions), else the larger kind.
    static FormChange Merged(const FormChange& a, const FormChange& b)
    {
        if (a.kind != Cells || b.kind != Cells)
            return a.kind >= b.kind ? a : b;
        if (a.strRegion != b.strRegion)
            return {Cells, QString(), 0, INT_MAX, 0, INT_MAX, a.pSource};
        return {Cells,
                a.strRegion,
                std::min(a.nFirstRow, b.nFirstRow),
                std::max(a.nLastRow, b.nLastRow),
                std::min(a.nFirstCol, b.nFirstCol),
                std::max(a.nLastCol, b.nLastCol),
                a.pSource};
    }
};
