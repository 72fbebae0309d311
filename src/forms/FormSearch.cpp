/*
 * Searches and replaces text in the body cells of a form, reading and writing them through the
 * host. RangeOf picks the cells to work on, FindNext walks them in a circle from the current cell,
 * and ReplaceAll passes over them once. Both test cells with Matches, so they agree on what counts
 * as found.
 */
#include "forms/FormSearch.h"

#include "common/QkInputType.h"
#include "common/QkString.h"
#include "forms/FormCellHost.h"
#include "forms/FormEditModel.h"

namespace {
QString cellText(FormCellHost& host, int nRow, int nCol)
{
    QString strText, strType;
    int n1 = 0, n2 = 0;
    host.GetCell(nRow, nCol, FormRegion::Text, strText, strType, n1, n2, false);
    return strText;
}

bool inBody(const FormLayout& layout, int nRow, int nCol)
{
    return nRow >= 0 && nRow < layout.m_nRows && nCol >= 0 && nCol < layout.m_nCols;
}

// Goes row by row and wraps from the last cell to the first: in rows 0 to 1 and columns 0 to 2,
// the cell after (1, 2) is (0, 0).
void step(const FormSearchRange& range, int& nRow, int& nCol)
{
    if (++nCol <= range.nRight)
        return;
    nCol = range.nLeft;
    if (++nRow > range.nBottom)
        nRow = range.nTop;
}
} // namespace

namespace FormSearch {

// A block of more than one body cell limits the search; a single cell means the whole body. The
// bounds are inclusive.
FormSearchRange RangeOf(const FormEditModel& edit, const FormLayout& layout)
{
    if (edit.Anchor().strRegion == FormRegion::Text && edit.Current().strRegion == FormRegion::Text &&
        !edit.Anchor().SameCell(edit.Current()))
        return {edit.BlockLeft(), edit.BlockTop(), edit.BlockRight(), edit.BlockBottom()};
    return {0, 0, layout.m_nCols - 1, layout.m_nRows - 1};
}

// Case matters in both modes.
bool Matches(const QString& strText, const QString& strFind, bool bWholeCell)
{
    return bWholeCell ? strText == strFind : strText.contains(strFind);
}

// Moves nRow and nCol only when a match is found.
bool FindNext(FormCellHost& host, const FormLayout& layout, const FormSearchRange& range, int& nRow,
              int& nCol, const QString& strFind, bool bWholeCell, bool bStartToo)
{
    if (range.nRight < range.nLeft || range.nBottom < range.nTop || strFind.isEmpty())
        return false;
    const auto found = [&](int r, int c) {
        // A range may reach past the grid; such cells are skipped without asking the host.
        if (!inBody(layout, r, c) || !Matches(cellText(host, r, c), strFind, bWholeCell))
            return false;
        nRow = r;
        nCol = c;
        return true;
    };
    // A start outside the range would never be met again by the circular walk, so the range is
    // scanned once from its top left.
    if (!range.Contains(nRow, nCol)) {
        for (int r = range.nTop; r <= range.nBottom; ++r)
            for (int c = range.nLeft; c <= range.nRight; ++c)
                if (found(r, c))
                    return true;
        return false;
    }
    const int nStartRow = nRow, nStartCol = nCol;
    if (bStartToo && found(nRow, nCol))
        return true;
    int r = nStartRow, c = nStartCol;
    // Ends on coming back to the start cell, which is tested only if bStartToo is set.
    for (step(range, r, c); r != nStartRow || c != nStartCol; step(range, r, c))
        if (found(r, c))
            return true;
    return false;
}

// Returns the number of cells changed, not of occurrences.
int ReplaceAll(FormCellHost& host, const FormLayout& layout, const FormSearchRange& range,
               const QString& strFind, const QString& strWith, bool bWholeCell)
{
    // A tab or line break in a cell would split it into two at its next copy,
    // and typing and pasting never put one there.
    if (strFind.isEmpty() || HasControlCharacter(strWith))
        return 0;
    int nChanged = 0;
    for (int r = range.nTop; r <= range.nBottom; ++r)
        for (int c = range.nLeft; c <= range.nRight; ++c) {
            if (!inBody(layout, r, c) || !host.CanEditCell(r, c, FormRegion::Text))
                continue;
            QString strText, strType;
            int n1 = 0, n2 = 0;
            host.GetCell(r, c, FormRegion::Text, strText, strType, n1, n2, false);
            if (!Matches(strText, strFind, bWholeCell))
                continue;
            // The leading :: names the string helper and not this function.
            const QString strNew = ::ReplaceAll(strText, strFind, strWith);
            // A result that the cell's input type does not accept leaves the cell as it was,
            // uncounted.
            if (!ValidateInputText(strNew, QString(), 0, strType, n1, n2))
                continue;
            host.SetCell(r, c, FormRegion::Text, strNew);
            // The host is told after the new text is stored, cell by cell.
            host.OnCellChanged(strNew, r, c, FormRegion::Text);
            ++nChanged;
        }
    return nChanged;
}

} // namespace FormSearch
