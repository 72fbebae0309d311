/*
 * Turns the selection state in CQkbbData into ordered rectangles and answers which cells and
 * headers they cover. The const members read the report and leave it unchanged; Box builds on
 * Ranges, and Contains tests the same rectangles through RangeContains. The static helpers need no
 * object: they order, merge or cut rectangles, and Collapse writes an empty selection back into
 * the data.
 */
#include "report/ReportSelection.h"

#include "report/CellLayers.h"
#include "report/RichText.h"

QList<BbRect> CReportSelection::Ranges(bool bCurrentOtherwise) const
{
    const CQkbbData& d = m_data;
    // The extra ranges count only while cells are selected.
    QList<BbRect> ranges = d.nSelMode == SEL_CELLS ? d.arrRanges : QList<BbRect>();
    BbRect r = d.rectSel;
    if (d.nSelMode != SEL_CELLS) {
        if (!bCurrentOtherwise)
            return ranges;
        r = BbRect{d.nCurCol, d.nCurRow, d.nCurCol, d.nCurRow};
    }
    ranges.append(Normalized(r));
    return ranges;
}

BbRect CReportSelection::Box() const
{
    const QList<BbRect> ranges = Ranges(true);
    // Ranges(true) returns at least one rectangle, so value(0) is a real range and not a default
    // one that would stretch the box to cell 0,0.
    BbRect box = ranges.value(0);
    for (const BbRect& r : ranges)
        box = BoundingBox(box, r);
    return box;
}

bool CReportSelection::Contains(int nCol, int nRow) const
{
    const CQkbbData& d = m_data;
    if (d.nSelMode != SEL_CELLS)
        return false;
    // The earlier ranges are tested as stored, so they must already be in order; rectSel may run
    // backwards from its anchor and is normalised first.
    for (const BbRect& r : d.arrRanges)
        if (RangeContains(r, nCol, nRow))
            return true;
    return RangeContains(Normalized(d.rectSel), nCol, nRow);
}

bool CReportSelection::RangeContains(const BbRect& r, int nCol, int nRow) const
{
    const CQkbbData& d = m_data;
    // A header counts as selected only when the range spans the grid: column header 2 (nRow -1)
    // needs rows 0 to nRowNum - 1 as well as column 2.
    const bool bAllCols = r.left == 0 && r.right == d.nColNum - 1;
    const bool bAllRows = r.top == 0 && r.bottom == d.nRowNum - 1;
    const bool bInCols = nCol >= r.left && nCol <= r.right;
    const bool bInRows = nRow >= r.top && nRow <= r.bottom;
    if (nCol >= 0 && nRow >= 0)
        return bInCols && bInRows;
    if (nCol == -1 && nRow == -1)
        return bAllCols && bAllRows;
    if (nCol == -1 && nRow >= 0)
        return bAllCols && bInRows;
    if (nRow == -1 && nCol >= 0)
        return bAllRows && bInCols;
    return false;
}

QByteArray CReportSelection::CurrentVisibleText() const
{
    return StripRichCodes(CellLayers::GetCellLayerText(m_data, m_data.nCurCol, m_data.nCurRow, m_nLayer));
}

BbRect CReportSelection::Normalized(const BbRect& r)
{
    return BbRect{qMin(r.left, r.right), qMin(r.top, r.bottom), qMax(r.left, r.right), qMax(r.top, r.bottom)};
}

BbRect CReportSelection::BoundingBox(const BbRect& a, const BbRect& b)
{
    return {qMin(a.left, b.left), qMin(a.top, b.top), qMax(a.right, b.right), qMax(a.bottom, b.bottom)};
}

BbRect CReportSelection::InGrid(const BbRect& r, int nColNum, int nRowNum)
{
    // Needs at least one row and one column, or the upper bound of -1 would lie below the lower
    // bound of 0.
    return BbRect{
        qBound(0, qMin(r.left, r.right), nColNum - 1), qBound(0, qMin(r.top, r.bottom), nRowNum - 1),
        qBound(0, qMax(r.left, r.right), nColNum - 1), qBound(0, qMax(r.top, r.bottom), nRowNum - 1)};
}

BbRect CReportSelection::Clamped(const CQkbbData& d)
{
    // The outer qMax gives 0 even for an empty grid. Corners are cut one by one and keep their
    // order, so the anchor stays the anchor: with 5 columns, 7 becomes 4.
    const auto clamp = [](int v, int nCount) { return qMax(0, qMin(v, nCount - 1)); };
    return BbRect{clamp(d.rectSel.left, d.nColNum), clamp(d.rectSel.top, d.nRowNum),
                  clamp(d.rectSel.right, d.nColNum), clamp(d.rectSel.bottom, d.nRowNum)};
}

void CReportSelection::Collapse(CQkbbData& d)
{
    d.nSelStart = d.nSelEnd = d.nCaretPos;
    d.rectSel = BbRect{d.nCurCol, d.nCurRow, d.nCurCol, d.nCurRow};
    d.nSelMode = SEL_NONE;
}
