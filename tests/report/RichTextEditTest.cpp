/*
 * Checks the functions that edit report text with font codes inside it. A code is ESC and a
 * letter; colour, size and face also carry a value that ends at FS. Caret positions and range ends
 * count the bytes of the visible text, so a code counts nothing and a double-byte character counts
 * two. Inserting, deleting and cutting change the text they are given, so the tests hand them a
 * copy or a local text.
 */
#include "report/RichTextEdit.h"
#include "report/RichTextFont.h"

#include <gtest/gtest.h>

namespace {
// ESC is written as '~', FS as '|', so cases read as the codes do.
QByteArray T(const char* text)
{
    // The two signs also keep the literals intact: a hex escape takes in the hex digits after it,
    // so "\x1B" followed by A or B would become another character.
    QByteArray bytes(text);
    bytes.replace('~', '\x1B').replace('|', '\x1C');
    return bytes;
}

const QByteArray kZhongGbk("\xD6\xD0"); // 中
} // namespace

// At caret 0 the insert goes behind ~G and turns bold; at caret 1 of "a~Gb" it goes before ~G and
// does not. The caret moves by the visible bytes only, so "~Gx" takes it from 2 to 3. Caret 9 in
// "ab" counts as 2, and a two-byte insert leaves it at 4.
TEST(RichTextEditTest, InsertAtCaretGoesAfterLeadingCodesAndBeforeFollowingOnes)
{
    struct Case
    {
        const char* name;
        QByteArray text;
        QByteArray insert;
        int nCaret;
        QByteArray expected;
        int nCaretAfter;
    } cases[] = {
        {"at 0 takes the first character's font", T("~Gab"), "x", 0, T("~Gxab"), 1},
        {"after a character keeps its font", T("a~Gb"), "x", 1, T("ax~Gb"), 2},
        {"codes of the insert do not move the caret", "ab", T("~Gx"), 2, T("ab~Gx"), 3},
        {"a caret beyond the end appends", "ab", kZhongGbk, 9, "ab" + kZhongGbk, 4},
        {"after a double-byte character", kZhongGbk + "a", "x", 2, kZhongGbk + "xa", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray text = c.text;
        int nCaret = c.nCaret;
        RichText::InsertAtCaret(text, c.insert, nCaret);
        EXPECT_EQ(text, c.expected);
        EXPECT_EQ(nCaret, c.nCaretAfter);
    }
}

// nCount is in characters, negative for backspace, while the caret is in bytes: one step back over
// 中 takes it from 3 to 1. Without its b, "a~Gb~Hc" has bold on and off with nothing between, so
// both codes go.
TEST(RichTextEditTest, DeleteAtCaretRemovesWholeCharactersAndTrailingCodes)
{
    struct Case
    {
        const char* name;
        QByteArray text;
        int nCaret;
        int nCount;
        QByteArray expected;
        int nCaretAfter;
    } cases[] = {
        {"backspace at 0 changes nothing", "ab", 0, -1, "ab", 0},
        {"delete at the end changes nothing", "ab", 2, 1, "ab", 2},
        {"backspace over a Chinese character", "a" + kZhongGbk + "b", 3, -1, "ab", 1},
        {"delete of a Chinese character", "a" + kZhongGbk + "b", 1, 1, "ab", 1},
        {"backspace of the last letter takes the bold-off code", T("~Gab~H"), 2, -1, T("~Ga"), 1},
        {"codes left without effect vanish", T("a~Gb~Hc"), 2, -1, "ac", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray text = c.text;
        int nCaret = c.nCaret;
        RichText::DeleteAtCaret(text, nCaret, c.nCount);
        EXPECT_EQ(text, c.expected);
        EXPECT_EQ(nCaret, c.nCaretAfter);
    }
}

TEST(RichTextEditTest, NormalizeAndMinimalCodes)
{
    EXPECT_EQ(RichText::NormalizeCodes(T("a~G~Hb")), "ab");
    EXPECT_EQ(RichText::NormalizeCodes(T("a~G")), "a");
    EXPECT_EQ(RichText::NormalizeCodes(T("~Hab")), "ab");
    // A text of codes alone keeps them, while the same code behind the last character is dropped.
    EXPECT_EQ(RichText::NormalizeCodes(T("~G")), T("~G"));
    EXPECT_EQ(RichText::NormalizeCodes(T("~Ga~Gb")), T("~Gab"));

    BbFontState to;
    to.nColour = 255;
    to.nHeight = 12;
    to.nWeight = 700;
    // Only settings that differ get a code, in the order colour, size, weight; two equal fonts
    // need none.
    EXPECT_EQ(RichText::MakeFontCodes(BbFontState(), to), T("~Q255|~P12|~G"));
    EXPECT_EQ(RichText::MakeFontCodes(to, to), "");
}

TEST(RichTextEditTest, FontAtAPositionSeesOnlyCodesBeforeIt)
{
    // A position has the font of the character before it: at 1 the ~G behind the a is not yet in
    // force. Position 0 has no character before it and takes the leading codes.
    const QByteArray text = T("~Aa~Gb~P9|c");
    EXPECT_TRUE(RichText::GetFontAt(text, 0).bItalic);
    EXPECT_EQ(RichText::GetFontAt(text, 1).nWeight, 400);
    EXPECT_EQ(RichText::GetFontAt(text, 2).nWeight, 700);
    EXPECT_EQ(RichText::GetFontAt(text, 2).nHeight, 14);
    EXPECT_EQ(RichText::GetFontAt(text, 3).nHeight, 9);
    EXPECT_EQ(RichText::GetFontAt(T("~P|~Pxy|a"), 1).nHeight, 14)
        << "empty or non-numeric values change nothing";
}

// Regression: a face value from another installation longer than the face
// field was copied without a bound.
TEST(RichTextEditTest, AnOverlongFaceIsCutOnAWholeCharacter)
{
    // The face is 1 + 20 * 2 = 41 bytes long, and 1 + 15 * 2 = 31 remain. Behind the single a, a
    // cut after an even number of bytes would split a character.
    QByteArray face = "a";
    for (int i = 0; i < 20; ++i)
        face += kZhongGbk;
    const BbFontState s = RichText::GetFontAt(T("~O") + face + T("|x"), 1);
    EXPECT_EQ(s.face, "a" + kZhongGbk.repeated(15));
}

TEST(RichTextEditTest, CutRangeKeepsTheFontOfWhatFollows)
{
    QByteArray text = T("a~Gbcd");
    // The cut text comes back without codes, while ~G stays in place for the d.
    EXPECT_EQ(RichText::CutRange(text, 1, 3), "bc");
    EXPECT_EQ(text, T("a~Gd"));

    text = T("~Gabc");
    // The ends may come in either order; in the last case an end beyond the text counts as its
    // length.
    EXPECT_EQ(RichText::CutRange(text, 2, 0), "ab");
    EXPECT_EQ(text, T("~Gc"));

    text = "abc";
    EXPECT_EQ(RichText::CutRange(text, 1, 9), "bc");
    EXPECT_EQ(text, "a");
}

TEST(RichTextEditTest, CaretStepsOverWholeCharacters)
{
    // Two bytes and then one, so the caret may stand at 0, 2 and 3 but not at 1. At either end the
    // step returns false and leaves it where it is.
    const QByteArray visible = kZhongGbk + "a";
    int nCaret = 3;
    EXPECT_TRUE(RichText::CaretStep(visible, nCaret, false));
    EXPECT_EQ(nCaret, 2);
    EXPECT_TRUE(RichText::CaretStep(visible, nCaret, false));
    EXPECT_EQ(nCaret, 0);
    EXPECT_FALSE(RichText::CaretStep(visible, nCaret, false));
    EXPECT_TRUE(RichText::CaretStep(visible, nCaret, true));
    EXPECT_EQ(nCaret, 2);
    EXPECT_TRUE(RichText::CaretStep(visible, nCaret, true));
    EXPECT_FALSE(RichText::CaretStep(visible, nCaret, true));
    EXPECT_EQ(nCaret, 3);
}

TEST(RichTextEditTest, ApplyingCodesToARangeKeepsTheRestsFont)
{
    BbFontState font;
    // Supplies the size for a ~P in the codes, which carries no value of its own: it is written as
    // ~P12|.
    font.nHeight = 12;
    struct Case
    {
        const char* name;
        QByteArray text;
        int nStart, nEnd;
        QByteArray codes;
        QByteArray expected;
    } cases[] = {
        {"bold on the first of two", "ab", 0, 1, T("~G"), T("~Ga~Hb")},
        {"bold on the second", "ab", 1, 2, T("~G"), T("a~Gb")},
        {"bold off inside bold", T("~Gabc"), 1, 2, T("~H"), T("~Ga~Hb~Gc")},
        {"size replaces an older size", T("a~P9|bc"), 0, 9, T("~P"), T("~P12|abc")},
        {"italic off overrides italic on", T("~Aab"), 0, 9, T("~B"), "ab"},
        {"at the caret the code stands alone", "ab", 1, 1, T("~G"), T("a~G~Hb")},
    };
    // Behind the range the earlier font is restored, so bold off on the b of "~Gabc" needs a new
    // ~G before the c. An empty range keeps the on and off pair that NormalizeCodes() would drop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RichText::ApplyCodesToRange(c.text, c.nStart, c.nEnd, font, c.codes), c.expected);
    }
}
