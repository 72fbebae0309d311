#pragma once

#include "report/BbFontState.h"
#include "report/LineState.h"
#include "report/QkbbData.h"

#include <QByteArray>

// The formats found in a report's selection (CReportSelection), as the format
// bar, the format dialogs and the calculator read them.
class CReportSelectionFormat
{
public:
    // nLayer: the edit layer whose texts are read.
    CReportSelectionFormat(const CQkbbData& data, int nLayer) : m_data(data), m_nLayer(nLayer) {}

    // The font at the selection's start, and in mixed ESC and letter of each
    // attribute that varies inside it.
    void FontState(BbFontState& font, QByteArray& mixed) const;
    // The current cell's number format pair; bSame false when a cell of the
    // selection differs.
    void NumFormatState(BbPair& format, bool& bSame) const;
    // The selection's numbers joined by "+" for the calculator.
    QByteArray SumText() const;
    // The normalised block of the line commands (the selected block or the
    // current cell), cut to the grid; false without rows or columns or on
    // several ranges.
    bool LineRectangle(BbRect& rc) const;
    // The lines of that block; false, nothing read, when there is none.
    bool Lines(LineState& state) const;
    // The anchor cell's alignment pair, whether each code is the same over
    // the selection, and whether it has several ranges.
    void Alignment(int hv[2], bool set[2], bool* pMulti) const;
    // The selected block (or current cell), its first column's width and
    // first row's height (0.1 mm), and whether all columns (rows) share them.
    void Sizes(BbRect& rc, BbPair& size, bool uniform[2]) const;

    // Calls f(nPoint, bVertical, nPart) for every segment of rectangle r: the
    // vertical segment below each grid point (first member) and the
    // horizontal one to its right (second member), with the part it belongs to.
    template <typename F> static void ForEachSegment(const BbRect& r, int nColNum, F f)
    {
        for (int y = r.top; y <= r.bottom + 1; ++y)
            for (int x = r.left; x <= r.right + 1; ++x) {
                const int nPoint = x + y * (nColNum + 1);
                if (y <= r.bottom)
                    f(nPoint, true, x == r.left ? LINE_LEFT : x == r.right + 1 ? LINE_RIGHT : LINE_GRID);
                if (x <= r.right)
                    f(nPoint, false, y == r.top ? LINE_TOP : y == r.bottom + 1 ? LINE_BOTTOM : LINE_GRID);
            }
    }

private:
    const CQkbbData& m_data;
    int m_nLayer;
};
