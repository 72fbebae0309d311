/*
 * Exercises the rules behind page setup: a report's fields become editable values, typed texts
 * become numbers, the values are validated, and they go back into the report. Sizes are held as
 * whole tenths of a millimetre, whichever unit the text was typed in. Parsing does not judge
 * plausibility; it hands on a number, and Validate decides whether that number makes sense beside
 * the others. The last test carries accepted papers on through writing and reading a real report
 * file.
 */
#include "platform/MessageRecorder.h"
#include "report/BbPageSetupRules.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
// Gives values that pass every check: 20 rows, 10 columns and nothing fixed. Each case then spoils
// only what it names, so the first message found belongs to that change.
BbPageValues Values(int nRows = 20, int nCols = 10)
{
    CQkbbContent d;
    d.nRowNum = nRows;
    d.nColNum = nCols;
    d.arrRowHeight.fill(100, nRows);
    d.arrColWidth.fill(200, nCols);
    d.rectStatic = {0, 0, 0, 0};
    return CBbPageSetupRules::FromReport(d);
}
} // namespace

TEST(BbPageSetupRulesTest, LandscapePaperIsEditedUprightAndStoredAsItLies)
{
    CQkbbContent d;
    d.sizePaper = {2970, 2100};
    d.bIsRowFirst = 2;
    // The stored width 2970 exceeds the length 2100, which is read as landscape; the two are
    // swapped for editing, and ToReport must swap them back.
    const BbPageValues v = CBbPageSetupRules::FromReport(d);
    EXPECT_TRUE(v.bLandscape);
    EXPECT_FALSE(v.bColFirst);
    EXPECT_EQ(CBbPageSetupRules::FormatSize(v.nPaperWidth, false), "210.00");
    EXPECT_EQ(CBbPageSetupRules::FormatSize(v.nPaperLength, false), "297.00");
    CQkbbContent back;
    CBbPageSetupRules::ToReport(v, back);
    EXPECT_EQ(back.sizePaper, (BbPair{2970, 2100}));
    EXPECT_EQ(back.bIsRowFirst, 2);
}

TEST(BbPageSetupRulesTest, UnitSwitchConvertsTheTextsNotTheValues)
{
    const QString cm = CBbPageSetupRules::ConvertUnit("210.00", true);
    EXPECT_EQ(cm, "21.00");
    EXPECT_EQ(CBbPageSetupRules::ConvertUnit(cm, false), "210.00");
    const QString margin = CBbPageSetupRules::ConvertUnit("12.34", true);
    EXPECT_EQ(margin, "1.23");
    // Each conversion keeps two decimals, so 12.34 mm becomes 1.23 cm and comes back as 12.30.
    // That is why a switch of unit may change only the shown text and not the stored value.
    EXPECT_EQ(CBbPageSetupRules::ConvertUnit(margin, false), "12.30");
    // A text with full-width digits comes back as typed instead of turning into a zero size.
    EXPECT_EQ(CBbPageSetupRules::ConvertUnit("２５", true), "２５");
    EXPECT_EQ(CBbPageSetupRules::ParseSize("12.34", false), 123);
    EXPECT_EQ(CBbPageSetupRules::ParseSize("1.23", true), 123);
    EXPECT_EQ(CBbPageSetupRules::ParseSize("", false), 0);
    // Digits typed on past any paper are refused, not wrapped into int.
    EXPECT_EQ(CBbPageSetupRules::ParseSize("99999999999", false), -1);
    EXPECT_EQ(CBbPageSetupRules::ParseSize("-99999999999", true), -1);
    // A kilometre still fits an int, so parsing lets it through as 10,000,000 tenths; refusing it
    // as a paper or margin is left to Validate.
    EXPECT_EQ(CBbPageSetupRules::ParseSize("1000000", false), 10'000'000);
}

// Regression: a size whose product with 10 or 100 falls just short of a whole
// number lost 0.1 mm (18.40 cm was stored as 183.9 mm).
TEST(BbPageSetupRulesTest, SizesReadToTheTenthMillimetre)
{
    // Digits beyond the tenth are cut towards zero, not rounded: 12.35 mm gives 123 and -12.39 mm
    // gives -123. In centimetres the second decimal is still a whole tenth, so 1.25 gives 125 and
    // only the 9 of 1.239 is dropped.
    const struct
    {
        const char* text;
        bool bCm;
        int nTenths;
    } cases[] = {
        {"18.40", true, 1840},  {"2.30", true, 230},   {"29.70", true, 2970},   {"0.29", true, 29},
        {"0.57", true, 57},     {"1.13", true, 113},   {"4.10", true, 410},     {"8.20", true, 820},
        {"16.40", true, 1640},  {"19.90", true, 1990}, {"32.30", true, 3230},   {"40.80", true, 4080},
        {"-0.29", true, -29},   {"1.25", true, 125},   {"1.239", true, 123},    {"12.35", false, 123},
        {"12.345", false, 123}, {"2.3", false, 23},    {"-12.39", false, -123}, {"183.9", false, 1839},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CBbPageSetupRules::ParseSize(c.text, c.bCm), c.nTenths);
    }
}

TEST(BbPageSetupRulesTest, ScaleListAndLabels)
{
    const QStringList items = CBbPageSetupRules::ScaleItems();
    // From 10 to 400 in steps of 5 makes (400 - 10) / 5 + 1 = 79 entries, so 42 has no index.
    ASSERT_EQ(items.size(), 79);
    EXPECT_EQ(items.first(), " 10％");
    EXPECT_EQ(items.last(), "400％");
    EXPECT_EQ(CBbPageSetupRules::ScaleFromItem(items[CBbPageSetupRules::ScaleItemIndex(150)]), 150);
    EXPECT_EQ(CBbPageSetupRules::ScaleItemIndex(42), -1);
    EXPECT_EQ(CBbPageSetupRules::ClampScale(0), 10);
    EXPECT_EQ(CBbPageSetupRules::ClampScale(900), 400);
    // A table 2000 wide at 150 percent is 30 cm, plus 4 cm of margins.
    EXPECT_EQ(CBbPageSetupRules::WidthLabel(2000, 150, 200, 200), "表宽+左右边距=34.0(厘米)");
    // Only the table is scaled, not the margins: 2000 * 1.5 + 250 + 200 = 3450 tenths, which is
    // 34.5 cm.
    EXPECT_EQ(CBbPageSetupRules::LengthLabel(2000, 150, 250, 200), "表长+上下边距=34.5(厘米)");
}

// Validate reports a single failure, as a message and the number of the control to focus. Where
// several numbers contradict each other, the focus goes to the first one named in the message,
// such as 1005 for the paper width.
TEST(BbPageSetupRulesTest, ConfirmChecksInTheirOrder)
{
    struct Case
    {
        const char* name;
        std::function<void(BbPageValues&)> change;
        QString message;
        int nFocus;
    } cases[] = {
        {"empty width", [](BbPageValues& v) { v.nPaperWidth = 0; }, "纸张宽度不合理！", 1005},
        {"negative left margin", [](BbPageValues& v) { v.rectBound.left = -1; }, "页面左边距不合理！", 1010},
        {"width typed on past any paper",
         [](BbPageValues& v) { v.nPaperWidth = CBbPageSetupRules::ParseSize("99999999999", false); },
         "纸张宽度不合理！", 1005},
        {"margins of a kilometre each",
         [](BbPageValues& v) {
             // Each margin is acceptable on its own, so the refusal has to come from comparing
             // their sum with the paper width. Two of them make 20,000,000, which still fits an
             // int.
             v.rectBound.left = v.rectBound.right = CBbPageSetupRules::ParseSize("1000000", false);
         },
         "纸张宽、页面左边距、右边距三个数字互相矛盾！", 1005},
        {"width below the margins", [](BbPageValues& v) { v.nPaperWidth = 399; },
         "纸张宽、页面左边距、右边距三个数字互相矛盾！", 1005},
        // Regression: full-width digits read as 0 and were stored.
        {"full-width top margin",
         [](BbPageValues& v) { v.rectBound.top = CBbPageSetupRules::ParseSize("２５", false); },
         "页面上边距不合理！", 1008},
        {"full-width fixed rows",
         [](BbPageValues& v) { v.rectStatic.top = CBbPageSetupRules::ParseCount("３"); },
         "上边固定行数不合理！", 1017},
        {"fixed rows beyond the rows", [](BbPageValues& v) { v.rectStatic.bottom = 21; },
         "下边固定行数不合理！", 1018},
        {"fixed rows together beyond",
         [](BbPageValues& v) {
             // The order is left, top, right, bottom. Neither 10 nor 11 exceeds the 20 rows, but
             // together they claim 21.
             v.rectStatic = {0, 10, 0, 11};
         },
         "上边固定行数、下边固定行数、总行数三个数字互相矛盾！", 1017},
        {"consecutive row breaks",
         [](BbPageValues& v) {
             v.arrRowBreaks = {2, 3};
         },
         "行分页线不能连续！", 1032},
        {"consecutive column breaks",
         [](BbPageValues& v) {
             v.arrColBreaks = {4, 5};
         },
         "栏分页线不能连续！", 1033},
        {"break on a fixed top row",
         [](BbPageValues& v) {
             v.rectStatic.top = 2;
             // Breaks hold row indexes counted from 0, so with two fixed top rows index 1 is the
             // last fixed one; index 2 would be allowed.
             v.arrRowBreaks = {1};
         },
         "上边固定参照行不能选为行分页线！", 1032},
        {"break on a fixed bottom row",
         [](BbPageValues& v) {
             v.rectStatic.bottom = 1;
             // Of 20 rows the one fixed at the bottom has index 19.
             v.arrRowBreaks = {19};
         },
         "下边固定参照行不能选为行分页线！", 1032},
        {"break on a fixed right column",
         [](BbPageValues& v) {
             v.rectStatic.right = 2;
             // Two fixed columns on the right of 10 are indexes 8 and 9, so 8 is the first one
             // refused.
             v.arrColBreaks = {8};
         },
         "右边固定参照栏不能选为栏分页线！", 1033},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BbPageValues v = Values();
        c.change(v);
        const BbPageCheck check = CBbPageSetupRules::Validate(v);
        EXPECT_EQ(check.strMessage, c.message);
        EXPECT_EQ(check.nFocus, c.nFocus);
    }
}

// Regression: a count typed on past int made the sum of the two counts
// overflow before any check ran.
TEST(BbPageSetupRulesTest, FixedCountsTypedPastIntAreRefused)
{
    const struct
    {
        const char* counts[4]; // top, bottom, left, right
        const char* message;
    } cases[] = {
        {{"99999999999", "1", "0", "0"}, "上边固定行数不合理！"},
        {{"-99999999999", "-1", "0", "0"}, "上边固定行数不合理！"},
        {{"0", "0", "99999999999", "99999999999"}, "左边固定栏数不合理！"},
        {{"0", "0", "-1", "-99999999999"}, "左边固定栏数不合理！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        BbPageValues v = Values();
        // The table lists top and bottom first, while the rectangle takes left, top, right,
        // bottom, hence the indexes 2, 0, 3, 1.
        v.rectStatic = {
            CBbPageSetupRules::ParseCount(c.counts[2]), CBbPageSetupRules::ParseCount(c.counts[0]),
            CBbPageSetupRules::ParseCount(c.counts[3]), CBbPageSetupRules::ParseCount(c.counts[1])};
        EXPECT_EQ(CBbPageSetupRules::Validate(v).strMessage, QString::fromUtf8(c.message));
    }
}

TEST(BbPageSetupRulesTest, PassingValues)
{
    BbPageValues v = Values();
    // A count that is no number reads 0, as before; only foreign digits are refused.
    v.rectStatic.top = CBbPageSetupRules::ParseCount("x");
    EXPECT_EQ(CBbPageSetupRules::Validate(v).strMessage, "");
    v.arrRowBreaks = {2, 4};
    EXPECT_EQ(CBbPageSetupRules::Validate(v).strMessage, "");
    // Rows 0 and 1 are fixed here, and a break on row 2, the first row after them, is accepted.
    v.rectStatic = {0, 2, 0, 0};
    v.arrRowBreaks = {2};
    EXPECT_EQ(CBbPageSetupRules::Validate(v).strMessage, "");
    v.rectStatic = {0, 20, 0, 0}; // every row fixed: passes, and prints nothing
    v.arrRowBreaks.clear();
    EXPECT_EQ(CBbPageSetupRules::Validate(v).strMessage, "");
}

// Regression: a paper of 21 m (210.00 typed without its point) was taken,
// and the report file that then held it could no longer be opened.
TEST(BbPageSetupRulesTest, EveryPaperConfirmedOpensAgainFromItsReportFile)
{
    TempDir dir;
    MessageRecorder messages;
    // The limit is 10 m for either side and is itself allowed: 10000 mm passes, while a tenth of a
    // millimetre more is refused. The limit applies whether or not the paper lies in landscape.
    const struct
    {
        const char* width;
        const char* length;
        bool bLandscape;
        const char* message;
    } cases[] = {
        {"10000", "297", false, ""},
        {"210", "10000", true, ""},
        {"21000", "297", false, "纸张宽度不合理！"},
        {"10000.1", "297", true, "纸张宽度不合理！"},
        {"210", "29700", true, "纸张长度不合理！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.width) + " x " + c.length);
        CQkbbData data;
        data.nRowNum = data.nColNum = 1;
        data.ResetFormats();
        data.arrCellText = {"x"};
        data.arrRowHeight = {100};
        data.arrColWidth = {300};
        data.rectStatic = {0, 0, 0, 0};
        BbPageValues v = CBbPageSetupRules::FromReport(data);
        v.nPaperWidth = CBbPageSetupRules::ParseSize(c.width, false);
        v.nPaperLength = CBbPageSetupRules::ParseSize(c.length, false);
        v.bLandscape = c.bLandscape;
        const QString strRefusal = CBbPageSetupRules::Validate(v).strMessage;
        EXPECT_EQ(strRefusal, QString::fromUtf8(c.message));
        // A refused paper must not reach ToReport; only accepted ones are written and read back.
        if (!strRefusal.isEmpty())
            continue;
        CBbPageSetupRules::ToReport(v, data);
        ASSERT_TRUE(data.WriteFile(dir.file("p.QRX")));
        CQkbbData back;
        EXPECT_TRUE(back.ReadFile(dir.file("p.QRX"), false));
        EXPECT_EQ(back.sizePaper, data.sizePaper);
        EXPECT_TRUE(messages.texts().isEmpty());
    }
}
