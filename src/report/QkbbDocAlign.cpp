// The alignment and spans of the report document's selection.
#include "report/QkbbDoc.h"

#include "report/ReportSelection.h"
#include "report/ReportSelectionFormat.h"

namespace {
// Only ever lengthens the list, so entries already stored keep their index.
void GrowTo(QList<BbPair>& values, int nCount)
{
    if (values.size() < nCount)
        values.resize(nCount);
}

// The span holding cell (nCol, nRow) broken on the axes set, each of its
// cells left with the plain code.
void breakSpanAt(CQkbbData& d, int nCol, int nRow, bool bSetH, bool bSetV)
{
    const int nCell = nCol + nRow * d.nColNum;
    const BbPair align = d.arrAlign.value(nCell);
    // Codes of 4 and over join cells along their axis. An axis that is not being set keeps its
    // span.
    const bool bBreakH = bSetH && align.first >= 4;
    const bool bBreakV = bSetV && align.second >= 4;
    if (!bBreakH && !bBreakV)
        return;
    const BbPair from = d.arrSpanFrom.value(nCell);
    const BbPair to = d.arrSpanTo.value(nCell);
    // Starts as the one cell and widens along each axis that has a span, even one not being
    // broken. In a block joined both ways, breaking only the columns must still reach the cells of
    // all its rows.
    BbRect span{nCol, nRow, nCol, nRow};
    if (align.first >= 4) {
        span.left = from.first;
        span.right = to.first;
    }
    if (align.second >= 4) {
        span.top = from.second;
        span.bottom = to.second;
    }
    // The stored ends are cut to the grid, as they index the lists below.
    span = CReportSelection::InGrid(span, d.nColNum, d.nRowNum);
    GrowTo(d.arrAlign, d.CellCount());
    GrowTo(d.arrSpanFrom, d.CellCount());
    GrowTo(d.arrSpanTo, d.CellCount());
    for (int y = span.top; y <= span.bottom; ++y)
        for (int x = span.left; x <= span.right; ++x) {
            const int i = x + y * d.nColNum;
            if (bBreakH)
                d.arrAlign[i].first = d.arrSpanFrom[i].first = d.arrSpanTo[i].first = 0;
            if (bBreakV)
                d.arrAlign[i].second = d.arrSpanFrom[i].second = d.arrSpanTo[i].second = 0;
        }
}

// A span reaching out of r is broken whole, so cells outside r can change too.
void breakSpansIn(CQkbbData& d, const BbRect& r, bool bSetH, bool bSetV)
{
    for (int y = r.top; y <= r.bottom; ++y)
        for (int x = r.left; x <= r.right; ++x) {
            // Read afresh for each cell, because breaking one span has already zeroed its other
            // cells, which are then passed over.
            const BbPair pair = d.arrAlign.value(x + y * d.nColNum);
            if ((bSetH && pair.first >= 4) || (bSetV && pair.second >= 4))
                breakSpanAt(d, x, y, bSetH, bSetV);
        }
}

// Every cell of a span carries the code and both ends: h = 5 over columns 2 to 4 gives each cell
// code 5, from 2, to 4. A plain code stores 0 for both ends.
void fillAlignment(CQkbbData& d, int h, int v, const BbRect& r, bool bSetH, bool bSetV)
{
    GrowTo(d.arrAlign, d.CellCount());
    GrowTo(d.arrSpanFrom, d.CellCount());
    GrowTo(d.arrSpanTo, d.CellCount());
    for (int y = r.top; y <= r.bottom; ++y)
        for (int x = r.left; x <= r.right; ++x) {
            const int i = x + y * d.nColNum;
            if (bSetH) {
                d.arrAlign[i].first = h;
                d.arrSpanFrom[i].first = h >= 4 ? r.left : 0;
                d.arrSpanTo[i].first = h >= 4 ? r.right : 0;
            }
            if (bSetV) {
                d.arrAlign[i].second = v;
                d.arrSpanFrom[i].second = v >= 4 ? r.top : 0;
                d.arrSpanTo[i].second = v >= 4 ? r.bottom : 0;
            }
        }
}

// False when nothing was done: a span code on several ranges, or a single
// cell that already has the plain code.
bool setSelAlignment(CQkbbData& d, int h, int v, bool bSetH, bool bSetV)
{
    if (d.nRowNum <= 0 || d.nColNum <= 0)
        return false;
    if (d.nSelMode == SEL_CELLS) {
        // A span needs one block.
        if (!d.arrRanges.isEmpty() && ((bSetH && h >= 4) || (bSetV && v >= 4)))
            return false;
        for (const BbRect& range : CReportSelection(d, 0).Ranges(false)) {
            const BbRect r = CReportSelection::InGrid(range, d.nColNum, d.nRowNum);
            // Old spans go first. Filling alone would leave their cells outside r pointing at a
            // block that no longer exists.
            breakSpansIn(d, r, bSetH, bSetV);
            fillAlignment(d, h, v, r, bSetH, bSetV);
        }
        return true;
    }
    const int nCell = d.nCurCol + d.nCurRow * d.nColNum;
    const BbPair old = d.arrAlign.value(nCell);
    BbPair pair = old;
    // A single cell cannot span, so only the plain part of the code is used: 5 becomes 1. On a
    // cell already holding 5 this differs from the old code, and its span is broken.
    if (bSetH)
        pair.first = h % 4;
    if (bSetV)
        pair.second = v % 4;
    if (pair == old)
        return false;
    // Must precede the write of pair, since it zeroes the current cell along with the rest of the
    // span.
    breakSpanAt(d, d.nCurCol, d.nCurRow, bSetH, bSetV);
    GrowTo(d.arrAlign, d.CellCount());
    d.arrAlign[nCell] = pair;
    return true;
}
} // namespace

bool CQkbbDoc::ApplyAlignment(int h, int v, bool bSetH, bool bSetV)
{
    const Edit edit(*this, {CQkbbChange::Cells, CReportSelection(m_data, nEditMode).Box()});
    // The undo record is made by comparing this copy with the changed data, so it is taken before
    // any cell is touched.
    const CQkbbData before(m_data);
    const bool bChanged = setSelAlignment(m_data, h, v, bSetH, bSetV);
    BbUndoRecord record;
    if (record.TakeAlignment(before, m_data))
        PushUndo(record, true, true, true);
    return bChanged;
}

bool CQkbbDoc::AlignSelection(int nCode)
{
    m_selection.ClampCells();
    int hv[2];
    bool set[2];
    bool bMulti = false;
    CReportSelectionFormat(m_data, nEditMode).Alignment(hv, set, &bMulti);
    // One number carries both axes: below 10 is horizontal, from 10 up vertical, so 12 sets
    // vertical code 2.
    if (nCode < 10) {
        if (set[0] && hv[0] == nCode)
            return false;
        m_tools.nAlignH = nCode;
        return ApplyAlignment(nCode, 0, true, false);
    }
    m_tools.nAlignV = nCode - 10;
    return ApplyAlignment(0, nCode - 10, false, true);
}
