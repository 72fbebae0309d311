#include "ReportFormatFixture.h"

#include "report/ReportSelectionFormat.h"
#include "report/RowColSizeRules.h"

#include <functional>

namespace {
RowColSizeFields Fields(const char* startRow, const char* endRow, const char* height, const char* startCol,
                        const char* endCol, const char* width, bool bKeepHeights, bool bKeepWidths)
{
    return {QString::fromUtf8(startRow),
            QString::fromUtf8(endRow),
            QString::fromUtf8(height),
            QString::fromUtf8(startCol),
            QString::fromUtf8(endCol),
            QString::fromUtf8(width),
            bKeepHeights,
            bKeepWidths};
}
} // namespace

TEST(RowColSizeRulesTest, OkChecksRangesThenSizesAndNamesTheField)
{
    struct Case
    {
        const char* name;
        RowColSizeFields fields;
        int nField;
        const char* message;
        int nHeight;
    } cases[] = {
        {"both fine", Fields("1", "10", "8.0", "A", "C", "20.0", false, false), 0, "", 80},
        {"200.0 accepted", Fields("1", "1", "200.0", "A", "A", "1", false, true), 0, "", 2000},
        {"0.0 accepted", Fields("1", "1", "0.0", "A", "A", "1", false, true), 0, "", 0},
        {"5.25 truncated", Fields("1", "1", "5.25", "A", "A", "1", false, true), 0, "", 52},
        {"2.3 is 23, not 22", Fields("1", "1", "2.3", "A", "A", "1", false, true), 0, "", 23},
        {"200.1 heights only", Fields("1", "1", "200.1", "", "", "", false, true), 1009, "行高不合理！",
         2001},
        {"200.1 with widths", Fields("1", "1", "200.1", "A", "A", "20", false, false), 1009,
         "行高或栏宽不合理！", 2001},
        {"end row above start", Fields("5", "3", "8", "A", "A", "20", false, false), 1004,
         "开始行或终止行不合理！", 80},
        {"row past the report", Fields("1", "11", "8", "", "", "", false, true), 1004,
         "开始行或终止行不合理！", 80},
        {"empty start column", Fields("1", "1", "8", "", "B", "20", false, false), 1024,
         "开始栏或终止栏不合理！", 80},
        {"the last column is fine", Fields("", "", "", "A", "E", "20", true, false), 0, "", 0},
        {"column past the report", Fields("", "", "", "A", "F", "20", true, false), 1024,
         "开始栏或终止栏不合理！", 0},
        {"negative width alone", Fields("", "", "", "A", "A", "-1", true, false), 1032, "栏宽不合理！", 0},
        {"height typed on past any row", Fields("1", "1", "99999999999", "", "", "", false, true), 1009,
         "行高不合理！", -1},
        {"height in full-width digits", Fields("1", "1", "１５", "", "", "", false, true), 1009,
         "行高不合理！", -1},
        {"height with its unit", Fields("1", "1", "15毫米", "", "", "", false, true), 1009, "行高不合理！",
         -1},
        {"width of letters", Fields("", "", "", "A", "A", "abc", true, false), 1032, "栏宽不合理！", 0},
        {"both kept passes unchecked", Fields("", "", "", "", "", "", true, true), 0, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RowColSizeOrder order;
        QString message;
        EXPECT_EQ(RowColSizeRules::Check(c.fields, 10, 5, order, message), c.nField);
        EXPECT_EQ(message, QString::fromUtf8(c.message));
        EXPECT_EQ(order.nHeight, c.nHeight);
    }
}

TEST(RowColSizeRulesTest, SpinStepsStopAtTheirLimits)
{
    struct Case
    {
        const char* name;
        int nKind; // 0 size, 1 row, 2 column
        const char* text;
        bool bUp;
        bool bTaken;
        const char* after;
    } cases[] = {
        {"size up", 0, "8.0", true, true, "8.1"},
        {"size up at 200", 0, "200.0", true, false, "200.0"},
        {"size down at 0", 0, "0.0", false, false, "0.0"},
        {"size down", 0, "0.1", false, true, "0.0"},
        {"row up at the last row", 1, "10", true, false, "10"},
        {"row down at 1", 1, "1", false, false, "1"},
        {"empty row up", 1, "", true, true, "1"},
        {"column up", 2, "Z", true, true, "AA"},
        {"column up at the last", 2, "AD", true, false, "AD"},
        {"column down at A", 2, "A", false, false, "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString text = QString::fromUtf8(c.text);
        const bool bTaken = c.nKind == 0   ? RowColSizeRules::StepSize(text, c.bUp)
                            : c.nKind == 1 ? RowColSizeRules::StepRow(text, c.bUp, 10)
                                           : RowColSizeRules::StepCol(text, c.bUp, 30);
        EXPECT_EQ(bTaken, c.bTaken);
        EXPECT_EQ(text, QString::fromUtf8(c.after));
    }
    EXPECT_TRUE(RowColSizeRules::IsColInRange(QStringLiteral("AD"), 30));
    EXPECT_FALSE(RowColSizeRules::IsColInRange(QStringLiteral("AE"), 30));
    EXPECT_FALSE(RowColSizeRules::IsSizeInRange(QStringLiteral("200.1")));
    EXPECT_FALSE(RowColSizeRules::IsSizeInRange(QStringLiteral("１５")));
    EXPECT_FALSE(RowColSizeRules::IsRowInRange(QStringLiteral("0"), 10));
}

using ReportSizesTest = ReportFormatTest;

TEST_F(ReportSizesTest, TheQueryTellsWhetherRowsAndColumnsAgree)
{
    open(6, 4);
    TestEdit(doc, {}).Data().arrRowHeight[3] = 90;
    BbRect rc;
    BbPair size;
    bool uniform[2];
    block(2, 4, 1, 2);
    CReportSelectionFormat(doc.Data(), doc.EditMode()).Sizes(rc, size, uniform);
    EXPECT_EQ(rc, (BbRect{1, 2, 2, 4}));
    EXPECT_EQ(size, (BbPair{200, 60}));
    EXPECT_TRUE(uniform[0]);
    EXPECT_FALSE(uniform[1]);
    caret(0, 3);
    CReportSelectionFormat(doc.Data(), doc.EditMode()).Sizes(rc, size, uniform);
    EXPECT_EQ(size, (BbPair{200, 90}));
    EXPECT_TRUE(uniform[1]);
}

TEST_F(ReportSizesTest, TheTypedRangeIsSetAndOneUndoRestoresIt)
{
    open(12, 4);
    TestEdit(doc, {}).Data().arrRowHeight[5] = 0;
    const CQkbbData before = doc.Data();
    block(0, 2, 0, 3);
    ASSERT_TRUE(doc.ApplySizes(BbRect{1, 0, 2, 9}, 150, 80, true, true));
    for (int y = 0; y < 12; ++y)
        EXPECT_EQ(doc.Data().arrRowHeight[y], y < 10 ? 80 : 60) << y;
    EXPECT_EQ(doc.Data().arrColWidth, (QList<int>{200, 150, 150, 200}));
    EXPECT_FALSE(doc.ApplySizes(BbRect{1, 0, 2, 9}, 150, 80, true, true)) << "nothing new, nothing recorded";
    EXPECT_EQ(doc.UndoStack().UndoRecords().size(), 1);
    ASSERT_TRUE(doc.UndoRedo(true));
    EXPECT_EQ(doc.Data().arrRowHeight, before.arrRowHeight);
    EXPECT_EQ(doc.Data().arrColWidth, before.arrColWidth);
    EXPECT_FALSE(doc.isModified());
}

// Regression: a row set to height 0 kept the current cell, and typing (and,
// with every row hidden, pasting) went into a cell nobody could see.
TEST_F(ReportSizesTest, ACurrentCellThatLosesItsPixelsMovesToTheNextShownOne)
{
    struct Case
    {
        const char* name;
        QPoint current;
        std::function<void(CQkbbDoc&)> change;
        QPoint moved;
    };
    const auto hide = [](bool bRows, int nFrom, int nTo) {
        return [=](CQkbbDoc& d) {
            d.ApplySizes(bRows ? BbRect{0, nFrom, 0, nTo} : BbRect{nFrom, 0, nTo, 0}, 0, 0, !bRows, bRows);
        };
    };
    const Case cases[] = {
        {"row hidden: the next row", {1, 2}, hide(true, 2, 3), {1, 4}},
        {"last rows hidden: the row above", {1, 5}, hide(true, 4, 5), {1, 3}},
        {"column hidden", {1, 2}, hide(false, 1, 1), {2, 2}},
        {"row dragged shut", {1, 2}, [](CQkbbDoc& d) { d.DragBorder(-1, 2, -3); }, {1, 3}},
        {"a zoom leaves the row no pixel",
         {1, 2},
         [](CQkbbDoc& d) {
             d.ApplySizes({0, 2, 0, 2}, 0, 3, false, true); // 1 pixel at 100%
             d.SetZoom(75);
         },
         {1, 3}},
        {"another row hidden: stays", {1, 2}, hide(true, 3, 3), {1, 2}},
        {"every column hidden: stays", {1, 2}, hide(false, 0, 3), {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(6, 4);
        TestEdit(doc, {CQkbbChange::Selection, {}}).Data().nCaretPos = 1;
        block(c.current.x(), c.current.y(), c.current.x() + 1, c.current.y());
        c.change(doc);
        EXPECT_EQ(QPoint(doc.Data().nCurCol, doc.Data().nCurRow), c.moved);
        if (c.moved != c.current) {
            EXPECT_EQ(doc.Data().nSelMode, SEL_NONE);
            EXPECT_EQ(doc.Data().rectSel, (BbRect{c.moved.x(), c.moved.y(), c.moved.x(), c.moved.y()}));
            EXPECT_EQ(doc.Data().nCaretPos, 0);
        }
    }
    // With no column left to move to, typing, pasting and deleting are
    // refused, not done unseen.
    const QList<QByteArray> before = doc.Data().arrCellText;
    QByteArray block;
    EXPECT_FALSE(doc.TypeText(QStringLiteral("x")));
    EXPECT_FALSE(doc.PasteText("PASTED", block));
    EXPECT_FALSE(doc.PasteText("a\tb\nc\td", block));
    EXPECT_FALSE(doc.DeleteAtCaretKey(false));
    EXPECT_FALSE(doc.DeleteAtCaretKey(true));
    EXPECT_EQ(doc.Data().arrCellText, before);
}

TEST_F(ReportSizesTest, UndoTakesTheCurrentCellBackToTheRowItShowsAgainAndRedoMovesItOn)
{
    open(6, 4);
    caret(1, 2);
    ASSERT_TRUE(doc.ApplySizes({0, 2, 0, 2}, 0, 0, false, true));
    ASSERT_EQ(doc.Data().nCurRow, 3);
    ASSERT_TRUE(doc.UndoRedo(true));
    EXPECT_EQ(doc.Data().arrRowHeight[2], 60);
    EXPECT_EQ(QPoint(doc.Data().nCurCol, doc.Data().nCurRow), QPoint(1, 2));
    ASSERT_TRUE(doc.UndoRedo(false));
    EXPECT_EQ(doc.Data().arrRowHeight[2], 0);
    EXPECT_EQ(QPoint(doc.Data().nCurCol, doc.Data().nCurRow), QPoint(1, 3));
}
