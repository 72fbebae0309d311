/*
 * Checks the format bar's work on a report: bold and font face over a selection, the zoom entries,
 * and the decimal formats of cells. The tests built on the fixture write cell bytes or formats
 * inside a TestEdit, select a block, call the document, and read the result back from its arrays
 * or its tool state. The plain tests need no document and compare FormatBarRules and
 * NumberFormatChoice with fixed values.
 */
#include "ReportFormatFixture.h"

#include "report/CellLayers.h"
#include "report/FormatBarRules.h"
#include "report/NumberFormatChoice.h"
#include "report/ReportSelectionFormat.h"
#include "report/RichText.h"
#include "report/RichTextFont.h"

namespace {
// ESC is written as '~', FS as '|'; the cell gets its other three parts empty.
QByteArray Cell(const char* text)
{
    QByteArray bytes(text);
    // Both marks are replaced wherever they stand, so a test text cannot hold a literal '~' or
    // '|'.
    bytes.replace('~', '\x1B').replace('|', '\x1C');
    return bytes + "\x01\x01";
}
} // namespace

class ReportFontStyleTest : public ReportFormatTest
{
protected:
    // Presses bold on the selection as the button does.
    void pressBold()
    {
        BbFontState font;
        // The toggle has to run first, because the codes it returns are what the next call
        // applies.
        const QByteArray codes = doc.ToggleStyle(FormatBarRules::STYLE_BOLD, font);
        doc.ApplyFontToSelection(font, codes);
    }

    // Every visible character of the cell is bold (1), none is (0), or some are (-1).
    int boldness(int x, int y)
    {
        const QByteArray layer = CellLayers::GetCellLayerText(doc.Data(), x, y, 0);
        // Codes are stripped so that they don't count as characters: "p~Gq" leaves 2, and the loop
        // then asks for the fonts at positions 1 and 2.
        const int nVisible = int(StripRichCodes(layer).size());
        int nBold = 0;
        for (int i = 1; i <= nVisible; ++i)
            nBold += RichText::GetFontAt(layer, i).nWeight == 700;
        // The full count is tested first, so a cell without visible characters (0 == 0) reports 1.
        return nBold == nVisible ? 1 : nBold == 0 ? 0 : -1;
    }
};

TEST_F(ReportFontStyleTest, BoldFollowsTheAnchorAndTogglesTheWholeBlock)
{
    open(2, 3);
    {
        const TestEdit e(doc, {});
        text(e, 0, 0) = Cell("ab");
        text(e, 1, 0) = Cell("~Gxy");
        text(e, 2, 0) = Cell("p~Gq");
    }
    // The anchor "ab" is plain, so the first press makes all three cells bold, even the one that
    // is bold already and the one that is half bold. The second press clears all three.
    block(0, 0, 2, 0);
    pressBold();
    EXPECT_TRUE(doc.Tools().bBold);
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(boldness(x, 0), 1) << x;
    pressBold();
    EXPECT_FALSE(doc.Tools().bBold);
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(boldness(x, 0), 0) << x;

    {
        const TestEdit e(doc, {});
        text(e, 0, 0) = Cell("~Gab");
        text(e, 1, 0) = Cell("xy");
    }
    // The selection is still columns 0 to 2, but now it starts with a bold cell followed by a
    // plain one. The press must therefore clear bold, not spread it.
    BbFontState font;
    QByteArray mixed;
    doc.SyncToolState(font, mixed);
    EXPECT_TRUE(doc.Tools().bBold) << "a selection that starts bold shows bold";
    pressBold();
    EXPECT_FALSE(doc.Tools().bBold);
    EXPECT_EQ(boldness(0, 0), 0);
    EXPECT_EQ(boldness(2, 0), 0);
}

TEST_F(ReportFontStyleTest, TheToolbarShowsMixedFacesAsMixed)
{
    open(2, 2);
    {
        const TestEdit e(doc, {});
        text(e, 0, 0) = Cell("~O\xBA\xDA\xCC\xE5|ab"); // 黑体
        text(e, 1, 0) = Cell("cd");
    }
    block(0, 0, 1, 0);
    BbFontState font;
    QByteArray mixed;
    doc.SyncToolState(font, mixed);
    EXPECT_EQ(font.face, "\xBA\xDA\xCC\xE5");
    EXPECT_TRUE(mixed.contains("\x1BO"));
    block(0, 0, 0, 0);
    // The same byte array is passed again, so the check below also needs this call to drop the
    // face code left by the first one.
    doc.SyncToolState(font, mixed);
    EXPECT_FALSE(mixed.contains("\x1BO"));
}

TEST(FormatBarRulesTest, AZoomEntryIsShownOnlyForItsExactValue)
{
    struct Case
    {
        int nZoom;
        // -1 stands for a zoom that has no entry, such as 110.
        int nIndex;
    } cases[] = {{25, 0}, {100, 3}, {110, -1}, {150, 5}, {200, 7}, {0, -1}, {10, -1}, {225, -1}, {400, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nZoom);
        EXPECT_EQ(FormatBarRules::ZoomIndex(c.nZoom), c.nIndex);
        // Only a real index is turned back into a zoom: 150 gives 5, and 5 must give 150.
        if (c.nIndex >= 0) {
            EXPECT_EQ(FormatBarRules::ZoomOfIndex(c.nIndex), c.nZoom);
        }
    }
    EXPECT_EQ(FormatBarRules::ZoomTexts().value(3), QStringLiteral("100%"));
    EXPECT_EQ(FormatBarRules::SizeTexts().size(), 16);
}

TEST_F(ReportFontStyleTest, ANewZoomMarksTheReportModifiedTheSameOneDoesNot)
{
    open(2, 2);
    EXPECT_FALSE(doc.SetZoom(100));
    EXPECT_FALSE(doc.isModified());
    EXPECT_TRUE(doc.SetZoom(150));
    EXPECT_EQ(doc.Data().nScrFact, 150);
    EXPECT_TRUE(doc.isModified());
    // A zoom change marks the report modified but is not an undo step.
    EXPECT_TRUE(doc.UndoStack().UndoRecords().isEmpty());
}

using ReportNumberFormatTest = ReportFormatTest;

TEST_F(ReportNumberFormatTest, EveryRangeTakesTheFormatAndOneUndoRestoresThem)
{
    open(4, 4);
    // The temporary edit ends with this statement, before the selection is made. Cell (3, 3) now
    // differs from the (2, 2) of the others, which is what makes the selection mixed.
    TestEdit(doc, {}).Data().arrNumFormat[cellIndex(3, 3)] = BbPair{0, 4};
    block(2, 2, 3, 3, {BbRect{0, 0, 1, 0}});
    BbPair pair;
    bool bSame = true;
    CReportSelectionFormat(doc.Data(), doc.EditMode()).NumFormatState(pair, bSame);
    EXPECT_FALSE(bSame);
    const NumberFormatChoice mixed(pair.first, pair.second, bSame);
    EXPECT_TRUE(mixed.bKeep);
    EXPECT_FALSE(mixed.bSpinsEnabled);

    ASSERT_TRUE(doc.ApplyNumFormat(-1, 0)); // 文字型
    for (const QPoint& p : {QPoint(0, 0), QPoint(1, 0), QPoint(2, 2), QPoint(3, 3)})
        EXPECT_EQ(doc.Data().arrNumFormat[cellIndex(p.x(), p.y())], (BbPair{-1, 0}));
    // Cell (0, 1) lies in neither range and keeps its format.
    EXPECT_EQ(doc.Data().arrNumFormat[cellIndex(0, 1)], (BbPair{2, 2}));
    // Applying the same format again changes nothing, so it returns false and the record count
    // stays at 1.
    EXPECT_FALSE(doc.ApplyNumFormat(-1, 0));
    EXPECT_EQ(doc.UndoStack().UndoRecords().size(), 1);
    ASSERT_TRUE(doc.UndoRedo(true));
    EXPECT_EQ(doc.Data().arrNumFormat[cellIndex(0, 0)], (BbPair{2, 2}));
    EXPECT_EQ(doc.Data().arrNumFormat[cellIndex(3, 3)], (BbPair{0, 4}));
    EXPECT_FALSE(doc.isModified());
}

TEST(NumberFormatChoiceTest, TextCellsAndTheDecimalLimits)
{
    // A first value of -1 marks a text cell; the least decimals then read 0, not -1.
    NumberFormatChoice text(-1, 0, true);
    EXPECT_TRUE(text.bText);
    EXPECT_FALSE(text.bSpinsEnabled);
    EXPECT_EQ(text.nMinDecimals, 0);
    EXPECT_EQ(text.Result(), (BbPair{-1, 0}));
    EXPECT_EQ(text.PreviewLines(), QStringList{QStringLiteral("泓岳丰软件公司")});

    NumberFormatChoice c(2, 2, true);
    // The argument gives the direction, true for up. From (2, 2) the most climbs in four steps to
    // 6, and only then can the least follow it to 6.
    EXPECT_FALSE(c.StepMin(true)) << "the least cannot pass the most";
    EXPECT_FALSE(c.StepMax(false)) << "the most cannot drop below the least";
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(c.StepMax(true));
    EXPECT_FALSE(c.StepMax(true)) << "6 is the limit";
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(c.StepMin(true));
    EXPECT_FALSE(c.StepMin(true));
    EXPECT_EQ(c.Result(), (BbPair{6, 6}));
    c.SetText(true);
    EXPECT_EQ(c.Result(), (BbPair{-1, 0}));
    EXPECT_EQ(NumberFormatChoice::DecimalsText(0), QStringLiteral("0 位小数"));
}

TEST(NumberFormatChoiceTest, ThePreviewShowsSamplesByTheDecimalRange)
{
    struct Case
    {
        // m is the least and M the most number of decimals. After the plain 123, the samples run
        // from m decimals (at least 1) to M + 1, so the last one shows the rounding: with (2, 4),
        // 123.12345 becomes 123.1235.
        int m, M;
        QStringList lines;
    } cases[] = {
        {2,
         4,
         {"123 --> 123.00", "123.12-->123.12", "123.123-->123.123", "123.1234-->123.1234",
          "123.12345-->123.1235"}},
        {0, 0, {"123 --> 123", "123.1 --> 123"}},
        {3, 3, {"123 --> 123.000", "123.123-->123.123", "123.1234-->123.123"}},
        {1, 2, {"123 --> 123.0", "123.1-->123.1", "123.12-->123.12", "123.123-->123.12"}},
        {0, 1, {"123 --> 123", "123.1-->123.1", "123.12-->123.1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.m).arg(c.M).toStdString());
        NumberFormatChoice choice(c.m, c.M, true);
        EXPECT_EQ(choice.PreviewLines(), c.lines);
    }
}
