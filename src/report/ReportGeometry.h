#pragma once

#include "report/QkbbData.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

// The report's cells in pixels of one pane. Lengths in 0.1 mm become pixels
// at the zoom and the pixels per 0.1 mm, each column and row truncated on its
// own, so that three columns 100 wide take 3 x 37 pixels at zoom 100. The
// header bars (row numbers on the left, column letters on top) are shown only
// where the pane asks for them; logical coordinates start at the report's
// top-left corner including the bars.
class CReportGeometry
{
public:
    static constexpr double kScreenPixelsPerTenthMm = 0.379147;

    CReportGeometry(const CQkbbData& data, double dPxX, double dPxY, bool bRowBar, bool bColBar);

    // The row bar is never narrower than nPixels, the room its largest number needs.
    void SetRowBarMinimum(int nPixels) { m_nRowBarMinimum = nPixels; }

    static int RowBarWidth(int nZoom) { return nZoom * 30 / 100; }
    static int ColumnBarHeight(int nZoom) { return nZoom * 20 / 100; }
    static int HeaderFontHeight(int nZoom) { return nZoom * 20 / 100 - 4; }
    // trunc(nLength x nZoom x dPx x 0.01).
    static int Pixels(int nLength, int nZoom, double dPx);
    // The shortest length in 0.1 mm that comes to nPixels.
    static int LengthForPixels(int nPixels, int nZoom, double dPx);

    int ColumnWidth(int nCol) const;
    int RowHeight(int nRow) const;
    // Drawn widths of every column, heights of every row.
    QList<int> ColumnWidths() const;
    QList<int> RowHeights() const;
    QSize HeaderSize() const;
    // A negative column or row sums nothing on that axis.
    QPoint CellTopLeft(int nCol, int nRow) const;
    QRect CellRect(int nCol, int nRow) const;

private:
    const CQkbbData& m_data;
    double m_dPxX;
    double m_dPxY;
    bool m_bRowBar;
    bool m_bColBar;
    int m_nRowBarMinimum = 0; // pixels
};

// Scrolling along one axis by whole columns or rows, given the drawn sizes.
namespace ReportScroll {
// Page back from nFirst over a visible length nVisible: at least one step.
int PageBack(const QList<int>& sizes, int nFirst, int nVisible);
// Page forward: the last one whose start lies less than nVisible beyond
// nFirst's, at least one further, never past the last.
int PageForward(const QList<int>& sizes, int nFirst, int nVisible);
// The first (before the last) whose end lies at or beyond nPos; else the last.
int ThumbTrack(const QList<int>& sizes, int nPos);
// The pixel start of nIndex.
int Start(const QList<int>& sizes, int nIndex);
// The first shown so that nIndex lies wholly in a visible length nVisible:
// nFirst when it already does, nIndex itself when it lies before nFirst or
// is longer than nVisible, else the first whose start leaves room for it.
int Reveal(const QList<int>& sizes, int nFirst, int nIndex, int nVisible);
// The first shown, back from nFirst, as long as all from it to the end
// still fits in nVisible: no more of the window stays empty than must.
int Fill(const QList<int>& sizes, int nFirst, int nVisible);
} // namespace ReportScroll
