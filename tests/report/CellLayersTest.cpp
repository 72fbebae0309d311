/*
 * Checks the texts packed into one report cell and the formatting codes inside them. A cell is a
 * single byte string whose layers are separated by \x01: layer 0 is the mother text, layer 1 a
 * formula and layer 3 the child text. The CellLayers tests write and read single layers, then
 * whole layers of a report built by oneRow. The RichText tests cover the codes themselves, which
 * may stand in front of a layer's text or within it.
 */
#include "report/CellLayers.h"
#include "report/QkbbData.h"
#include "report/RichText.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {
const QByteArray kBoldCode{"\x1bG"};

// A report of one row holding cells, each with format.
CQkbbData oneRow(const QList<QByteArray>& cells, BbPair format = {-1, -1})
{
    CQkbbData d;
    const int nCols = int(cells.size());
    d.nColNum = nCols;
    d.nRowNum = 1;
    d.arrRowHeight = {60};
    d.arrColWidth.fill(200, nCols);
    // Line arrays are one row and one column larger than the cells: two cells take 2 * 3 = 6
    // entries here, but only 2 in the arrays for colour and alignment.
    d.arrLineStyle.fill(BbPair{1, 1}, 2 * (nCols + 1));
    d.arrLineColor.fill(BbPair(), 2 * (nCols + 1));
    d.arrBackColor.fill(0xFFFFFF, nCols);
    d.arrAlign.fill(BbPair(), nCols);
    d.arrSpanFrom = d.arrSpanTo = d.arrAlign;
    d.arrCellText = cells;
    d.arrNumFormat.fill(format, nCols);
    return d;
}

CQkbbData oneCell(const QByteArray& cell, BbPair format = {-1, -1})
{
    return oneRow({cell}, format);
}
} // namespace

TEST(CellLayers, SetLayerPart)
{
    struct Case
    {
        const char* name;
        QByteArray cell;
        int nLayer;
        QByteArray text;
        QByteArray expected;
    };
    // Literals are split after \x01 where a hex digit follows, because a hex escape takes in every
    // such digit: "\x01A" would be the single byte 0x1A. Writing a layer beyond the last one pads
    // with separators, so layer 2 of an empty cell gets two. They are added even when the child
    // text itself is refused. For layer 0 the old mother text decides about the child part: N
    // written over M drops c and its separator, while N written over an empty mother keeps c.
    const Case cases[] = {
        {"layer 2 of an empty cell", "", 2, "A",
         "\x01\x01"
         "A"},
        {"child text of an empty cell", "", 3, "5",
         "\x01\x01\x01"
         "5"},
        {"layer 1 of four parts",
         "X\x01"
         "F\x01G\x01H",
         1, "I", "X\x01I\x01G\x01H"},
        {"layer 1 between parts",
         "X\x01"
         "F\x01G",
         1, "H", "X\x01H\x01G"},
        {"child text refused under a mother text", "1,000", 3, "5", "1,000\x01\x01\x01"},
        {"a lone comma is no mother text", ",", 3, "5",
         ",\x01\x01\x01"
         "5"},
        {"mother text drops the child part",
         "M\x01"
         "a\x01"
         "b\x01"
         "c",
         0, "N",
         "N\x01"
         "a\x01"
         "b"},
        {"empty mother keeps the child part",
         "\x01"
         "a\x01"
         "b\x01"
         "c",
         0, "N",
         "N\x01"
         "a\x01"
         "b\x01"
         "c"},
        {"layer 0 keeps its codes", "", 0, kBoldCode + "T", kBoldCode + "T"},
        {"codes removed from a formula", "", 1, kBoldCode + "sum()", "\x01sum()"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetLayerPart edits its argument in place, so each case works on a copy.
        QByteArray cell = c.cell;
        CellLayers::SetLayerPart(cell, c.text, c.nLayer);
        EXPECT_EQ(cell, c.expected);
    }
}

TEST(CellLayers, ShownTextByLayer)
{
    const QByteArray cell = kBoldCode + "Title\x01"
                                        "f()\x01\x01";
    // With true, the formula takes on the codes that lead the mother text, though it has none of
    // its own; with false, the codes are left out.
    EXPECT_EQ(CellLayers::GetLayerText(cell, 1, true), kBoldCode + "f()");
    EXPECT_EQ(CellLayers::GetLayerText(cell, 2, true), kBoldCode + "Title"); // the mother text shows through
    EXPECT_EQ(CellLayers::GetLayerText(cell, 0, false), "Title");
    EXPECT_EQ(CellLayers::GetLayerText(cell, 1, false), "f()");

    const CQkbbData d = oneCell(cell);
    EXPECT_EQ(CellLayers::GetCellLayerText(d, 0, 0, 1), kBoldCode + "f()");
    EXPECT_EQ(CellLayers::GetCellShowText(d, 0, 0, EDIT_MODE_FETCH_FORMULA, true, false), kBoldCode + "f()");
}

TEST(CellLayers, NumbersShowInTheCellsFormat)
{
    struct Case
    {
        QByteArray text;
        BbPair format;
        QByteArray shown;
    };
    // The format {0, 2} groups thousands but adds no zeros, and shows 0 and a lone dash as blank.
    // {2, 2} pads 7 to 7.00 and keeps the codes in front. A first number of -1 leaves the text as
    // typed.
    const Case cases[] = {
        {"1234.5", {0, 2}, "1,234.5"},
        {"0", {0, 2}, ""},
        {"-", {0, 2}, ""},
        {"abc", {0, 2}, "abc"},
        {"1234.5", {-1, 2}, "1234.5"},
        {kBoldCode + "7", {2, 2}, kBoldCode + "7.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.constData());
        EXPECT_EQ(CellLayers::GetCellShowText(oneCell(c.text, c.format), 0, 0, 0, true, true), c.shown);
    }
}

TEST(CellLayers, WholeLayersInAndOut)
{
    CQkbbData d = oneRow({kBoldCode + "A\x01"
                                      "f",
                          "B"});
    EXPECT_EQ(CellLayers::GetLayerPlainText(d.arrCellText[0], 0), "A");
    EXPECT_EQ(CellLayers::GetLayerPlainText(d.arrCellText[0], 1), "f");

    // The new texts carry no codes, yet the first cell stays bold and keeps its formula: only the
    // plain text of the layer is exchanged.
    CellLayers::SetLayerTexts(d, {"X", "Y"}, 0);
    EXPECT_EQ(d.arrCellText, (QList<QByteArray>{kBoldCode + "X\x01"
                                                            "f",
                                                "Y"}));

    // One text for two cells does not match the report, so nothing is written, not even to the
    // first cell.
    CellLayers::SetLayerTexts(d, {"only one"}, 1);
    EXPECT_EQ(d.arrCellText, (QList<QByteArray>{kBoldCode + "X\x01"
                                                            "f",
                                                "Y"}));
}

TEST(RichText, RunsAndPageMarks)
{
    const QByteArray text = "a\x1bG"
                            "b\x1bP"
                            "20\x1c"
                            "c\x14";
    // Codes open a new run and are not part of its text. The closing \x14 is a page mark: it
    // vanishes without page numbers, gives 3 when 3 and 9 are passed, and survives StripRichCodes.
    const QList<RichRun> screen = ParseRichText(text);
    ASSERT_EQ(screen.size(), 3);
    EXPECT_EQ(screen[0].text, "a");
    EXPECT_EQ(screen[1].style.nWeight, 700);
    EXPECT_EQ(screen[2].text, "c");
    EXPECT_EQ(screen[2].style.nSize, 20);
    EXPECT_EQ(ParseRichText(text, 3, 9).last().text, "c3");
    EXPECT_EQ(StripRichCodes(text), "abc\x14");
    // Two bytes for \x1bG, then \x1bO, the font name and its closing \x1c; the x is text and is
    // not counted.
    EXPECT_EQ(LeadingCodesLength("\x1bG\x1bO宋\x1c"
                                 "x"),
              2 + 3 + int(QByteArray("宋").size()));
}

TEST(RichText, SpreadMarksGoAroundDoubleByteCharacters)
{
    struct Case
    {
        const char* name;
        QString text;
        QByteArray expected;
        int nMarks;
    };
    const QByteArray m{"\x1bI"};
    const QByteArray gong = QByteArray("\xb9\xa4"), zi = QByteArray("\xd7\xca");
    const Case cases[] = {
        {"character, space, character, letters", QString(), gong + m + zi + m + "ab", 2},
        {"letters stay together", QString(), "abc", 0},
        {"leading spaces vanish", QString(), gong, 0},
    };
    // Matched with cases by index, so both lists need the same order and length. A mark goes
    // between a double-byte character and whatever follows it, replacing a space there. Thus the
    // first input gets two marks, one before zi and one before ab, and a lone character gets none.
    const QByteArray inputs[] = {gong + " " + zi + "ab", "abc", "  " + gong};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].name);
        QByteArray text = inputs[i];
        EXPECT_EQ(InsertSpreadMarks(text), cases[i].nMarks);
        EXPECT_EQ(text, cases[i].expected);
    }
}
