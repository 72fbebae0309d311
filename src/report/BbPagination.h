#pragma once

#include "report/QkbbData.h"

#include <QList>

// A report cut into printed pages. The body (every cell outside the fixed
// title area, rectStatic) is sliced into column and row slices that fit the
// paper at a print scale; every page shows one column slice of one row slice
// framed by the fixed rows and columns. Blocks are (first column, first row,
// end column, end row), the ends exclusive; lengths in 0.1 mm at 100 percent.
//
// A forced break value v ends the page after column (row) v, the index the
// page-setup dialog checks against the fixed area. In the row-by-row mode
// (bPrintByRow) every body row carries its own fixed rows and forced row
// breaks are ignored; the column-by-column mode likewise. Hidden columns and
// rows (size 0) take no room and never make a page of their own.
class CBbPagination
{
public:
    CBbPagination(const CQkbbContent& data, bool bPrintByRow, bool bPrintByCol);

    // Widths of the block's columns and heights of its rows, summed.
    BbPair GetBlockSize(const BbRect& block) const;
    // False when the body is empty.
    bool GetBodyBlock(BbRect& block) const;
    // The width and length left for body cells on one page at nScale
    // percent; false when the body is empty or either is not positive.
    bool GetBodyArea(int nScale, BbPair& area) const;
    // Pages across and down; (0, 0) without a body or an area.
    BbPair CountPages(int nScale) const;
    // The body cells of page (nPageCol, nPageRow), 0-based; (0, 0, 0, 0)
    // without a body or an area.
    BbRect GetPageBlock(int nPageCol, int nPageRow, int nScale) const;
    bool IsColBreak(int nCol) const { return m_data.arrColBreaks.contains(nCol); }
    bool IsRowBreak(int nRow) const { return m_data.arrRowBreaks.contains(nRow); }

    // The page column and row of page nPage (from 1) in rectPages (first
    // page column, first page row, last page column, last page row): taken
    // down first when bDownFirst (bit 0 of bIsRowFirst, 先栏后行), else
    // across first.
    static BbPair PagePosition(int nPage, const BbRect& rectPages, bool bDownFirst);

private:
    // The slices (first, end) of the body columns or rows at nScale.
    QList<BbPair> Slices(bool bCols, int nScale) const;

    const CQkbbContent& m_data;
    bool m_bPrintByRow;
    bool m_bPrintByCol;
};
