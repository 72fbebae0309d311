#pragma once

#include <array>

// Line codes of the report's table lines; LINE_KEEP lives only in the dialog.
enum LineCode : int
{
    LINE_KEEP = -1,
    LINE_NONE = 0,
    LINE_THIN = 1,
    LINE_THICK = 2,
    LINE_DASHED = 3,
};

// The parts of a rectangle of cells for its lines: the four sides, then the
// inner grid.
enum LinePart : int
{
    LINE_LEFT = 0,
    LINE_TOP = 1,
    LINE_RIGHT = 2,
    LINE_BOTTOM = 3,
    LINE_GRID = 4,
};

// The lines and background of a rectangle of cells. As the result of a query
// a flag says that its part is the same on every segment (cell); as an order
// it says that the part is written. Colours are COLORREF values.
struct LineState
{
    std::array<int, 4> code{}; // left, top, right, bottom
    std::array<bool, 4> setCode{};
    std::array<int, 4> colour{};
    std::array<bool, 4> setColour{};
    int gridCode = LINE_THIN;
    bool setGridCode = false;
    int gridColour = 0xC0C0C0;
    bool setGridColour = false;
    int back = 0xFFFFFF;
    bool setBack = false;

    // The order of toolbar preset nPreset (0 框粗网细 ... 8 去掉边框线) on
    // the queried state: the preset's codes and colours, every other flag
    // cleared. The background is never written.
    static LineState Preset(const LineState& queried, int nPreset);
};
