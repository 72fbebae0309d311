/*
 * Checks the pixel arithmetic of the report view, the choice of the first visible column when
 * scrolling, and the word that help looks up at a caret. Everything is computed from plain values:
 * a small data object for the geometry, lists of column sizes for the scrolling, and a text with a
 * caret position for the keyword.
 */
#include "report/HelpKeyword.h"
#include "report/ReportGeometry.h"

#include "common/QkColumn.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {
constexpr double kPx = CReportGeometry::kScreenPixelsPerTenthMm;

// Fills only the sizes, counts and zoom. The first of the two rows is 1 unit high, so that it
// vanishes on screen.
CQkbbData grid(int nCols, int nWidth, int nZoom)
{
    CQkbbData data;
    data.nColNum = nCols;
    data.nRowNum = 2;
    data.arrColWidth.fill(nWidth, nCols);
    data.arrRowHeight = {1, 60};
    data.nScrFact = nZoom;
    return data;
}
} // namespace

TEST(ReportGeometry, PixelsAtTheZoom)
{
    struct Case
    {
        int nZoom;
        int nRowBar;
        int nColBar;
        int nFont;
        int nColumn;
    };
    // The fraction is dropped after the zoom is applied: a width of 100 gives 37 at zoom 100 but
    // 75 at 200, not 74.
    const Case cases[] = {
        {100, 30, 20, 16, 37}, {50, 15, 10, 6, 18}, {25, 7, 5, 1, 9}, {200, 60, 40, 36, 75}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nZoom);
        EXPECT_EQ(CReportGeometry::RowBarWidth(c.nZoom), c.nRowBar);
        EXPECT_EQ(CReportGeometry::ColumnBarHeight(c.nZoom), c.nColBar);
        EXPECT_EQ(CReportGeometry::HeaderFontHeight(c.nZoom), c.nFont);
        EXPECT_EQ(CReportGeometry::Pixels(100, c.nZoom, kPx), c.nColumn);
    }
    const CQkbbData data = grid(3, 100, 100);
    const CReportGeometry geometry(data, kPx, kPx, true, true);
    // Three columns of 37 make 111, where truncating their sum just once would give at least 112.
    EXPECT_EQ(geometry.CellTopLeft(3, 0), QPoint(30 + 111, 20)); // each column truncated on its own
    EXPECT_EQ(geometry.RowHeight(0), 0);                         // 0.1 mm takes no pixel
    // Row 1 starts right under the column bar at 20, because row 0 has no height.
    EXPECT_EQ(geometry.CellRect(1, 1), QRect(30 + 37, 20, 37, 22));
    EXPECT_EQ(CReportGeometry(data, kPx, kPx, false, true).HeaderSize(), QSize(0, 20));
    // Columns count from 0, so 26 is the first name with two letters.
    EXPECT_EQ(GetColumnName(26), "AA");
}

TEST(ReportGeometry, ScrollingByWholeColumns)
{
    const QList<int> sizes{500, 40, 40, 40};
    EXPECT_EQ(ReportScroll::PageForward(sizes, 0, 300), 1); // a column wider than the window
    // Columns 1 and 2 take 80 of the 100 pixels and a third would not fit, so the next page starts
    // at 3.
    EXPECT_EQ(ReportScroll::PageForward(sizes, 1, 100), 3);
    EXPECT_EQ(ReportScroll::PageForward(sizes, 3, 100), 3); // never past the last
    EXPECT_EQ(ReportScroll::PageBack(sizes, 3, 100), 1);
    EXPECT_EQ(ReportScroll::PageBack(sizes, 1, 100), 0); // at least one step
    EXPECT_EQ(ReportScroll::ThumbTrack(sizes, 0), 0);
    // Column 1 covers the positions 500 to 539.
    EXPECT_EQ(ReportScroll::ThumbTrack(sizes, 510), 1);
    EXPECT_EQ(ReportScroll::ThumbTrack(sizes, 9999), 3);
    EXPECT_EQ(ReportScroll::Start(sizes, 2), 540);
}

TEST(ReportGeometry, RevealingAColumnWholeAndFillingTheWindow)
{
    const QList<int> sizes{40, 40, 40, 40, 40, 0, 40};
    struct Case
    {
        const char* name;
        int nFirst, nIndex, nVisible, nExpected;
    };
    // For "half out at the end", columns 0 to 3 need 160 pixels and only 150 are visible; starting
    // at 1 needs 120, so 1 is the smallest move that shows column 3 whole.
    const Case reveal[] = {
        {"already whole", 0, 2, 120, 0},
        {"half out at the end", 0, 3, 150, 1},
        {"the last behind a hidden one", 0, 6, 100, 4},
        {"before the first", 4, 1, 100, 1},
        {"wider than the window", 0, 3, 30, 3},
    };
    for (const Case& c : reveal) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReportScroll::Reveal(sizes, c.nFirst, c.nIndex, c.nVisible), c.nExpected);
    }
    EXPECT_EQ(ReportScroll::Fill(sizes, 6, 100), 4);  // 40 + 0 + 40 fit, one more would not
    EXPECT_EQ(ReportScroll::Fill(sizes, 6, 1000), 0); // the whole report fits
    // Columns 1 to 6 add up to 200, more than 100, so the first column stays.
    EXPECT_EQ(ReportScroll::Fill(sizes, 1, 100), 1);  // the rest is longer than the window
}

TEST(ReportGeometry, HelpKeywordAroundTheCaret)
{
    struct Case
    {
        const char* text;
        int nCaret;
        const char* word;
    };
    // The caret may stand inside the word, right behind it (5 in "1+row(3)") or right before it (0
    // in "sum(a1)"). Between a number and an operator there is no keyword.
    const Case cases[] = {
        {"1+row(3)", 3, "row"}, {"1+row(3)", 5, "row"}, {"#y+1", 2, "#"},
        {"1+2", 1, ""},         {"sum(a1)", 0, "sum"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GetHelpKeyword(QString::fromUtf8(c.text), c.nCaret), QString::fromUtf8(c.word));
    }
}
