#include "report/QkbbDoc.h"

namespace {
// r normalised and cut to the grid, so that no cell index wraps into another row.
BbRect InGrid(const BbRect& r, int nColNum, int nRowNum)
{
    return BbRect{
        qBound(0, qMin(r.left, r.right), nColNum - 1), qBound(0, qMin(r.top, r.bottom), nRowNum - 1),
        qBound(0, qMax(r.left, r.right), nColNum - 1), qBound(0, qMax(r.top, r.bottom), nRowNum - 1)};
}

void GrowTo(QList<BbPair>& values, int nCount)
{
    if (values.size() < nCount)
        values.resize(nCount);
}
} // namespace

void CQkbbDoc::GetAlignState(int hv[2], bool set[2], bool* pMulti)
{
    CQkbbData& d = m_data;
    hv[0] = hv[1] = 0;
    set[0] = set[1] = true;
    *pMulti = false;
    if (d.nRowNum <= 0 || d.nColNum <= 0)
        return;
    *pMulti = d.nSelMode == SEL_CELLS && !d.arrRanges.isEmpty();
    if (d.nSelMode < SEL_CELLS) {
        const BbPair pair = d.arrAlign.value(d.nCurCol + d.nCurRow * d.nColNum);
        hv[0] = pair.first;
        hv[1] = pair.second;
        set[0] = pair.first < 4;
        set[1] = pair.second < 4;
        return;
    }
    ClampSelection();
    const BbPair anchor = d.arrAlign.value(d.rectSel.left + d.rectSel.top * d.nColNum);
    hv[0] = anchor.first;
    hv[1] = anchor.second;
    for (const BbRect& range : SelectionRanges(false)) {
        const BbRect r = InGrid(range, d.nColNum, d.nRowNum);
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x) {
                const BbPair pair = d.arrAlign.value(x + y * d.nColNum);
                set[0] = set[0] && pair.first == anchor.first;
                set[1] = set[1] && pair.second == anchor.second;
                if (!set[0] && !set[1])
                    return;
            }
    }
}

bool CQkbbDoc::SetSelAlignment(int h, int v, bool bSetH, bool bSetV)
{
    CQkbbData& d = m_data;
    if (d.nRowNum <= 0 || d.nColNum <= 0)
        return false;
    if (d.nSelMode == SEL_CELLS) {
        // A span needs one block.
        if (!d.arrRanges.isEmpty() && ((bSetH && h >= 4) || (bSetV && v >= 4)))
            return false;
        for (const BbRect& range : SelectionRanges(false)) {
            const BbRect r = InGrid(range, d.nColNum, d.nRowNum);
            BreakSpansIn(r, bSetH, bSetV);
            FillAlignment(h, v, r, bSetH, bSetV);
        }
        return true;
    }
    const int nCell = d.nCurCol + d.nCurRow * d.nColNum;
    const BbPair old = d.arrAlign.value(nCell);
    BbPair pair = old;
    if (bSetH)
        pair.first = h % 4;
    if (bSetV)
        pair.second = v % 4;
    if (pair == old)
        return false;
    BreakSpanAt(d.nCurCol, d.nCurRow, bSetH, bSetV);
    GrowTo(d.arrAlign, d.CellCount());
    d.arrAlign[nCell] = pair;
    return true;
}

void CQkbbDoc::BreakSpansIn(const BbRect& r, bool bSetH, bool bSetV)
{
    const CQkbbData& d = m_data;
    for (int y = r.top; y <= r.bottom; ++y)
        for (int x = r.left; x <= r.right; ++x) {
            const BbPair pair = d.arrAlign.value(x + y * d.nColNum);
            if ((bSetH && pair.first >= 4) || (bSetV && pair.second >= 4))
                BreakSpanAt(x, y, bSetH, bSetV);
        }
}

void CQkbbDoc::BreakSpanAt(int nCol, int nRow, bool bSetH, bool bSetV)
{
    CQkbbData& d = m_data;
    const int nCell = nCol + nRow * d.nColNum;
    const BbPair align = d.arrAlign.value(nCell);
    const bool bBreakH = bSetH && align.first >= 4;
    const bool bBreakV = bSetV && align.second >= 4;
    if (!bBreakH && !bBreakV)
        return;
    const BbPair from = d.arrSpanFrom.value(nCell);
    const BbPair to = d.arrSpanTo.value(nCell);
    BbRect span{nCol, nRow, nCol, nRow};
    if (align.first >= 4) {
        span.left = from.first;
        span.right = to.first;
    }
    if (align.second >= 4) {
        span.top = from.second;
        span.bottom = to.second;
    }
    span = InGrid(span, d.nColNum, d.nRowNum);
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

void CQkbbDoc::FillAlignment(int h, int v, const BbRect& r, bool bSetH, bool bSetV)
{
    CQkbbData& d = m_data;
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

bool CQkbbDoc::ApplyAlignment(int h, int v, bool bSetH, bool bSetV)
{
    const Edit edit(*this, SelectionCells());
    const QList<BbPair> align = m_data.arrAlign;
    const QList<BbPair> spanFrom = m_data.arrSpanFrom;
    const QList<BbPair> spanTo = m_data.arrSpanTo;
    const bool bChanged = SetSelAlignment(h, v, bSetH, bSetV);
    BbUndoRecord record;
    if (record.TakeAlignment(align, spanFrom, spanTo, m_data))
        PushUndo(record, true, true, true);
    return bChanged;
}

bool CQkbbDoc::AlignSelection(int nCode)
{
    int hv[2];
    bool set[2];
    bool bMulti = false;
    GetAlignState(hv, set, &bMulti);
    if (nCode < 10) {
        if (set[0] && hv[0] == nCode)
            return false;
        m_tools.nAlignH = nCode;
        return ApplyAlignment(nCode, 0, true, false);
    }
    m_tools.nAlignV = nCode - 10;
    return ApplyAlignment(0, nCode - 10, false, true);
}
