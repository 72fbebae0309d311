#include "report/LineState.h"

#include <iterator>

namespace {
constexpr int kBlack = 0x000000;

// Frame and grid of each preset: a code, or LINE_KEEP for a part left alone;
// a kept frame colour is marked by bFrameColour false.
struct PresetRow
{
    int nFrame;
    bool bFrameColour;
    int nGrid;
};

constexpr PresetRow kPresets[] = {
    {LINE_THICK, true, LINE_THIN},  // 框粗网细
    {LINE_THICK, true, LINE_NONE},  // 框粗网无
    {LINE_THIN, true, LINE_THIN},   // 框网皆细
    {LINE_THICK, true, LINE_KEEP},  // 框粗
    {LINE_THIN, true, LINE_KEEP},   // 框细
    {LINE_KEEP, false, LINE_THICK}, // 网粗
    {LINE_KEEP, false, LINE_THIN},  // 网细
    {LINE_KEEP, false, LINE_NONE},  // 去掉网格线
    {LINE_NONE, false, LINE_NONE},  // 去掉边框线
};
} // namespace

LineState LineState::Preset(const LineState& queried, int nPreset)
{
    LineState s = queried;
    s.setCode.fill(false);
    s.setColour.fill(false);
    s.setGridCode = s.setGridColour = s.setBack = false;
    if (nPreset < 0 || nPreset >= int(std::size(kPresets)))
        return s;
    const PresetRow& row = kPresets[nPreset];
    for (int i = 0; i < 4; ++i) {
        if (row.nFrame != LINE_KEEP) {
            s.code[i] = row.nFrame;
            s.setCode[i] = true;
        }
        if (row.bFrameColour) {
            s.colour[i] = kBlack;
            s.setColour[i] = true;
        }
    }
    if (row.nGrid != LINE_KEEP) {
        s.gridCode = row.nGrid;
        s.gridColour = kBlack;
        s.setGridCode = s.setGridColour = true;
    }
    return s;
}
