/*
 * Checks FormGeometry, which turns a FormLayout, the page settings and font measures into
 * coordinates and finds the cell under a point. A bool argument chooses between paper (true) and
 * the screen (false); the screen side depends on the client size and scroll position.
 * HalfHeightMetrics gives widths by a fixed rule, so most expected values are worked out from the
 * geometry's own margins, character widths and row heights.
 */
#include "forms/FormGeometry.h"

#include "forms/FormFontMetrics.h"
#include "forms/QkPageSet.h"
#include "platform/Gbk.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {
// Every GBK byte is half the font's height wide.
class HalfHeightMetrics : public FormFontMetrics
{
public:
    int TextWidth(const LogFont&, int nPixelHeight, const QString& strText, bool) const override
    {
        // The division comes first and drops the remainder: a height of 15 gives 7 per byte, so
        // three bytes are 21 wide.
        return nPixelHeight / 2 * GbkLength(strText);
    }
};

class FormGeometryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        layout.SetSample();
        geometry.SetClientSize({800, 600});
    }
    FormLayout layout;
    CQkPageSet pageSet;
    HalfHeightMetrics metrics;
    // Works on the fixture's own layout and pageSet: tests change m_nRows or PageRow and ask again
    // without handing them over anew. It is declared last because it is given the other three.
    FormGeometry geometry{layout, pageSet, metrics};
};
} // namespace

TEST_F(FormGeometryTest, SampleLayout)
{
    EXPECT_EQ(layout.m_nRows, 10);
    EXPECT_EQ(layout.m_nCols, 5);
    EXPECT_EQ(layout.m_colWidths, QList<int>({20, 10, 6, 12, 18}));
    EXPECT_EQ(layout.m_nFormHeadRows, 1);
    EXPECT_EQ(layout.m_nFormFootRows, 1);
    EXPECT_EQ(layout.GetCellCount(0, "HEAD"), 5);
    EXPECT_EQ(layout.GetCellCount(0, "TAIL"), 2);
    EXPECT_EQ(layout.GetMaxNoteItems("FOOT"), 2);
    EXPECT_EQ(layout.GetCellCount(0, "TEXT"), 5);
}

TEST_F(FormGeometryTest, PaperColumnsFillTheUsableWidthExactly)
{
    // Covers uneven widths, a single column, equal widths, and a width of 0 in first place, which
    // must still leave a cell's text width at 0 or more.
    const QList<QList<int>> widthLists = {
        {20, 10, 6, 12, 18}, {1}, {3, 3, 3, 3, 3, 3, 3}, {0, 40, 7}, {13, 2, 9}};
    for (const QList<int>& widths : widthLists) {
        SCOPED_TRACE(widths.size());
        layout.SetColumnWidths(widths);
        const FormMargins m = geometry.GetMargins(true);
        const int W = geometry.CharWidth("TEXT", true);
        // Text starts one character inside the left margin.
        EXPECT_EQ(geometry.GetColumnTextX(0, true), m.nLeft + W);
        EXPECT_EQ(geometry.GetColumnTextX(int(widths.size()), true),
                  int(pageSet.PageWidth * 0.7085) - m.nRight);
        for (int c = 0; c < widths.size(); ++c) {
            EXPECT_GE(geometry.GetCellTextWidth(c, true, "TEXT", 0), 0) << c;
            // Each column but the last starts its neighbour a whole number of characters along;
            // the last one takes up the remainder, so it is left out here.
            if (c + 1 < widths.size()) {
                EXPECT_EQ((geometry.GetColumnTextX(c + 1, true) - m.nLeft - W) % W, 0)
                    << "whole characters " << c;
            }
        }
    }
}

TEST_F(FormGeometryTest, PaperMarginsLessTheUnprintableEdge)
{
    geometry.m_nUnprintableLeft = 50;
    geometry.m_nUnprintableTop = 40;
    geometry.m_dPaperScaleX = geometry.m_dPaperScaleY = 2.0;
    const FormMargins m = geometry.GetMargins(true);
    EXPECT_EQ(m.nLeft, 300);
    EXPECT_EQ(m.nTop, 320);
    EXPECT_EQ(m.nRight, 300);
    EXPECT_EQ(m.nBottom, 320);
    EXPECT_EQ(geometry.GetPageExtent(true), QSize(4000, 5780));
}

TEST_F(FormGeometryTest, RowsPerPageAndPageCount)
{
    const int nFixed = geometry.GetFixedHeight(true);
    const int t = geometry.FontHeight("TEXT", true) + geometry.GetLineSpacing(true);
    const int k = (geometry.GetPageExtent(true).height() - nFixed) / t;
    // With k of at least 2, "one row" and "a full page" are different cases.
    ASSERT_GT(k, 1);
    // What the fixed parts leave of the page, divided by font height plus line spacing, rounded
    // down. So k rows fill one page and k + 1 need a second.
    EXPECT_EQ(geometry.GetRowsPerPage(true), k);
    struct Case
    {
        const char* name;
        int rows;
        int pages;
    } cases[] = {
        {"one row", 1, 1}, {"a full page", k, 1}, {"one row more", k + 1, 2}, {"three pages", 3 * k, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layout.m_nRows = c.rows;
        EXPECT_EQ(geometry.GetPageCount(true), c.pages);
    }
    pageSet.PageRow = 3000; // a line spacing higher than the page
    // When not even one row fits, the row count is 0 and the page count is -1, which callers must
    // tell from a real count.
    EXPECT_EQ(geometry.GetRowsPerPage(true), 0);
    EXPECT_EQ(geometry.GetPageCount(true), -1);
}

TEST_F(FormGeometryTest, ScreenTableEndsAtTheRightMarginAndTotalsStayWhileScrolling)
{
    const FormMargins m = geometry.GetMargins(false);
    EXPECT_EQ(geometry.GetColumnTextX(layout.m_nCols, false), 800 - m.nRight);
    EXPECT_EQ(geometry.GetPageExtent(false), QSize(800, 600));
    const int nFootTop = geometry.GetRowTop(0, false, "FORMFOOT");
    const int nRow3 = geometry.GetRowTop(3, false, "TEXT");
    geometry.SetScrollTop(2);
    EXPECT_EQ(geometry.GetRowTop(0, false, "FORMFOOT"), nFootTop);
    // Scrolled by two rows, row 5 stands where row 3 stood, while the totals row keeps its place.
    EXPECT_EQ(geometry.GetRowTop(5, false, "TEXT"), nRow3);
    // A narrow window: natural widths, the table wider than the window.
    geometry.SetClientSize({200, 600});
    const int W = geometry.CharWidth("TEXT", false);
    // The first sample column is 20 characters wide and takes 21 with the gap; the leading W is
    // the inset of the first text.
    EXPECT_EQ(geometry.GetColumnTextX(1, false), m.nLeft + W + 21 * W);
    geometry.SetClientSize({0, 0});
    // A window without size gives 0 for positions and rows alike.
    EXPECT_EQ(geometry.GetColumnTextX(3, false), 0);
    EXPECT_EQ(geometry.GetRowsPerPage(false), 0);
}

TEST_F(FormGeometryTest, NoteItemsStandAtThousandthsOfTheUsableWidth)
{
    const FormMargins m = geometry.GetMargins(true);
    const int nUsable = geometry.GetPageExtent(true).width() - m.nLeft - m.nRight;
    EXPECT_EQ(geometry.GetColumnTextX(1, true, "HEAD", 0, true), m.nLeft + int(nUsable * 440.0 / 1000));
    // With the last argument false, the first is itself a position in thousandths: 500 is the
    // middle. With true, as above, it is an item's index, and item 1 of the head line stands at
    // 440.
    EXPECT_EQ(geometry.GetColumnTextX(500, true, "TAIL", 0, false), m.nLeft + nUsable / 2);
    EXPECT_EQ(geometry.GetCellTextWidth(1, true, "FOOT", 0), 20 * geometry.CharWidth("FOOT", true));
}

TEST_F(FormGeometryTest, PageSettingsWidthsFollowTheColumns)
{
    // Two widths do not match five columns, so the page settings take over the layout's widths.
    pageSet.m_arrWidths = {8, 9};
    layout.SyncColumnWidths(pageSet);
    EXPECT_EQ(pageSet.m_arrWidths, QList<int>({20, 10, 6, 12, 18}));
    // Here the counts match and the layout takes the widths from the page settings; 0 and -1 are
    // no usable widths and become 14.
    pageSet.m_arrWidths = {8, 0, 5, -1, 7};
    layout.SyncColumnWidths(pageSet);
    EXPECT_EQ(layout.m_colWidths, QList<int>({8, 14, 5, 14, 7}));
}

TEST_F(FormGeometryTest, HitTestNamesRegionsBordersAndLines)
{
    const int W = geometry.CharWidth("TEXT", false);
    const auto mid = [&](int r, int c, const QString& region) {
        const QRect rc = geometry.GetCellRect(r, c, region, false);
        return rc.center();
    };
    const QPoint cell = mid(5, 2, "TEXT");
    const int nRowY = mid(5, 0, "TEXT").y();
    const int nLine3 = geometry.GetColumnLineX(3, false);
    struct Case
    {
        const char* name;
        QPoint pt;
        int row;
        int col;
        QString region;
    } cases[] = {
        {"body cell", cell, 5, 2, "TEXT"},
        {"left border of row 5", {geometry.GetColumnLineX(0, false) - W, nRowY}, 5, 0, "TEXTL"},
        {"line left of column 3", {nLine3, nRowY}, 5, 3, "TEXTH"},
        {"right of the table", {geometry.GetColumnLineX(5, false) + 2, nRowY}, 5, 5, "TEXTH"},
        {"line above row 5", {cell.x(), geometry.GetRowLineY(5, false, "TEXT")}, 5, 0, "TEXTV"},
        {"column header", mid(0, 1, "FORMHEAD"), 0, 1, "FORMHEAD"},
        {"header left border",
         {geometry.GetColumnLineX(0, false) - W, mid(0, 0, "FORMHEAD").y()},
         0,
         0,
         "FORMHEADL"},
        {"totals row", mid(0, 4, "FORMFOOT"), 0, 4, "FORMFOOT"},
        {"head note item", mid(0, 3, "HEAD"), 0, 3, "HEAD"},
        {"foot note item", mid(0, 1, "FOOT"), 0, 1, "FOOT"},
        {"title", {cell.x(), geometry.GetRowTop(0, false, "TOPIC")}, 0, 0, "OUTCLIENT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FormHit hit = geometry.HitTest(c.pt.x(), c.pt.y());
        EXPECT_EQ(hit.strRegion, c.region);
        // Outside the table only the region is checked.
        if (c.region != "OUTCLIENT") {
            EXPECT_EQ(hit.nRow, c.row);
            EXPECT_EQ(hit.nCol, c.col);
        }
    }
}

TEST_F(FormGeometryTest, UnderTheLastRowIsABodyRowOnlyWhenAsked)
{
    layout.m_nRows = 3;
    // The body has rows 0 to 2, so row 3 is the empty place directly below them.
    const int y = geometry.GetCellRect(3, 1, "TEXT", false).center().y();
    const int x = geometry.GetCellRect(3, 1, "TEXT", false).center().x();
    EXPECT_EQ(geometry.HitTest(x, y).strRegion, "OUTCLIENT");
    const FormHit hit = geometry.HitTest(x, y, true);
    EXPECT_EQ(hit.strRegion, "TEXT");
    EXPECT_EQ(hit.nRow, 3);
}

TEST_F(FormGeometryTest, SelectionRectIsCutToTheVisibleBody)
{
    layout.m_nRows = 100;
    const int k = geometry.GetRowsPerPage(false);
    // The corners come with their columns reversed, 3 before 1. The result still runs from the
    // line left of column 1 to the line right of column 3, and ends at the last of the k visible
    // rows instead of row 99.
    const QRect rc = geometry.GetSelectionRect(0, 3, "TEXT", 99, 1, "TEXT");
    EXPECT_EQ(rc.x(), geometry.GetColumnLineX(1, false));
    EXPECT_EQ(rc.x() + rc.width(), geometry.GetColumnLineX(4, false));
    EXPECT_EQ(rc.y() + rc.height(), geometry.GetRowLineY(k, false, "TEXT"));
    // Corners in different regions form no block, so the rectangle is empty.
    EXPECT_TRUE(geometry.GetSelectionRect(0, 0, "TEXT", 0, 0, "HEAD").isEmpty());
}
