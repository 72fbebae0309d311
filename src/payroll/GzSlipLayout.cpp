/*
 * Works out where pay slips lie on a page and where the items lie on a slip. The constructor turns
 * page settings, fonts and content sizes into device units and finds how many slips fit across and
 * down; the other methods derive pages and positions from these. SetCounts and TakeCountsThatFit
 * replace the counts, so they must come before pages or positions are asked for.
 */
#include "payroll/GzSlipLayout.h"

#include "forms/FormGeometry.h"
#include "forms/FormLayout.h"
#include "forms/QkPageSet.h"

#include <algorithm>

GzSlipLayout::GzSlipLayout(const CQkPageSet& pageSet, const FormFontMetrics& metrics,
                           const GzSlipDevice& device, const GzSlipContent& content)
{
    // Fonts and line spacing are measured as the form views measure them.
    const FormLayout layout;
    FormGeometry geometry(layout, pageSet, metrics);
    geometry.m_dPaperScaleX = device.dScaleX;
    geometry.m_dPaperScaleY = device.dScaleY;
    geometry.m_dPaperFontScale = device.dFontScale;
    geometry.m_dScreenSpacingScale = device.dScreenSpacingScale;
    const bool bPrinting = device.bPrinting;
    const double fx = device.dScaleX, fy = device.dScaleY;
    const int uL = device.nUnprintableLeft, uT = device.nUnprintableTop;

    m_page = QRect(0, 0, int((pageSet.PageWidth - 2 * uL) * fx), int((pageSet.PageLength - 2 * uT) * fy));
    // Margins count from the paper's edge, but positions from the printable area's: a margin of
    // 100 with 20 unprintable at scale 0.5 gives 40.
    const int nLeft = int((pageSet.PageLeft - uL) * fx), nTop = int((pageSet.PageTop - uT) * fy);
    const int nRight = int((pageSet.PageRight - uL) * fx), nBottom = int((pageSet.PageBottom - uT) * fy);
    // A QRect made of two points includes both, hence the - 1: a page 1000 wide with margins of 50
    // runs from 50 to 949, 900 wide.
    m_body = QRect(QPoint(nLeft, nTop), QPoint(m_page.width() - nRight - 1, m_page.height() - nBottom - 1));

    m_nW = geometry.CharWidth(FormRegion::Text, bPrinting);
    m_nTextH = geometry.FontHeight(FormRegion::Text, bPrinting);
    m_nHeadH = geometry.FontHeight(FormRegion::Head, bPrinting);
    m_nTopicH = geometry.FontHeight(FormRegion::Topic, bPrinting);
    m_nSpacing = geometry.GetLineSpacing(bPrinting);
    m_nItemW = m_nW * content.nItemWidth;
    m_nAmountW = m_nW * content.nAmountWidth;
    m_nPairs = std::max(1, content.nPairs); // a template without header rows still has one pair
    m_nItems = std::max(0, content.nItems);
    // Rounds up: 7 items in 2 pairs take 6 / 2 + 1 = 4 rows. No items must be caught apart, as the
    // formula would give one row.
    m_nRows = m_nItems > 0 ? (m_nItems - 1) / m_nPairs + 1 : 0;
    // Widths of 8 and 6 with 2 pairs give (6 + 8 + 2) * 2 + 1 = 33 characters.
    m_nSlipWidth = ((content.nAmountWidth + content.nItemWidth + 2) * m_nPairs + 1) * m_nW;
    m_nSlipHeight = m_nTextH * (m_nRows + 1) + m_nHeadH + m_nTopicH + (m_nRows + 2) * m_nSpacing;
    // Neighbouring slips keep at least two characters across and a text line
    // down between them, so one slip's name never runs into the next one's code.
    m_nMinGapX = 2 * m_nW;
    m_nMinGapY = m_nTextH;
    // The last slip needs no gap after it, so one gap is added to the body: three slips of 320
    // with gaps of 20 fill 1000, and 1020 is three times 340.
    m_nAcross = fit(m_body.width() + m_nMinGapX, m_nSlipWidth + m_nMinGapX);
    m_nDown = fit(m_body.height() + m_nMinGapY, m_nSlipHeight + m_nMinGapY);
}

void GzSlipLayout::SetCounts(int nAcross, int nDown)
{
    m_nAcross = nAcross;
    m_nDown = nDown;
}

void GzSlipLayout::TakeCountsThatFit(const GzSlipLayout& screen)
{
    // Takes the smaller count each way: 3 by 4 on the screen and 2 by 5 here give 2 by 4.
    SetCounts(std::min(screen.m_nAcross, m_nAcross), std::min(screen.m_nDown, m_nDown));
}

int GzSlipLayout::Pages(int nSlips) const
{
    if (PerPage() <= 0 || nSlips <= 0)
        return 0;
    // Nine slips at four a page give 8 / 4 + 1 = 3 pages.
    return (nSlips - 1) / PerPage() + 1;
}

QPoint GzSlipLayout::Origin(int c, int r) const
{
    // The room left over goes between the slips: two slips of 320 in a body of 1000 stand 360
    // apart. A single one starts at the body's edge, and the test avoids dividing by zero.
    const int gapX = m_nAcross < 2 ? 0 : (m_body.width() - m_nAcross * m_nSlipWidth) / (m_nAcross - 1);
    const int gapY = m_nDown < 2 ? 0 : (m_body.height() - m_nDown * m_nSlipHeight) / (m_nDown - 1);
    return {m_body.left() + c * (m_nSlipWidth + gapX), m_body.top() + r * (m_nSlipHeight + gapY)};
}

QPoint GzSlipLayout::SlipOrigin(int n) const
{
    Q_ASSERT(PerPage() > 0);
    const int k = n % PerPage();
    // Slips fill a page row by row: with 3 across and 2 down, slip 7 is the second of its page,
    // column 1, row 0.
    return Origin(k % m_nAcross, k / m_nAcross);
}

QRect GzSlipLayout::SlipRect(int n) const
{
    return QRect(SlipOrigin(n), QSize(m_nSlipWidth, m_nSlipHeight));
}

int GzSlipLayout::ItemAt(int j, int p) const
{
    const int nItem = m_nPairs * j + p;
    // With 7 items in 2 pairs, row 3 has item 6 and then a blank cell, -1. p needs its own bound,
    // since p = 2 in row 0 would name the first item of row 1.
    return j >= 0 && j < m_nRows && p >= 0 && p < m_nPairs && nItem < m_nItems ? nItem : -1;
}

int GzSlipLayout::ItemLeft(int p) const
{
    // With characters 10 wide, items 80 and amounts 60, pair 0 starts at 10 and pair 1 at 170.
    return m_nW + p * (2 * m_nW + m_nItemW + m_nAmountW);
}
