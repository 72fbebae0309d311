#include "report/QkbbDoc.h"

namespace {
// Calls f(nPoint, bVertical, nPart) for every segment of rectangle r: the
// vertical segment below each grid point (first member) and the horizontal
// one to its right (second member), with the part it belongs to.
template <typename F> void ForEachSegment(const BbRect& r, int nColNum, F f)
{
    for (int y = r.top; y <= r.bottom + 1; ++y)
        for (int x = r.left; x <= r.right + 1; ++x) {
            const int nPoint = x + y * (nColNum + 1);
            if (y <= r.bottom)
                f(nPoint, true, x == r.left ? LINE_LEFT : x == r.right + 1 ? LINE_RIGHT : LINE_GRID);
            if (x <= r.right)
                f(nPoint, false, y == r.top ? LINE_TOP : y == r.bottom + 1 ? LINE_BOTTOM : LINE_GRID);
        }
}

int Member(const BbPair& pair, bool bVertical)
{
    return bVertical ? pair.first : pair.second;
}

void SetMember(BbPair& pair, bool bVertical, int nValue)
{
    (bVertical ? pair.first : pair.second) = nValue;
}
} // namespace

bool CQkbbDoc::LineRectangle(BbRect& r) const
{
    const CQkbbData& d = m_data;
    if (d.nRowNum <= 0 || d.nColNum <= 0 || (d.nSelMode == SEL_CELLS && !d.arrRanges.isEmpty()))
        return false;
    r = d.nSelMode == SEL_CELLS ? d.rectSel : BbRect{d.nCurCol, d.nCurRow, d.nCurCol, d.nCurRow};
    r = BbRect{qMin(r.left, r.right), qMin(r.top, r.bottom), qMax(r.left, r.right), qMax(r.top, r.bottom)};
    // A rectangle past the grid would address the points of other rows.
    r.left = qBound(0, r.left, d.nColNum - 1);
    r.right = qBound(0, r.right, d.nColNum - 1);
    r.top = qBound(0, r.top, d.nRowNum - 1);
    r.bottom = qBound(0, r.bottom, d.nRowNum - 1);
    return true;
}

bool CQkbbDoc::GetLineState(LineState& s) const
{
    const CQkbbData& d = m_data;
    BbRect r;
    if (!LineRectangle(r))
        return false;
    const int nStride = d.nColNum + 1;
    const auto point = [&d, nStride](int x, int y, bool bVertical, bool bColour) {
        return Member((bColour ? d.arrLineColor : d.arrLineStyle).value(x + y * nStride), bVertical);
    };
    std::array<int, 5> code{point(r.left, r.top, true, false), point(r.left, r.top, false, false),
                            point(r.right + 1, r.bottom, true, false),
                            point(r.right, r.bottom + 1, false, false), 1};
    std::array<int, 5> colour{point(r.left, r.top, true, true), point(r.left, r.top, false, true),
                              point(r.right + 1, r.bottom, true, true),
                              point(r.right, r.bottom + 1, false, true), 0xC0C0C0};
    std::array<bool, 5> sameCode{true, true, true, true, true};
    std::array<bool, 5> sameColour = sameCode;
    if (r.bottom - r.top >= 2) {
        code[LINE_GRID] = point(r.left, r.top + 1, false, false);
        colour[LINE_GRID] = point(r.left, r.top + 1, false, true);
    } else if (r.right - r.left >= 2) {
        code[LINE_GRID] = point(r.left + 1, r.top, true, false);
        colour[LINE_GRID] = point(r.left + 1, r.top, true, true);
    } else {
        sameCode[LINE_GRID] = sameColour[LINE_GRID] = false;
    }
    ForEachSegment(r, d.nColNum, [&](int nPoint, bool bVertical, int nPart) {
        if (Member(d.arrLineStyle.value(nPoint), bVertical) != code[nPart])
            sameCode[nPart] = false;
        if (Member(d.arrLineColor.value(nPoint), bVertical) != colour[nPart])
            sameColour[nPart] = false;
    });
    for (int i = 0; i < 4; ++i) {
        s.code[i] = code[i];
        s.setCode[i] = sameCode[i];
        s.colour[i] = colour[i];
        s.setColour[i] = sameColour[i];
    }
    s.gridCode = code[LINE_GRID];
    s.setGridCode = sameCode[LINE_GRID];
    s.gridColour = colour[LINE_GRID];
    s.setGridColour = sameColour[LINE_GRID];
    s.back = d.arrBackColor.value(r.left + r.top * d.nColNum);
    s.setBack = true;
    for (int y = r.top; y <= r.bottom; ++y)
        for (int x = r.left; x <= r.right; ++x)
            if (d.arrBackColor.value(x + y * d.nColNum) != s.back)
                s.setBack = false;
    return true;
}

void CQkbbDoc::SetLines(const LineState& s)
{
    CQkbbData& d = m_data;
    BbRect r;
    if (!LineRectangle(r))
        return;
    if (d.arrLineStyle.size() < d.GridCount())
        d.arrLineStyle.resize(d.GridCount());
    if (d.arrLineColor.size() < d.GridCount())
        d.arrLineColor.resize(d.GridCount());
    if (d.arrBackColor.size() < d.CellCount())
        d.arrBackColor.resize(d.CellCount());
    ForEachSegment(r, d.nColNum, [&](int nPoint, bool bVertical, int nPart) {
        const bool bGrid = nPart == LINE_GRID;
        if (bGrid ? s.setGridCode : s.setCode[nPart])
            SetMember(d.arrLineStyle[nPoint], bVertical, bGrid ? s.gridCode : s.code[nPart]);
        if (bGrid ? s.setGridColour : s.setColour[nPart])
            SetMember(d.arrLineColor[nPoint], bVertical, bGrid ? s.gridColour : s.colour[nPart]);
    });
    if (!s.setBack)
        return;
    for (int y = r.top; y <= r.bottom; ++y)
        for (int x = r.left; x <= r.right; ++x)
            d.arrBackColor[x + y * d.nColNum] = s.back;
}

bool CQkbbDoc::ApplyLineState(const LineState& s)
{
    const Edit edit(*this, SelectionCells());
    const QList<BbPair> styles = m_data.arrLineStyle;
    const QList<BbPair> colours = m_data.arrLineColor;
    const QList<int> backs = m_data.arrBackColor;
    SetLines(s);
    BbUndoRecord record;
    if (!record.TakeLines(styles, colours, backs, m_data))
        return false;
    PushUndo(record, true, true, true);
    return true;
}
