/*
 * Pins down the rules behind form printing and page setup through direct calls, with no document,
 * database or window. The larger tests walk a table of cases, and SCOPED_TRACE puts the case's
 * name into a failure. They cover which rows a totals line adds up and how it is labelled, how
 * system fields become text on screen and on paper, and which page measurements are refused with
 * which message and field. No test leaves state behind for another.
 */
#include "forms/FormPrintFields.h"
#include "forms/FormTotals.h"
#include "forms/PageSetupRules.h"
#include "forms/QkFormItems.h"
#include "platform/LogFont.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

TEST(FormTotals, RangesOfScreenAndPrintedPages)
{
    const struct
    {
        const char* name;
        int nFoot;
        int nFirst;
        bool bPrinting;
        bool bPageSum;
        FormTotalsPlan expected;
    } cases[] = {
        {"screen: all rows", 3, 0, false, false, {0, 49, 0, 49, 1, false}},
        {"page 2, two rows: page and running", 2, 20, true, false, {20, 39, 0, 39, 2, true}},
        {"page 2, one row: running", 1, 20, true, false, {0, 39, 0, 39, 1, true}},
        {"page 2, per-page sums", 2, 20, true, true, {20, 39, 0, 39, 1, false}},
        {"last page ends at the last row", 2, 40, true, false, {40, 49, 0, 49, 2, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The plan is for 50 rows at 20 to a page. A page starting at row 20 covers rows 20 to 39,
        // with a running range of 0 to 39; one starting at row 40 would reach 59 and is cut at 49.
        // A single foot line cannot hold both sums, so range A itself becomes the running 0 to 39.
        const FormTotalsPlan p = FormTotals::Plan(50, 20, c.nFoot, c.nFirst, c.bPrinting, c.bPageSum);
        EXPECT_EQ(p.nFirstA, c.expected.nFirstA);
        EXPECT_EQ(p.nLastA, c.expected.nLastA);
        EXPECT_EQ(p.nFirstB, c.expected.nFirstB);
        EXPECT_EQ(p.nLastB, c.expected.nLastB);
        EXPECT_EQ(p.nRecords, c.expected.nRecords);
        EXPECT_EQ(p.bSplit, c.expected.bSplit);
    }
    EXPECT_FALSE(FormTotals::Plan(15, 20, 2, 0, true, false).bSplit) << "one page prints like the screen";
}

TEST(FormTotals, LabelsAndTheirSpacing)
{
    using L = QList<FormTotalLabel>;
    // The first argument limits the columns the labels cover, here 0 to 2. The second sets the gap
    // between the two characters: none at 6, one space at 7, two at 10.
    EXPECT_EQ(FormTotals::Labels(3, 6, false), L({{0, 2, "合计"}}));
    EXPECT_EQ(FormTotals::Labels(1, 10, false), L({{0, 0, "合  计"}}));
    // One column has room for one label, and the running total takes it.
    EXPECT_EQ(FormTotals::Labels(1, 7, true), L({{0, 0, "累 计"}}));
    EXPECT_EQ(FormTotals::Labels(3, 6, true), L({{0, 0, "合计"}, {1, 2, "累计"}}));
    EXPECT_TRUE(FormTotals::Labels(0, 6, false).isEmpty());
}

TEST(FormPrintFields, SystemFieldsByLabel)
{
    // The year 2023 differs from the date's 2025, so mixing up #fy and #yy would show.
    FormPrintEnv env{"红星厂", "王主管", "张三", "102", 2023, QDate(2025, 3, 7)};
    const FormPrintPage printed{true, false, 2, 5};
    // Differs from printed only in the second flag, which blanks 页码 and lets 套打页码 give its number.
    const FormPrintPage overlay{true, true, 2, 5};
    const FormPrintPage screen{false, false, 1, 5};
    const struct
    {
        const char* label;
        const char* words;
        FormPrintPage page;
        const char* expected;
    } cases[] = {
        {"页码", "", printed, "第 2 页"},
        {"页码", "#pp/#pt", printed, "2/5"},
        {"页码", "#pp", overlay, ""},
        {"页码", "#pp", screen, ""},
        {"套打页码", "", overlay, "2"},
        {"套打页码", "", printed, ""},
        {"操作员", "x", screen, "张三(102)"},
        {"主体名", "", screen, "红星厂"},
        {"主管名", "", screen, "王主管"},
        {"当前时间", "#yy-#mm-#dd", screen, "2025-03-07"},
        {"当前时间", "#fy年", screen, "2023年"},
        {"其他", "原文", printed, "原文"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " " + c.words);
        // Resolving overwrites sWords in place, so each case starts from a new note.
        CQkFormHeadNote note;
        note.Set(0, 0, 10, 1, 0, c.label, c.words);
        FormPrintFields::ResolveSystemField(note, env, c.page);
        EXPECT_EQ(note.sWords, QString(c.expected));
    }
}

TEST(FormPrintFields, BackslashesInHeaderBlocks)
{
    EXPECT_EQ(FormPrintFields::SplitBlockText("工资\\明细"), QStringList({"工资", "明细"}));
    EXPECT_EQ(FormPrintFields::SplitBlockText("a\\\\b"), QStringList({"a\\b"}));
    // Read from the left, the first two backslashes give one literal backslash and the third
    // splits the block.
    EXPECT_EQ(FormPrintFields::SplitBlockText("a\\\\\\b"), QStringList({"a\\", "b"}));
}

TEST(PageSetupRules, ChecksInOrderWithTheirFields)
{
    using namespace PageSetupRules;
    const QString badWidth = "无效的页面宽度，\r\r输入另一个数。";
    // At least 50 must remain across: 210 - 80 - 80 = 50 passes, 80.1 leaves 49.9 and fails. A
    // width of 10 is valid by itself but fails here.
    const QString noRoomX =
        "所给页面除去左右边距外，已没有打印区域，\r\r请重新调整页宽、页左边距和页右边距之间的长度。";
    // Down the page 10 is enough: 297 - 143.5 - 143.5 = 10 passes, 9.9 does not, and the field
    // reported is Bottom.
    const QString noRoomY =
        "所给页面除去页头和页脚长度已没有打印区域，\r\r请重新调整页长、页头和页脚之间的长度。";
    const struct
    {
        const char* name;
        QStringList texts; // width, length, spacing, top, bottom, left, right
        QString message;
        int nField;
    } cases[] = {
        {"width 10 passes its own check", {"10", "297", "5", "10", "10", "0", "0"}, noRoomX, Width},
        {"width 999", {"999", "297", "5", "10", "10", "10", "10"}, "", -1},
        {"width 9.9", {"9.9", "297", "5", "10", "10", "0", "0"}, badWidth, Width},
        {"width 999.1", {"999.1", "297", "5", "10", "10", "0", "0"}, badWidth, Width},
        {"negative width", {"-210", "297", "5", "10", "10", "0", "0"}, badWidth, Width},
        {"margins fill to 50", {"210", "297", "5", "10", "10", "80", "80"}, "", -1},
        {"a tenth more", {"210", "297", "5", "10", "10", "80.1", "80"}, noRoomX, Width},
        {"length - margins = 10", {"210", "297", "5", "143.5", "143.5", "10", "10"}, "", -1},
        {"less than 10 down", {"210", "297", "5", "143.5", "143.6", "10", "10"}, noRoomY, Bottom},
        {"spacing 0",
         {"210", "297", "0", "10", "10", "10", "10"},
         "打印行间距无效，\r\r输入另一个数。",
         Spacing},
        {"empty left", {"210", "297", "5", "10", "10", "", "10"}, "无效的页左边距，\r\r输入另一个数。", Left},
        // Regression: accepted, and stored as 0, which the next OK refused.
        {"spacing stored as 0",
         {"210", "297", "0.05", "10", "10", "10", "10"},
         "打印行间距无效，\r\r输入另一个数。",
         Spacing},
        {"spacing 0.1", {"210", "297", "0.1", "10", "10", "10", "10"}, "", -1},
        // Regression: Unicode digits passed as digits and were read as 0.
        {"full-width top",
         {"210", "297", "5", "５０", "10", "10", "10"},
         "无效的页头长度，\r\r输入另一个数。",
         Top},
        {"Arabic-Indic right",
         {"210", "297", "5", "10", "10", "10", "٣"},
         "无效的页右边距，\r\r输入另一个数。",
         Right},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Neither a field nor the -1 of success, so a Check that left nField unset would be
        // caught.
        int nField = -2;
        const QString message = Check(c.texts, nField);
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(nField, c.nField);
    }
    // 20.05 mm is 200.5 tenths and gives 200, not 201.
    EXPECT_EQ(ToTenthMm(20.05), 200);
    double d = 0;
    EXPECT_FALSE(ReadNumber("１５", d));
    EXPECT_EQ(d, -1);
}

TEST(PageSetupRules, SpinStepsAndFontListTexts)
{
    using namespace PageSetupRules;
    double d[FieldCount] = {210, 297, 5, 10, 10, 105, 105}; // no room across
    EXPECT_TRUE(CanStep(Width, false, d));
    // Left and right now exceed the width by 0.1, so neither a narrower page nor a wider margin is
    // allowed. At exactly 0 the step still passed, although Check asks for 50.
    d[Left] = 105.1;
    EXPECT_FALSE(CanStep(Width, false, d));
    EXPECT_FALSE(CanStep(Right, true, d));
    d[Top] = 0;
    EXPECT_FALSE(CanStep(Top, false, d)) << "a margin does not go below 0";
    double dValue = 0;
    EXPECT_FALSE(ReadNumber("", dValue));
    EXPECT_EQ(dValue, 0);
    EXPECT_FALSE(ReadNumber("-1", dValue));
    EXPECT_EQ(dValue, -1);
    EXPECT_TRUE(ReadNumber("20.05", dValue));

    LogFont lf;
    lf.lfWeight = 700;
    lf.lfItalic = 1;
    EXPECT_EQ(FontStyleText(lf), "粗斜");
    lf.lfWeight = 400;
    EXPECT_EQ(FontStyleText(lf), "斜体");
    lf.lfItalic = 0;
    EXPECT_EQ(FontStyleText(lf), "常规");
    // Red sits in the low byte, so 0x0000FF is red and 0x800000 a dark blue.
    EXPECT_EQ(ColorName(0x800000), "藏青色");
    EXPECT_EQ(ColorName(0x0000FF), "红色");
    EXPECT_EQ(ColorName(0x123456), "自定义色");
}
