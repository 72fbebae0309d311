// Column widths and row heights of the report document.
#include "report/QkbbDoc.h"

#include "report/GrowingList.h"
#include "report/ReportGeometry.h"
#include "report/ReportSelection.h"

namespace {
void setSelectionSizes(CQkbbData& d, const BbRect& rc, int nWidth, int nHeight, bool bSetWidth,
                       bool bSetHeight)
{
    const BbRect r{qMax(0, qMin(rc.left, rc.right)), qMax(0, qMin(rc.top, rc.bottom)),
                   qMax(rc.left, rc.right), qMax(rc.top, rc.bottom)};
    if (bSetHeight) {
        if (d.arrRowHeight.size() <= r.bottom)
            d.arrRowHeight.resize(r.bottom + 1);
        for (int y = r.top; y <= r.bottom; ++y)
            d.arrRowHeight[y] = nHeight;
    }
    if (bSetWidth) {
        if (d.arrColWidth.size() <= r.right)
            d.arrColWidth.resize(r.right + 1);
        for (int x = r.left; x <= r.right; ++x)
            d.arrColWidth[x] = nWidth;
    }
}

// Row (column with bRow false) k drawn nPixels high (wide) at the zoom and
// dPx pixels per 0.1 mm: the shortest length drawn so; the array grows.
void setPixels(CQkbbData& d, bool bRow, int k, int nPixels, double dPx)
{
    SetGrowing(bRow ? d.arrRowHeight : d.arrColWidth, k,
               CReportGeometry::LengthForPixels(nPixels, d.nScrFact, dPx));
}

// After a border drag on header (nCol, nRow): when that header lies in a
// single selection of whole rows (columns), every row (column) of it takes
// nPixels. The moving corner may lie above or left of the anchor: the block
// is the same either way.
void resizeSelectedPixels(CQkbbData& d, int nCol, int nRow, int nPixels, double dPx)
{
    if (d.nSelMode != SEL_CELLS || !d.arrRanges.isEmpty() || !CReportSelection(d, 0).Contains(nCol, nRow))
        return;
    const bool bRows = nCol == -1;
    const int nFrom = bRows ? qMin(d.rectSel.top, d.rectSel.bottom) : qMin(d.rectSel.left, d.rectSel.right);
    const int nTo = bRows ? qMax(d.rectSel.top, d.rectSel.bottom) : qMax(d.rectSel.left, d.rectSel.right);
    for (int k = nFrom; k <= nTo; ++k)
        setPixels(d, bRows, k, nPixels, dPx);
}
} // namespace

bool CQkbbDoc::ApplySizes(const BbRect& rc, int nWidth, int nHeight, bool bSetWidth, bool bSetHeight)
{
    const Edit edit(*this, {CQkbbChange::RowsCols, {}});
    const CQkbbData before(m_data);
    setSelectionSizes(m_data, rc, nWidth, nHeight, bSetWidth, bSetHeight);
    BbUndoRecord record;
    if (!record.TakeSizes(before, m_data))
        return false;
    PushUndo(record, true, true, true);
    return true;
}

bool CQkbbDoc::DragBorder(int nHitCol, int nHitRow, int nLine)
{
    const bool bRow = nHitCol == -1;
    const int nHit = bRow ? nHitRow : nHitCol;
    const double dPx = bRow ? m_screen.dY : m_screen.dX;
    const auto drawn = [this, bRow, dPx](int k) {
        return CReportGeometry::Pixels((bRow ? m_data.arrRowHeight : m_data.arrColWidth).value(k),
                                       m_data.nScrFact, dPx);
    };
    if (nLine == drawn(nHit))
        return false;
    const Edit edit(*this, {CQkbbChange::RowsCols, {}});
    const CQkbbData before(m_data);
    int nStart = 0;    // of row (column) k, from the dragged one's
    int nSelected = 0; // the dragged one's new size, 0 when hidden
    for (int k = nHit; k >= 0; --k) {
        if (k < nHit)
            nStart -= drawn(k);
        const int nDelta = nLine - nStart;
        setPixels(m_data, bRow, k, qMax(0, nDelta), dPx);
        if (k == nHit)
            nSelected = qMax(0, nDelta);
        if (nDelta >= 0)
            break;
    }
    resizeSelectedPixels(m_data, nHitCol, nHitRow, nSelected, dPx);
    BbUndoRecord record;
    if (record.TakeSizes(before, m_data))
        PushUndo(record, true, true, true);
    return true;
}
