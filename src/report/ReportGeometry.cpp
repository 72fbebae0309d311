/*
 * Turns stored lengths into whole pixels and finds the column or row a scrolled pane shows first.
 * Cell positions are sums of sizes truncated one by one in ColumnWidth and RowHeight, so
 * neighbouring cells meet without gaps. The ReportScroll functions keep no state and work on lists
 * of sizes such as ColumnWidths and RowHeights return.
 */
#include "report/ReportGeometry.h"

// data is kept by reference: it must outlive this object, and a zoom changed in it counts from the
// next call.
CReportGeometry::CReportGeometry(const CQkbbData& data, double dPxX, double dPxY, bool bRowBar, bool bColBar)
    : m_data(data), m_dPxX(dPxX), m_dPxY(dPxY), m_bRowBar(bRowBar), m_bColBar(bColBar)
{
}

int CReportGeometry::Pixels(int nLength, int nZoom, double dPx)
{
    return int(nLength * nZoom * dPx * 0.01);
}

int CReportGeometry::LengthForPixels(int nPixels, int nZoom, double dPx)
{
    if (nPixels <= 0 || nZoom <= 0 || dPx <= 0)
        return 0;
    // The estimate starts low and the loop climbs to the first length that reaches nPixels: for 37
    // pixels at zoom 100 and 0.379147 it starts at 96 and stops at 98, as 97 still gives 36.
    int n = qMax(0, int(nPixels / (nZoom * dPx * 0.01)) - 1);
    while (Pixels(n, nZoom, dPx) < nPixels)
        ++n;
    return n;
}

int CReportGeometry::ColumnWidth(int nCol) const
{
    return Pixels(m_data.arrColWidth.value(nCol), m_data.nScrFact, m_dPxX);
}

int CReportGeometry::RowHeight(int nRow) const
{
    return Pixels(m_data.arrRowHeight.value(nRow), m_data.nScrFact, m_dPxY);
}

QList<int> CReportGeometry::ColumnWidths() const
{
    QList<int> sizes;
    for (int c = 0; c < m_data.nColNum; ++c)
        sizes.append(ColumnWidth(c));
    return sizes;
}

QList<int> CReportGeometry::RowHeights() const
{
    QList<int> sizes;
    for (int r = 0; r < m_data.nRowNum; ++r)
        sizes.append(RowHeight(r));
    return sizes;
}

QSize CReportGeometry::HeaderSize() const
{
    return {m_bRowBar ? qMax(RowBarWidth(m_data.nScrFact), m_nRowBarMinimum) : 0,
            m_bColBar ? ColumnBarHeight(m_data.nScrFact) : 0};
}

QPoint CReportGeometry::CellTopLeft(int nCol, int nRow) const
{
    QPoint pt(HeaderSize().width(), HeaderSize().height());
    for (int c = 0; c < nCol; ++c)
        pt.rx() += ColumnWidth(c);
    for (int r = 0; r < nRow; ++r)
        pt.ry() += RowHeight(r);
    return pt;
}

QRect CReportGeometry::CellRect(int nCol, int nRow) const
{
    return {CellTopLeft(nCol, nRow), QSize(ColumnWidth(nCol), RowHeight(nRow))};
}

int ReportScroll::Start(const QList<int>& sizes, int nIndex)
{
    int nPos = 0;
    for (int i = 0; i < nIndex && i < sizes.size(); ++i)
        nPos += sizes[i];
    return nPos;
}

int ReportScroll::Reveal(const QList<int>& sizes, int nFirst, int nIndex, int nVisible)
{
    if (nIndex <= nFirst)
        return nIndex;
    const int nEnd = Start(sizes, nIndex + 1);
    int k = nFirst;
    // With sizes 10, 20, 30, 40, nFirst 0, nIndex 3 and 75 visible, nEnd is 100 and k stops at 2,
    // where 70 remain.
    while (k < nIndex && nEnd - Start(sizes, k) > nVisible)
        ++k;
    return k;
}

int ReportScroll::Fill(const QList<int>& sizes, int nFirst, int nVisible)
{
    const int nEnd = Start(sizes, int(sizes.size()));
    int k = nFirst;
    while (k > 0 && nEnd - Start(sizes, k - 1) <= nVisible)
        --k;
    return k;
}

int ReportScroll::PageBack(const QList<int>& sizes, int nFirst, int nVisible)
{
    int k = nFirst;
    int nDistance = 0;
    while (k > 0) {
        const int nNext = nDistance + sizes.value(k - 1);
        // k != nFirst lets the first step through even when that item alone is longer than
        // nVisible, so paging back cannot stick.
        if (nNext > nVisible && k != nFirst)
            break;
        --k;
        nDistance = nNext;
    }
    return k;
}

int ReportScroll::PageForward(const QList<int>& sizes, int nFirst, int nVisible)
{
    const int nLast = int(sizes.size()) - 1;
    int k = nFirst;
    int nDistance = 0;
    // Sizes of 30 in a visible 90 stop k at nFirst + 2: the last item wholly shown becomes the
    // first.
    while (k < nLast && nDistance + sizes[k] < nVisible) {
        nDistance += sizes[k];
        ++k;
    }
    // The inner qMax keeps the upper bound at 0 for an empty list, whose nLast is -1.
    return qBound(0, qMax(k, nFirst + 1), qMax(nLast, 0));
}

int ReportScroll::ThumbTrack(const QList<int>& sizes, int nPos)
{
    int nEnd = 0;
    for (int i = 0; i + 1 < sizes.size(); ++i) {
        nEnd += sizes[i];
        if (nEnd >= nPos)
            return i;
    }
    return qMax(0, int(sizes.size()) - 1);
}
