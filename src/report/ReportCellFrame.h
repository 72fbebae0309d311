#pragma once

#include "report/QkbbData.h"

#include <array>

// A cell's frame for painting: line codes and colours left, top, right,
// bottom; background; alignment, span-from and span-to pairs. Points or cells
// the report's arrays lack read as the defaults.
struct CReportCellFrame
{
    std::array<int, 4> lineStyle{};
    std::array<int, 4> lineColor{};
    int nBackColor = 0xFFFFFF;
    BbPair align;
    BbPair spanFrom;
    BbPair spanTo;

    static CReportCellFrame Of(const CQkbbData& d, int nCol, int nRow);
};
