// The table lines and backgrounds of the report document's selection.
#include "report/QkbbDoc.h"

#include "report/ReportSelection.h"
#include "report/ReportSelectionFormat.h"

namespace {
// Each grid point stores two segments in one pair: first for the vertical one, second for the
// horizontal one.
void SetMember(BbPair& pair, bool bVertical, int nValue)
{
    (bVertical ? pair.first : pair.second) = nValue;
}

// s written over the lines and backgrounds of the line commands' block.
void setLines(CQkbbData& d, const LineState& s)
{
    BbRect r;
    if (!CReportSelectionFormat(d, 0).LineRectangle(r))
        return;
    // The lists only ever grow here; a short one is filled up so that the writes below find each
    // point and cell.
    if (d.arrLineStyle.size() < d.GridCount())
        d.arrLineStyle.resize(d.GridCount());
    if (d.arrLineColor.size() < d.GridCount())
        d.arrLineColor.resize(d.GridCount());
    if (d.arrBackColor.size() < d.CellCount())
        d.arrBackColor.resize(d.CellCount());
    CReportSelectionFormat::ForEachSegment(r, d.nColNum, [&](int nPoint, bool bVertical, int nPart) {
        // The inner grid has its own single code and colour, while the other parts index the
        // arrays of the state.
        const bool bGrid = nPart == LINE_GRID;
        if (bGrid ? s.setGridCode : s.setCode[nPart])
            SetMember(d.arrLineStyle[nPoint], bVertical, bGrid ? s.gridCode : s.code[nPart]);
        // Code and colour have separate flags, so a colour can change while the line style stays,
        // and the reverse.
        if (bGrid ? s.setGridColour : s.setColour[nPart])
            SetMember(d.arrLineColor[nPoint], bVertical, bGrid ? s.gridColour : s.colour[nPart]);
    });
    if (!s.setBack)
        return;
    for (int y = r.top; y <= r.bottom; ++y)
        for (int x = r.left; x <= r.right; ++x)
            d.arrBackColor[x + y * d.nColNum] = s.back;
}
} // namespace

bool CQkbbDoc::ApplyLineState(const LineState& s)
{
    const Edit edit(*this, {CQkbbChange::Cells, CReportSelection(m_data, nEditMode).Box()});
    // A full copy, because the undo record is made by comparing the report before and after the
    // lines are written.
    const CQkbbData before(m_data);
    setLines(m_data, s);
    BbUndoRecord record;
    // Without a difference to record, no undo step is pushed and the caller gets false.
    if (!record.TakeLines(before, m_data))
        return false;
    PushUndo(record, true, true, true);
    return true;
}
