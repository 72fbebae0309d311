#include "report/QkbbDoc.h"

#include "report/GrowingList.h"
#include "report/ReportGeometry.h"

void CQkbbDoc::GetSelectionSizes(BbRect& rc, BbPair& size, bool uniform[2]) const
{
    const CQkbbData& d = m_data;
    const BbRect r = d.nSelMode == SEL_CELLS ? d.rectSel : BbRect{d.nCurCol, d.nCurRow, d.nCurCol, d.nCurRow};
    rc = BbRect{qMin(r.left, r.right), qMin(r.top, r.bottom), qMax(r.left, r.right), qMax(r.top, r.bottom)};
    size = BbPair{d.arrColWidth.value(rc.left), d.arrRowHeight.value(rc.top)};
    uniform[0] = uniform[1] = true;
    for (int x = rc.left; x <= rc.right; ++x)
        uniform[0] = uniform[0] && d.arrColWidth.value(x) == size.first;
    for (int y = rc.top; y <= rc.bottom; ++y)
        uniform[1] = uniform[1] && d.arrRowHeight.value(y) == size.second;
}

void CQkbbDoc::SetSelectionSizes(const BbRect& rc, int nWidth, int nHeight, bool bSetWidth, bool bSetHeight)
{
    CQkbbData& d = m_data;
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

bool CQkbbDoc::ApplySizes(const BbRect& rc, int nWidth, int nHeight, bool bSetWidth, bool bSetHeight)
{
    const Edit edit(*this, {CQkbbChange::RowsCols, {}});
    const QList<int> widths = m_data.arrColWidth;
    const QList<int> heights = m_data.arrRowHeight;
    SetSelectionSizes(rc, nWidth, nHeight, bSetWidth, bSetHeight);
    BbUndoRecord record;
    if (!record.TakeSizes(widths, heights, m_data))
        return false;
    PushUndo(record, true, true, true);
    return true;
}

void CQkbbDoc::SetColWidthPixels(int nCol, int nPixels)
{
    const Edit edit(*this, {CQkbbChange::RowsCols, {}});
    SetGrowing(m_data.arrColWidth, nCol,
               CReportGeometry::LengthForPixels(nPixels, m_data.nScrFact, m_screen.dX));
}

void CQkbbDoc::SetRowHeightPixels(int nRow, int nPixels)
{
    const Edit edit(*this, {CQkbbChange::RowsCols, {}});
    SetGrowing(m_data.arrRowHeight, nRow,
               CReportGeometry::LengthForPixels(nPixels, m_data.nScrFact, m_screen.dY));
}

// The moving corner may lie above or left of the anchor: the block is the
// same either way.
void CQkbbDoc::ResizeSelectedPixels(int nCol, int nRow, int nPixels)
{
    const CQkbbData& d = m_data;
    if (d.nSelMode != SEL_CELLS || !d.arrRanges.isEmpty() || !IsInSelection(nCol, nRow))
        return;
    const bool bRows = nCol == -1;
    const int nFrom = bRows ? qMin(d.rectSel.top, d.rectSel.bottom) : qMin(d.rectSel.left, d.rectSel.right);
    const int nTo = bRows ? qMax(d.rectSel.top, d.rectSel.bottom) : qMax(d.rectSel.left, d.rectSel.right);
    const Edit edit(*this, {CQkbbChange::RowsCols, {}}); // one announcement for the whole selection
    for (int k = nFrom; k <= nTo; ++k) {
        if (bRows)
            SetRowHeightPixels(k, nPixels);
        else
            SetColWidthPixels(k, nPixels);
    }
}

bool CQkbbDoc::DragBorder(int nHitCol, int nHitRow, int nLine)
{
    const bool bRow = nHitCol == -1;
    const int nHit = bRow ? nHitRow : nHitCol;
    const auto drawn = [this, bRow](int k) {
        return bRow ? CReportGeometry::Pixels(m_data.arrRowHeight.value(k), m_data.nScrFact, m_screen.dY)
                    : CReportGeometry::Pixels(m_data.arrColWidth.value(k), m_data.nScrFact, m_screen.dX);
    };
    if (nLine == drawn(nHit))
        return false;
    const Edit edit(*this, {CQkbbChange::RowsCols, {}});
    const QList<int> widths = m_data.arrColWidth;
    const QList<int> heights = m_data.arrRowHeight;
    int nStart = 0;    // of row (column) k, from the dragged one's
    int nSelected = 0; // the dragged one's new size, 0 when hidden
    for (int k = nHit; k >= 0; --k) {
        if (k < nHit)
            nStart -= drawn(k);
        const int nDelta = nLine - nStart;
        if (bRow)
            SetRowHeightPixels(k, qMax(0, nDelta));
        else
            SetColWidthPixels(k, qMax(0, nDelta));
        if (k == nHit)
            nSelected = qMax(0, nDelta);
        if (nDelta >= 0)
            break;
    }
    ResizeSelectedPixels(nHitCol, nHitRow, nSelected);
    BbUndoRecord record;
    if (record.TakeSizes(widths, heights, m_data))
        PushUndo(record, true, true, true);
    return true;
}
