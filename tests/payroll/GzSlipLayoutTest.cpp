#include "payroll/GzSlipLayout.h"

#include "forms/FormFontMetrics.h"
#include "forms/QkPageSet.h"
#include "platform/LogFont.h"

#include <gtest/gtest.h>

namespace {
// Every character 6 units wide, whatever the font.
class FixedMetrics : public FormFontMetrics
{
public:
    int TextWidth(const LogFont&, int, const QString& strText, bool) const override
    {
        return 6 * int(strText.size());
    }
};

// A4 with 10 mm margins; fonts 10, 12 and 16 units high; spacing 20 units on
// a device of half a unit per 0.1 mm: the body is 950 x 1385.
CQkPageSet page(int nRow = 100)
{
    CQkPageSet ps;
    ps.PageWidth = 2100;
    ps.PageLength = 2970;
    ps.PageLeft = ps.PageTop = ps.PageRight = ps.PageBottom = 100;
    ps.PageRow = nRow;
    ps.m_lfText.lfHeight = -10;
    ps.m_lfHead.lfHeight = -12;
    ps.m_lfTitle.lfHeight = -16;
    return ps;
}

const GzSlipDevice kScreen{0.5, 0.5, 1.8, 0.2, 0, 0, false};
const FixedMetrics kMetrics;
} // namespace

TEST(GzSlipLayoutTest, TwelveItemsInOnePairTwoAcrossThreeDown)
{
    const GzSlipLayout l(page(), kMetrics, kScreen, {12, 1, 40, 30});
    EXPECT_EQ(l.m_body, QRect(50, 50, 950, 1385));
    EXPECT_EQ(l.m_nRows, 12);
    EXPECT_EQ(l.m_nSlipWidth, (30 + 40 + 3) * 6);
    EXPECT_EQ(l.m_nSlipHeight, 13 * 10 + 12 + 16 + 14 * 20);
    EXPECT_EQ(l.m_nAcross, 2);
    EXPECT_EQ(l.m_nDown, 3);
    EXPECT_EQ(l.Pages(25), 5);
    EXPECT_EQ(l.Pages(24), 4);
    EXPECT_EQ(l.Pages(0), 0);
    // The first slip touches the top-left margins, the last of a page the bottom-right ones.
    EXPECT_EQ(l.SlipOrigin(0), QPoint(50, 50));
    // (what integer gaps leave over stays below the last row).
    const QRect last = l.SlipRect(5);
    EXPECT_TRUE(l.m_body.contains(last));
    EXPECT_EQ(last.right(), l.m_body.right());
    EXPECT_LT(l.m_body.bottom() - last.bottom(), l.m_nDown);
    EXPECT_EQ(l.SlipOrigin(7), l.SlipOrigin(1)); // slip 8 is the second of page 2
}

TEST(GzSlipLayoutTest, OneSlipPerPageSitsAtTheTopLeftMargin)
{
    const GzSlipLayout l(page(), kMetrics, kScreen, {30, 1, 100, 40});
    ASSERT_EQ(l.PerPage(), 1) << l.m_nAcross << "x" << l.m_nDown;
    EXPECT_EQ(l.SlipOrigin(0), QPoint(50, 50));
    EXPECT_EQ(l.SlipOrigin(3), QPoint(50, 50));
    EXPECT_EQ(l.Pages(3), 3);
}

TEST(GzSlipLayoutTest, ThirteenItemsInTwoPairsLeaveTheLastRightPairEmpty)
{
    const GzSlipLayout l(page(), kMetrics, kScreen, {13, 2, 8, 6});
    EXPECT_EQ(l.m_nRows, 7);
    EXPECT_EQ(l.m_nSlipWidth, ((6 + 8 + 2) * 2 + 1) * 6);
    EXPECT_EQ(l.ItemAt(0, 1), 1);
    EXPECT_EQ(l.ItemAt(6, 0), 12);
    EXPECT_EQ(l.ItemAt(6, 1), -1);
    EXPECT_EQ(l.ItemLeft(1), 6 + 2 * 6 + 8 * 6 + 6 * 6);
    EXPECT_EQ(l.AmountLeft(0), 6 + 8 * 6 + 6);
}

TEST(GzSlipLayoutTest, NothingFitsOnATooSmallPage)
{
    CQkPageSet ps = page();
    ps.PageWidth = 400; // body 100 units, a slip 438
    const GzSlipLayout l(ps, kMetrics, kScreen, {12, 1, 40, 30});
    EXPECT_EQ(l.m_nAcross, 0);
    EXPECT_EQ(l.Pages(25), 0);
    const GzSlipLayout none(page(), kMetrics, kScreen, {12, 0, 40, 30}); // no header row: one pair
    EXPECT_EQ(none.m_nPairs, 1);
}

// Paper scales the fonts and measures spacing in 0.1 mm, so a slip is taller
// there than the screen's counts assume: printing keeps the screen's counts
// only where they fit.
TEST(GzSlipLayoutTest, PaperTakesTheScreenCountsOnlyWhereTheyFit)
{
    const GzSlipLayout screen(page(22), kMetrics, kScreen, {12, 1, 8, 6});
    GzSlipLayout paper(page(22), kMetrics, {2.0, 2.0, 4.0, 0.2, 40, 30, true}, {12, 1, 8, 6});
    EXPECT_EQ(paper.m_page, QRect(0, 0, (2100 - 80) * 2, (2970 - 60) * 2));
    EXPECT_EQ(paper.m_body.topLeft(), QPoint((100 - 40) * 2, (100 - 30) * 2));
    EXPECT_EQ(paper.m_nTextH, 40);
    EXPECT_EQ(paper.m_nSpacing, 44);
    ASSERT_GT(screen.m_nDown, paper.m_nDown);
    ASSERT_LT(screen.m_nAcross, paper.m_nAcross);
    const int nPaperDown = paper.m_nDown;
    paper.TakeCountsThatFit(screen);
    EXPECT_EQ(paper.m_nAcross, screen.m_nAcross);
    EXPECT_EQ(paper.m_nDown, nPaperDown);
    for (int n = 0; n < paper.PerPage(); ++n)
        EXPECT_TRUE(paper.m_body.contains(paper.SlipRect(n))) << n;
}
