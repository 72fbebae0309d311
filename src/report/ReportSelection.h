#pragma once

#include "report/QkbbData.h"

#include <QByteArray>
#include <QList>

// The selection of a report as the views and the document's operations read
// it: in SEL_CELLS the cells of the earlier ranges (arrRanges) and of the
// block (rectSel, anchor and moving corner); else the current cell, with its
// selected text in SEL_TEXT. The two steps that put it in order work on a
// report the document is changing.
class CReportSelection
{
public:
    // nLayer: the edit layer whose text the caret moves in.
    CReportSelection(const CQkbbData& data, int nLayer) : m_data(data), m_nLayer(nLayer) {}

    // arrRanges with the normalised rectSel after them in SEL_CELLS; else the
    // current cell when bCurrentOtherwise, else arrRanges alone.
    QList<BbRect> Ranges(bool bCurrentOtherwise) const;
    // The cells of the ranges (or the current cell) in one box.
    BbRect Box() const;
    // Whether a cell, or with -1 a column header, row header or the corner
    // box, is selected.
    bool Contains(int nCol, int nRow) const;
    bool RangeContains(const BbRect& range, int nCol, int nRow) const;
    // The current cell's text in the edit layer without its codes.
    QByteArray CurrentVisibleText() const;

    static BbRect Normalized(const BbRect& r);
    static BbRect BoundingBox(const BbRect& a, const BbRect& b);
    // r normalised and cut to the grid, so that no cell index wraps into another row.
    static BbRect InGrid(const BbRect& r, int nColNum, int nRowNum);
    // d's rectSel brought into the grid.
    static BbRect Clamped(const CQkbbData& d);
    static void Clamp(CQkbbData& d) { d.rectSel = Clamped(d); }
    // Ends any selection: the block on the current cell, no text selected.
    static void Collapse(CQkbbData& d);

private:
    const CQkbbData& m_data;
    int m_nLayer;
};
