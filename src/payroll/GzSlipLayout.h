#pragma once

#include <QPoint>
#include <QRect>

#include <algorithm>

class CQkPageSet;
class FormFontMetrics;

// What the pay slips put on a slip: the number of items, the item and amount
// column pairs side by side and the widths of the two columns in characters.
struct GzSlipContent
{
    int nItems = 0;
    int nPairs = 1;
    int nItemWidth = 8;
    int nAmountWidth = 6;
};

// A device the slips are laid out on: device units per 0.1 mm, the
// printer's unprintable left and top edges (0.1 mm), and for paper the font
// scale that FormGeometry applies to the stored font heights.
struct GzSlipDevice
{
    double dScaleX = 0.38; // device units per 0.1 mm across (the screen's)
    double dScaleY = 0.305;
    double dFontScale = 1.8;          // paper only
    double dScreenSpacingScale = 0.2; // screen only: units per 0.1 mm of line spacing
    int nUnprintableLeft = 0;         // 0.1 mm
    int nUnprintableTop = 0;          // 0.1 mm
    bool bPrinting = false;
};

// The pay slips' page geometry, in device units, as a function of the page
// settings and the font metrics alone: the page body, the measures of one
// slip, how many fit across and down with room between them, and where each
// one stands. The pay slip view draws from it on the screen and on paper;
// tests measure it without a window.
class GzSlipLayout
{
public:
    GzSlipLayout() = default;
    GzSlipLayout(const CQkPageSet& pageSet, const FormFontMetrics& metrics, const GzSlipDevice& device,
                 const GzSlipContent& content);

    // Another layout's counts across and down, as the screen's are reused on
    // paper. The slips are spread over the body with these counts.
    void SetCounts(int nAcross, int nDown);
    // The counts of the screen where they fit on this (paper) layout, else
    // this layout's own, axis by axis: a slip never leaves the page body.
    void TakeCountsThatFit(const GzSlipLayout& screen);

    int PerPage() const { return m_nAcross * m_nDown; }
    // Pages for nSlips slips; 0 when no slip fits or there are none.
    int Pages(int nSlips) const;
    // The top-left corner of the slip in column c and row r of a page.
    QPoint Origin(int c, int r) const;
    // Slip n of the whole run on its page: its corner.
    QPoint SlipOrigin(int n) const;
    QRect SlipRect(int n) const;
    // The item a cell of a slip shows: row j, pair p; -1 when the cell stays
    // empty.
    int ItemAt(int j, int p) const;

    // Left edge of pair p's item and amount cells, from the slip's left.
    int ItemLeft(int p) const;
    int AmountLeft(int p) const { return ItemLeft(p) + m_nItemW + m_nW; }

    QRect m_page; // the page extent, from (0, 0)
    QRect m_body; // the page inside the margins
    int m_nW = 0; // width of "T" in the TEXT font
    int m_nTextH = 0, m_nHeadH = 0, m_nTopicH = 0;
    int m_nSpacing = 0;
    int m_nItemW = 0, m_nAmountW = 0;
    int m_nPairs = 1;
    int m_nItems = 0;
    int m_nRows = 0; // item rows per slip
    int m_nSlipWidth = 0, m_nSlipHeight = 0;
    int m_nAcross = 0, m_nDown = 0;
    int m_nMinGapX = 0, m_nMinGapY = 0; // the least room between neighbouring slips

private:
    static int fit(int nRoom, int nMeasure) { return nMeasure > 0 ? std::max(0, nRoom / nMeasure) : 0; }
};
