#include "report/BbPagination.h"

#include <gtest/gtest.h>

namespace {
// A4 portrait, margins 200, 250, 200, 200, fixed area (1, 2, 1, 1): a left and
// a right fixed column of 200 around nBody body columns of 300, two top
// fixed rows, nRows body rows of 100 and one bottom fixed row.
CQkbbContent Sheet(int nBody = 10, int nRows = 5)
{
    CQkbbContent d;
    d.nColNum = nBody + 2;
    d.nRowNum = nRows + 3;
    d.arrColWidth.fill(300, d.nColNum);
    d.arrColWidth.first() = d.arrColWidth.last() = 200;
    d.arrRowHeight.fill(100, d.nRowNum);
    return d;
}

QList<int> SliceWidths(const CBbPagination& p, int nScale)
{
    QList<int> widths;
    for (int i = 0; i < p.CountPages(nScale).first; ++i) {
        const BbRect b = p.GetPageBlock(i, 0, nScale);
        widths.append(b.right - b.left);
    }
    return widths;
}
} // namespace

TEST(BbPaginationTest, BodyColumnsFillPagesWhileTheyStayBelowTheBodyWidth)
{
    const CQkbbContent d = Sheet();
    const CBbPagination p(d, false, false);
    BbPair area;
    ASSERT_TRUE(p.GetBodyArea(100, area));
    EXPECT_EQ(area.first, 1300);
    EXPECT_EQ(SliceWidths(p, 100), (QList<int>{4, 4, 2}));
    EXPECT_EQ(p.GetPageBlock(1, 0, 100), (BbRect{5, 2, 9, 7}));
    ASSERT_TRUE(p.GetBodyArea(50, area));
    EXPECT_EQ(area.first, 3000);
    EXPECT_EQ(SliceWidths(p, 50), (QList<int>{9, 1}));
}

TEST(BbPaginationTest, AColumnWiderThanTheBodyMakesItsOwnPageAndNoEmptyOne)
{
    CQkbbContent d = Sheet(3);
    d.arrColWidth[2] = 2000;
    EXPECT_EQ(SliceWidths(CBbPagination(d, false, false), 100), (QList<int>{1, 1, 1}));
    d = Sheet(2);
    d.arrColWidth[2] = 2000; // the last body column
    EXPECT_EQ(SliceWidths(CBbPagination(d, false, false), 100), (QList<int>{1, 1}));
}

TEST(BbPaginationTest, NoBodyOrNoRoomGivesNoPages)
{
    CQkbbContent d = Sheet();
    d.rectStatic.bottom = d.nRowNum - d.rectStatic.top;
    EXPECT_EQ(CBbPagination(d, false, false).CountPages(100), (BbPair{0, 0}));
    EXPECT_EQ(CBbPagination(d, false, false).GetPageBlock(0, 0, 100), BbRect());
    d = Sheet();
    d.rectBound.left = 1900;
    EXPECT_EQ(CBbPagination(d, false, false).CountPages(100), (BbPair{0, 0}));
}

TEST(BbPaginationTest, ABreakValueEndsThePageAfterThatColumnOrRow)
{
    CQkbbContent d = Sheet();
    d.arrColBreaks = {2};
    d.arrRowBreaks = {3};
    const CBbPagination p(d, false, false);
    EXPECT_EQ(SliceWidths(p, 100), (QList<int>{2, 4, 4}));
    EXPECT_EQ(p.CountPages(100).second, 2);
    EXPECT_EQ(p.GetPageBlock(0, 1, 100), (BbRect{1, 4, 3, 7}));
}

// Regression: hidden columns or rows cut off by a break, or following a
// column wider than the body, made a page of nothing but the fixed ones.
TEST(BbPaginationTest, HiddenColumnsOrRowsMakeNoPageOfTheirOwn)
{
    const struct
    {
        const char* name;
        int nBody;
        int nRows;
        QList<BbPair> colWidths;  // (column, width) set on the sheet
        QList<BbPair> rowHeights; // (row, height)
        QList<int> colBreaks;
        QList<int> rowBreaks;
        bool bByRow;
        QList<int> colSlices; // columns of each page across
        QList<int> rowSlices; // rows of each page down
    } cases[] = {
        {"after a column break", 10, 5, {{9, 0}, {10, 0}}, {}, {8}, {}, false, {4, 6}, {5}},
        {"between two column breaks", 10, 5, {{3, 0}}, {}, {2, 3}, {}, false, {3, 4, 3}, {5}},
        {"before a break at the start", 10, 5, {{1, 0}}, {}, {1}, {}, false, {5, 4, 1}, {5}},
        {"after a wide column", 3, 5, {{2, 2000}, {3, 0}}, {}, {}, {}, false, {1, 2}, {5}},
        {"all of the body", 2, 5, {{1, 0}, {2, 0}}, {}, {1}, {}, false, {2}, {5}},
        {"after a row break", 2, 12, {}, {{11, 0}, {12, 0}, {13, 0}}, {}, {10}, false, {2}, {12}},
        {"row by row", 2, 12, {}, {{12, 0}, {13, 0}}, {}, {}, true, {2}, {5, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CQkbbContent d = Sheet(c.nBody, c.nRows);
        for (const BbPair& w : c.colWidths)
            d.arrColWidth[w.first] = w.second;
        for (const BbPair& h : c.rowHeights)
            d.arrRowHeight[h.first] = h.second;
        d.arrColBreaks = c.colBreaks;
        d.arrRowBreaks = c.rowBreaks;
        const CBbPagination p(d, c.bByRow, false);
        EXPECT_EQ(SliceWidths(p, 100), c.colSlices);
        QList<int> rows;
        for (int i = 0; i < p.CountPages(100).second; ++i) {
            const BbRect b = p.GetPageBlock(0, i, 100);
            rows.append(b.bottom - b.top);
        }
        EXPECT_EQ(rows, c.rowSlices);
    }
}

TEST(BbPaginationTest, RowByRowCountsTheFixedRowsWithEveryRowAndIgnoresRowBreaks)
{
    // Length (2970 - 450) - 300 = 2220; each row with its fixed rows takes 400.
    CQkbbContent d = Sheet(2, 12);
    d.arrRowBreaks = {4};
    const CBbPagination normal(d, false, false);
    EXPECT_EQ(normal.CountPages(100).second, 2);
    const CBbPagination byRow(d, true, false);
    EXPECT_EQ(byRow.CountPages(100).second, 3); // 5, 5 and 2 rows
    EXPECT_EQ(byRow.GetPageBlock(0, 1, 100), (BbRect{1, 7, 3, 12}));
}

TEST(BbPaginationTest, PagesAreTakenAcrossFirstUnlessBitZeroAsksDownFirst)
{
    const BbRect grid{0, 0, 2, 1}; // 3 across, 2 down
    struct Case
    {
        int nPage;
        BbPair across;
        BbPair down;
    } cases[] = {{1, {0, 0}, {0, 0}}, {2, {1, 0}, {0, 1}}, {4, {0, 1}, {1, 1}}, {6, {2, 1}, {2, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nPage);
        EXPECT_EQ(CBbPagination::PagePosition(c.nPage, grid, false), c.across);
        EXPECT_EQ(CBbPagination::PagePosition(c.nPage, grid, true), c.down);
    }
}

// Regression: fixed counts below 0, as a report file or table from elsewhere
// can hold, took columns and rows outside the grid into the body, and
// printing read their sizes past the end of the report.
TEST(BbPaginationTest, FixedCountsBelowZeroFixNothing)
{
    CQkbbContent none = Sheet();
    none.rectStatic = {0, 0, 0, 0};
    const CBbPagination expected(none, false, false);
    for (const BbRect fixed : {BbRect{-1, -2, -3, -1}, BbRect{0, 0, INT_MIN, INT_MIN}}) {
        CQkbbContent d = Sheet();
        d.rectStatic = fixed;
        const CBbPagination p(d, false, false);
        BbRect body;
        ASSERT_TRUE(p.GetBodyBlock(body));
        EXPECT_EQ(body, (BbRect{0, 0, d.nColNum, d.nRowNum}));
        const BbPair pages = p.CountPages(100);
        ASSERT_EQ(pages, expected.CountPages(100));
        for (int i = 0; i < pages.first; ++i)
            EXPECT_EQ(p.GetPageBlock(i, pages.second - 1, 100),
                      expected.GetPageBlock(i, pages.second - 1, 100));
    }
}
