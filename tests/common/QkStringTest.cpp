/*
 * Pins down the text helpers, which are free functions that need no fixture. Most return a new
 * value, but TrimText, FillStringArray and ClearStringArray change their argument in place. The
 * GBK helpers count bytes instead of QChars, with two bytes for a Chinese character, so their
 * limits and positions differ from QString's.
 */
#include "common/QkString.h"

#include "platform/Gbk.h"

#include <gtest/gtest.h>

TEST(QkString, ReplaceAllDoesNotRecurse)
{
    // The search goes on behind the inserted text; looking at it again would find "ab" without
    // end. An empty pattern changes nothing. Matches do not overlap: in "aaa" the first two
    // letters become "b" and one "a" is left.
    EXPECT_EQ(ReplaceAll("ab", "ab", "abab"), QString("abab"));
    EXPECT_EQ(ReplaceAll("xabyab", "ab", "-"), QString("x-y-"));
    EXPECT_EQ(ReplaceAll("abc", "", "z"), QString("abc"));
    EXPECT_EQ(ReplaceAll("aaa", "aa", "b"), QString("ba"));
}

TEST(QkString, TrimTextModes)
{
    struct Case
    {
        const char* name;
        QString text;
        int mode;
        QString expected;
        bool blank;
    };
    // Mode 1 trims the front, 2 the end, and 3 removes spaces everywhere but leaves tabs. The
    // result tells whether the text held nothing but white space, whatever remains: "\t " in mode
    // 3 still leaves a tab and returns true.
    const Case cases[] = {
        {"leading", " \t\v\f\r\nab c ", 1, "ab c ", false},
        {"trailing", " ab c \t\r\n", 2, " ab c", false},
        {"spaces only, tabs stay", " a\tb c ", 3, "a\tbc", false},
        {"other mode leaves text", " a ", 0, " a ", false},
        {"empty is blank", "", 1, "", true},
        {"whitespace only is blank", " \t\n", 2, "", true},
        {"blank reported whatever the mode", "\t ", 3, "\t", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // TrimText edits the text it is given, so it works on a copy of the table's entry.
        QString text = c.text;
        EXPECT_EQ(TrimText(text, c.mode), c.blank);
        EXPECT_EQ(text, c.expected);
    }
}

TEST(QkString, CharacterSets)
{
    EXPECT_EQ(TrimChars(" \t工资 a\r\n", kWhiteSpace), QString("工资 a"));
    EXPECT_EQ(TrimChars("xxx", "x"), QString());
    EXPECT_EQ(RemoveChars("a|b[c]'d", "|[]'"), QString("abcd"));
    // The characters are taken in turn, one pass each: X goes from the end, leaving "aXY", then Y,
    // leaving "aX". The X now at the end stays because its turn is over; stripping by the whole
    // set at once would give "a".
    EXPECT_EQ(StripTrailingChars("aXYX", "XY"), QString("aX"));
    EXPECT_EQ(StripTrailingChars("C:\\dir\\\\", "\\"), QString("C:\\dir"));
    EXPECT_EQ(GetFirstWord("STRING DIGIT"), QString("STRING"));
    EXPECT_EQ(GetFirstWord("NUMBER\t1"), QString("NUMBER"));
    EXPECT_EQ(GetFirstWord("MDBSTRING"), QString("MDBSTRING"));
}

TEST(QkString, GbkSafeCuts)
{
    // The text is 1 + 2 + 2 bytes long. Four bytes end on the first half of 资, which has to go,
    // leaving three; three or five bytes end on a whole character and stay as they are.
    const QByteArray gbk = ToGbk("a工资");
    ASSERT_EQ(gbk.size(), 5);
    EXPECT_EQ(TrimBrokenDbcsTail(gbk.left(4)), gbk.left(3));
    EXPECT_EQ(TrimBrokenDbcsTail(gbk.left(3)), gbk.left(3));
    EXPECT_EQ(TrimBrokenDbcsTail(gbk), gbk);
    EXPECT_EQ(TrimBrokenDbcsTail(QByteArray()), QByteArray());

    EXPECT_EQ(LeftGbkBytes("a工资", 4), QString("a工"));
    EXPECT_EQ(LeftGbkBytes("a工资", 5), QString("a工资"));
    EXPECT_EQ(LeftGbkBytes("a工资", 1), QString("a"));
    EXPECT_EQ(LeftGbkBytes("a工资", 0), QString());
    // Twenty characters take 40 bytes. Byte 31 would be the first half of the sixteenth, so
    // fifteen remain, 30 bytes in all.
    EXPECT_EQ(GbkLength(LeftGbkBytes(QString(20, QChar(u'表')), 31)), 30);
}

TEST(QkString, MbcsByteType)
{
    // The index counts GBK bytes: 0 stands for a single byte, 1 for a lead byte, 2 for a trail
    // byte and -1 for a position outside the text.
    EXPECT_EQ(GetMbcsByteType(QString("工"), 0), 1);
    EXPECT_EQ(GetMbcsByteType(QString("工"), 1), 2);
    EXPECT_EQ(GetMbcsByteType(QString("工"), 2), -1);
    EXPECT_EQ(GetMbcsByteType(QString("工"), -1), -1);
    // 乗 is 0x81 0x5C in GBK: its trail byte is a backslash but not one.
    EXPECT_EQ(GetMbcsByteType(QString("a乗\\"), 2), 2);
    // The bytes are 61 81 5C 5C, so the real backslash is at index 3. A plain byte search would
    // stop at index 2, inside the character.
    EXPECT_EQ(GetMbcsByteType(QString("a乗\\"), 3), 0);
    EXPECT_EQ(GetMbcsByteType(QString("a乗\\"), 0), 0);
}

TEST(QkString, FormatStringUsesCLocaleAndTakesTexts)
{
    EXPECT_EQ(FormatString("“%s”导出：“%s”", QString("工资表"), QString("/tmp/a.txt")),
              QString("“工资表”导出：“/tmp/a.txt”"));
    EXPECT_EQ(FormatString("%s%d", "AB", 12), QString("AB12"));
    // The decimal point must stay a point even under a locale that writes a comma.
    EXPECT_EQ(FormatString("%.1f|%05d", 1234.56, 42), QString("1234.6|00042"));
}

TEST(QkString, ArraysAndMembership)
{
    QStringList list{"a", "b", "c"};
    FillStringArray(list, "x");
    EXPECT_EQ(list, QStringList({"x", "x", "x"}));
    // Clearing empties the texts but keeps the three elements.
    ClearStringArray(list);
    EXPECT_EQ(list, QStringList({"", "", ""}));

    EXPECT_TRUE(IsOneOf(3, {1, 2, 3}));
    EXPECT_FALSE(IsOneOf(4, {1, 2, 3}));
    EXPECT_TRUE(IsOneOfTexts("gzb", {"gzz", "gzb"}));
    EXPECT_FALSE(IsOneOfTexts("GZB", {"gzz", "gzb"}));
}

TEST(QkString, CharacterClassTests)
{
    // Empty text passes, since no character breaks the rule; a caller that needs at least one
    // digit must check for that itself.
    EXPECT_TRUE(IsAllDigits(""));
    EXPECT_TRUE(IsAllDigits("0123456789"));
    EXPECT_FALSE(IsAllDigits("12a"));
    EXPECT_FALSE(IsAllDigits("１２")); // full-width digits are not digits here
    EXPECT_TRUE(HasNonAsciiDigit("2５"));
    EXPECT_TRUE(HasNonAsciiDigit("٣"));
    EXPECT_FALSE(HasNonAsciiDigit("25.0-"));
    EXPECT_FALSE(HasNonAsciiDigit("二十")); // a numeral word, no digit
    EXPECT_TRUE(IsAllLetters("abcXYZ"));
    EXPECT_FALSE(IsAllLetters("ab1"));
    EXPECT_FALSE(IsAllLetters("工"));
    EXPECT_TRUE(IsAllInSet("", "abc"));
    EXPECT_TRUE(IsAllInSet("cab", "abc"));
    EXPECT_FALSE(IsAllInSet("abd", "abc"));
    // A character outside ASCII is refused even when the set contains it.
    EXPECT_FALSE(IsAllInSet("工", "工资"));
}

TEST(QkString, IsNumberText)
{
    struct Case
    {
        QString text;
        int maxInt;
        int maxDec;
        bool accepted;
    };
    // A limit of -1 means none. Leading zeros and trailing decimal zeros do not count, so
    // "007.500" fits one digit on each side. A maxInt of 0 does not restrict the integer part, as
    // "1.50" shows, while a maxDec of 0 allows no decimals. Unfinished entries such as "-", "."
    // and the empty text are accepted.
    const Case cases[] = {
        {"007.500", 1, 1, true},  {"1.5", -1, 0, false},  {"-1.2.3", -1, -1, false}, {"12.34", 2, 2, true},
        {"123.4", 2, 2, false},   {"1.234", 2, 2, false}, {"-12", -1, -1, true},     {"1-2", -1, -1, false},
        {"--1", -1, -1, false},   {"", -1, -1, true},     {"-", -1, -1, true},       {".", -1, -1, true},
        {"-.", -1, -1, true},     {" 5", -1, -1, false},  {"5 ", -1, -1, false},     {"+5", -1, -1, false},
        {"1,000", -1, -1, false}, {"1e5", -1, -1, false}, {"12", -1, 0, true},       {"1.50", 0, 1, true},
        {"１", -1, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " " + std::to_string(c.maxInt) + " " + std::to_string(c.maxDec));
        EXPECT_EQ(IsNumberText(c.text, c.maxInt, c.maxDec), c.accepted);
    }
}
