/*
 * Gathers a cell's frame from the report's flat arrays, where lines are kept by grid point and the
 * rest by cell.
 */
#include "report/ReportCellFrame.h"

CReportCellFrame CReportCellFrame::Of(const CQkbbData& d, int nCol, int nRow)
{
    CReportCellFrame frame;
    const int nCell = nCol + nRow * d.nColNum;
    // A row has one more point than cells: with nColNum 3, column 1 of row 2 is cell 7 but point
    // 9.
    const int g = nCol + nRow * (d.nColNum + 1);
    auto line = [&](int nPoint, bool bSecond, bool bColour) {
        const QList<BbPair>& arr = bColour ? d.arrLineColor : d.arrLineStyle;
        if (nPoint < 0 || nPoint >= arr.size())
            return bColour ? 0xC0C0C0 : 1;
        return bSecond ? arr[nPoint].second : arr[nPoint].first;
    };
    // A pair's first is the line down from its point, second the line across, so right and bottom
    // come from neighbouring points.
    const int points[4] = {g, g, g + 1, g + d.nColNum + 1};
    const bool second[4] = {false, true, false, true};
    for (int i = 0; i < 4; ++i) {
        frame.lineStyle[i] = line(points[i], second[i], false);
        frame.lineColor[i] = line(points[i], second[i], true);
    }
    frame.nBackColor = d.arrBackColor.value(nCell, 0xFFFFFF);
    frame.align = d.arrAlign.value(nCell);
    frame.spanFrom = d.arrSpanFrom.value(nCell);
    frame.spanTo = d.arrSpanTo.value(nCell);
    return frame;
}
