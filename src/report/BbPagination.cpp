/*
 * Cuts the body of a report into column and row slices that fit the paper, and maps page numbers
 * to slices. GetBodyBlock finds the body, GetBodyArea the room one page leaves for it, and Slices
 * fills that room cell by cell; CountPages and GetPageBlock only read the slices. Nothing is
 * cached, so each call works from the report as it stands.
 */
#include "report/BbPagination.h"

// The report is held by reference and must outlive this object. When both modes are asked for, row
// by row wins.
CBbPagination::CBbPagination(const CQkbbContent& data, bool bPrintByRow, bool bPrintByCol)
    : m_data(data), m_bPrintByRow(bPrintByRow), m_bPrintByCol(bPrintByCol && !bPrintByRow)
{
}

BbPair CBbPagination::GetBlockSize(const BbRect& block) const
{
    BbPair size;
    // The two axes are summed independently, so a block with no rows still gives the width of its
    // columns. Indexes outside the size lists add nothing.
    for (int c = qMax(0, block.left); c < qMin(block.right, int(m_data.arrColWidth.size())); ++c)
        size.first += m_data.arrColWidth[c];
    for (int r = qMax(0, block.top); r < qMin(block.bottom, int(m_data.arrRowHeight.size())); ++r)
        size.second += m_data.arrRowHeight[r];
    return size;
}

bool CBbPagination::GetBodyBlock(BbRect& block) const
{
    // A count below 0, as a report file or table from elsewhere can hold, fixes nothing.
    const BbRect& s = m_data.rectStatic;
    const BbRect f{qMax(0, s.left), qMax(0, s.top), qMax(0, s.right), qMax(0, s.bottom)};
    block = {f.left, f.top, m_data.nColNum - f.right, m_data.nRowNum - f.bottom};
    return block.left < block.right && block.top < block.bottom;
}

bool CBbPagination::GetBodyArea(int nScale, BbPair& area) const
{
    BbRect body;
    // The scale is tested here because it is the divisor below.
    if (!GetBodyBlock(body) || nScale <= 0)
        return false;
    const BbRect& m = m_data.rectBound;
    const BbPair fixedCols = GetBlockSize({0, 0, body.left, 0});
    const BbPair rightCols = GetBlockSize({body.right, 0, m_data.nColNum, 0});
    const BbPair topRows = GetBlockSize({0, 0, 0, body.top});
    const BbPair bottomRows = GetBlockSize({0, body.bottom, 0, m_data.nRowNum});
    // The paper is enlarged to 100 percent instead of shrinking the cells: 2100 wide with margins
    // of 200 each at 50 percent leaves 1700 * 100 / 50 = 3400, less the fixed columns.
    area.first =
        (m_data.sizePaper.first - m.left - m.right) * 100 / nScale - fixedCols.first - rightCols.first;
    area.second =
        (m_data.sizePaper.second - m.top - m.bottom) * 100 / nScale - topRows.second - bottomRows.second;
    return area.first > 0 && area.second > 0;
}

QList<BbPair> CBbPagination::Slices(bool bCols, int nScale) const
{
    BbRect body;
    BbPair area;
    if (!GetBodyArea(nScale, area) || !GetBodyBlock(body))
        return {};
    const QList<int>& sizes = bCols ? m_data.arrColWidth : m_data.arrRowHeight;
    const bool bEach = bCols ? m_bPrintByCol : m_bPrintByRow;
    const int nFirst = bCols ? body.left : body.top;
    const int nEnd = bCols ? body.right : body.bottom;
    const int A = bCols ? area.first : area.second;
    // F is the room the fixed columns or rows take beside each body one in the one-by-one modes;
    // otherwise it stays 0.
    int F = 0;
    if (bEach) {
        const BbPair before = GetBlockSize(bCols ? BbRect{0, 0, body.left, 0} : BbRect{0, 0, 0, body.top});
        const BbPair after = GetBlockSize(bCols ? BbRect{body.right, 0, m_data.nColNum, 0}
                                                : BbRect{0, body.bottom, 0, m_data.nRowNum});
        F = bCols ? before.first + after.first : before.second + after.second;
    }
    // A hidden column or row takes no room, nor does its copy of the fixed ones.
    const auto room = [&sizes, F](int i) { return sizes[i] == 0 ? 0 : sizes[i] + F; };
    QList<BbPair> slices;
    int nStart = nFirst;
    int w = 0;
    for (int i = nFirst; i < nEnd; ++i) {
        w += room(i);
        const bool bNext = i + 1 < nEnd;
        const bool bForced = !bEach && (bCols ? IsColBreak(i) : IsRowBreak(i));
        // A slice closes before the next one would reach A, so filling it exactly also cuts: with
        // A = 100, sizes 40, 40, 40 give (0, 2) and (2, 3). One larger than A gets a slice of its
        // own.
        if (!((bNext && w + room(i + 1) >= A) || w >= A || bForced || !bNext))
            continue;
        // Hidden ones alone would print a page of nothing but the fixed
        // ones: they go with the page before, or at the start with the next.
        if (w == 0 && !slices.isEmpty())
            slices.last().second = i + 1;
        else if (w > 0 || !bNext)
            slices.append({nStart, i + 1});
        else
            continue;
        // The continue above skips this, so hidden ones at the start stay in the slice that
        // follows. A body that is hidden throughout still gives one slice.
        nStart = i + 1;
        w = 0;
    }
    return slices;
}

BbPair CBbPagination::CountPages(int nScale) const
{
    return {int(Slices(true, nScale).size()), int(Slices(false, nScale).size())};
}

BbRect CBbPagination::GetPageBlock(int nPageCol, int nPageRow, int nScale) const
{
    const QList<BbPair> cols = Slices(true, nScale);
    const QList<BbPair> rows = Slices(false, nScale);
    if (nPageCol < 0 || nPageCol >= cols.size() || nPageRow < 0 || nPageRow >= rows.size())
        return {};
    return {cols[nPageCol].first, rows[nPageRow].first, cols[nPageCol].second, rows[nPageRow].second};
}

BbPair CBbPagination::PagePosition(int nPage, const BbRect& rectPages, bool bDownFirst)
{
    // The ends of rectPages are inclusive, hence + 1; the minimum of 1 keeps the divisions below
    // valid.
    const int nAcross = qMax(1, rectPages.right - rectPages.left + 1);
    const int nDown = qMax(1, rectPages.bottom - rectPages.top + 1);
    // With 3 pages across and 2 down from (0, 0), page 4 has k = 3: (1, 1) when taken down first,
    // (0, 1) when taken across.
    const int k = nPage - 1;
    if (bDownFirst)
        return {rectPages.left + k / nDown, rectPages.top + k % nDown};
    return {rectPages.left + k % nAcross, rectPages.top + k / nAcross};
}
