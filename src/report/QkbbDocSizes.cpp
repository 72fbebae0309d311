#include "report/QkbbDoc.h"
#include "report/ReportGeometry.h"

namespace {
void setGrowing(QList<int>& sizes, int nIndex, int nValue)
{
    if (nIndex < 0)
        return;
    if (nIndex >= sizes.size())
        sizes.resize(nIndex + 1, 0);
    sizes[nIndex] = nValue;
}
} // namespace

void CQkbbDoc::SetColWidthPixels(int nCol, int nPixels)
{
    setGrowing(m_data.arrColWidth, nCol,
               CReportGeometry::LengthForPixels(nPixels, m_data.nScrFact, m_dScreenPxX));
}

void CQkbbDoc::SetRowHeightPixels(int nRow, int nPixels)
{
    setGrowing(m_data.arrRowHeight, nRow,
               CReportGeometry::LengthForPixels(nPixels, m_data.nScrFact, m_dScreenPxY));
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
    for (int k = nFrom; k <= nTo; ++k) {
        if (bRows)
            SetRowHeightPixels(k, nPixels);
        else
            SetColWidthPixels(k, nPixels);
    }
}
