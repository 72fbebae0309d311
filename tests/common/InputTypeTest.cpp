/*
 * Checks how typed text is accepted or refused against an input type, and how Chinese text is
 * reduced to the initials of its pinyin. The rows of the case table go through one loop that hands
 * each edit to ValidateInputText, while the other tests call their functions directly. Both
 * subjects rest on GBK: text positions and length limits count its bytes, and the pinyin table is
 * laid out by its character codes. The tests share no state that changes, so their order does not
 * matter.
 */
#include "common/QkInputType.h"
#include "common/QkPinyin.h"
#include "common/PinyinTable.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

// One row is one edit: insert goes into old at nPos, and the result is judged against spec and the
// two numeric limits. With an empty old text the insert is the whole text.
struct Case
{
    const char* name;
    // A keyword, then optional arguments after a blank. NUMBER and DOUBLE take a lower and an
    // upper bound; STRING takes a class name, a literal list of allowed characters, or NOT with
    // the forbidden ones. Blanks inside the upper bound are dropped, so "NUMBER 0 1 0" ends at 10.
    // A trailing blank after NOT counts as a forbidden character.
    const char16_t* spec;
    // The keyword decides the meaning, and -1 sets no limit. It is the number of integer digits
    // for NUMBER and DOUBLE, where leading zeros do not count (0012 passes at 3), the GBK bytes
    // for STRING and MDBSTRING, and the number of separators for CLASSNOSTRING. For TIMESTRING it
    // adds up the expected parts: 100 for the year, 10 for the month, 1 for the day, so 110 wants
    // 200801.
    int nParam1;
    // Decimals for NUMBER, without trailing zeros: at 2, 1.230 passes and 1.234 does not. For
    // CLASSNOSTRING it is the byte limit: 1-2-3 has five bytes and is refused at 4.
    int nParam2;
    // The text before the edit. DOUBLE drops thousands separators from the insert but not from
    // here, so adding 5 to "1,234" is refused although "1,234.5" passes when inserted as a whole.
    const char16_t* old;
    // An offset in GBK bytes, which equals the character index only while the text before it is
    // ASCII. Inserting 1 at position 1 of "99" gives 919, which is above the bound of 99.
    int nPos;
    const char16_t* insert;
    // True does not mean that the text is complete. Under NUMBER 100 900 a 5 passes because it can
    // still grow to 500, while 901 and -5 cannot be mended by typing on. TIMESTRING is stricter
    // about missing parts: with 111, 200801 is refused for want of a day, 2008013 passes because
    // 30 or 31 may follow, and 2008014 has no valid continuation.
    bool bAllowed;
};

// Whole texts unless old text and position are given.
const Case kCases[] = {
    {"empty insert always passes", u"NUMBER 0 99", -1, -1, u"", 0, u"", true},
    {"empty spec allows anything", u"", -1, -1, u"", 0, u"|[]'", true},
    {"MDBSTRING with more text is no keyword", u"MDBSTRING 10", -1, -1, u"", 0, u"|[]'", true},
    {"unknown keyword allows anything", u"WHATEVER", -1, -1, u"", 0, u"abc", true},

    {"NUMBER no bounds: negative", u"NUMBER", -1, -1, u"", 0, u"-12.5", true},
    {"NUMBER no bounds: letters", u"NUMBER", -1, -1, u"", 0, u"12a", false},
    {"NUMBER lone minus", u"NUMBER -5 5", -1, -1, u"", 0, u"-", true},
    {"NUMBER 0 99: minus", u"NUMBER 0 99", -1, -1, u"", 0, u"-", false},
    {"NUMBER 0 99: 100", u"NUMBER 0 99", -1, -1, u"", 0, u"100", false},
    {"NUMBER 0 99: 99", u"NUMBER 0 99", -1, -1, u"", 0, u"99", true},
    {"NUMBER 0 99: 5", u"NUMBER 0 99", -1, -1, u"", 0, u"5", true},
    {"NUMBER 100 900: 5 on the way up", u"NUMBER 100 900", -1, -1, u"", 0, u"5", true},
    {"NUMBER 100 900: 901", u"NUMBER 100 900", -1, -1, u"", 0, u"901", false},
    {"NUMBER 100 900: negative", u"NUMBER 100 900", -1, -1, u"", 0, u"-5", false},
    {"NUMBER -1 1: -2", u"NUMBER -1 1", -1, -1, u"", 0, u"-2", false},
    {"NUMBER -1 1: 2", u"NUMBER -1 1", -1, -1, u"", 0, u"2", false},
    {"NUMBER -1 1: -0.5", u"NUMBER -1 1", -1, -1, u"", 0, u"-0.5", true},
    {"NUMBER 0: no negative", u"NUMBER 0", -1, -1, u"", 0, u"-1", false},
    {"NUMBER 0: no upper bound", u"NUMBER 0", -1, -1, u"", 0, u"123456789", true},
    {"NUMBER - +: anything numeric", u"NUMBER - +", -1, -1, u"", 0, u"-99999", true},
    {"NUMBER -10 -1: positive refused", u"NUMBER -10 -1", -1, -1, u"", 0, u"3", false},
    {"NUMBER max blanks removed", u"NUMBER 0 1 0", -1, -1, u"", 0, u"10", true},
    {"NUMBER max blanks removed, above", u"NUMBER 0 1 0", -1, -1, u"", 0, u"11", false},
    {"NUMBER 3 digits: 1234", u"NUMBER", 3, -1, u"", 0, u"1234", false},
    {"NUMBER 3 digits: leading zeros", u"NUMBER", 3, -1, u"", 0, u"0012", true},
    {"NUMBER 0 decimals: point", u"NUMBER", -1, 0, u"", 0, u"1.5", false},
    {"NUMBER 2 decimals: 1.234", u"NUMBER", -1, 2, u"", 0, u"1.234", false},
    {"NUMBER 2 decimals: trailing zero", u"NUMBER", -1, 2, u"", 0, u"1.230", true},
    {"NUMBER typed into old text", u"NUMBER 0 99", -1, -1, u"9", 0, u"1", true},
    {"NUMBER typed into old text, too big", u"NUMBER 0 99", -1, -1, u"99", 1, u"1", false},

    {"DOUBLE thousands separators", u"DOUBLE", -1, -1, u"", 0, u"1,234.5", true},
    {"DOUBLE bounds after commas go", u"DOUBLE 0 1000", -1, -1, u"", 0, u"1,234.5", false},
    {"DOUBLE old text keeps its commas", u"DOUBLE", -1, -1, u"1,234", 5, u"5", false},
    {"DOUBLE digits limit", u"DOUBLE", 3, -1, u"", 0, u"1,234", false},

    {"STRING anything", u"STRING", -1, -1, u"", 0, u"中文 |[]'", true},
    {"STRING byte limit counts GBK", u"STRING", 4, -1, u"", 0, u"中文a", false},
    {"STRING byte limit reached", u"STRING", 4, -1, u"", 0, u"中文", true},
    {"STRING DIGIT 3: 12a", u"STRING DIGIT", 3, -1, u"", 0, u"12a", false},
    {"STRING DIGIT 3: 1234", u"STRING DIGIT", 3, -1, u"", 0, u"1234", false},
    {"STRING DIGIT 3: 123", u"STRING DIGIT", 3, -1, u"", 0, u"123", true},
    {"STRING DIGIT: limit on whole text", u"STRING DIGIT", 3, -1, u"12a", 3, u"4", false},
    {"STRING DIGIT: only the insert is classed", u"STRING DIGIT", -1, -1, u"ab", 2, u"4", true},
    {"STRING CHAR: letters", u"STRING CHAR", -1, -1, u"", 0, u"abXY", true},
    {"STRING CHAR: digit", u"STRING CHAR", -1, -1, u"", 0, u"ab1", false},
    {"STRING CHAR_DIGIT before CHAR", u"STRING CHAR_DIGIT", -1, -1, u"", 0, u"ab1", true},
    {"STRING UPPERCHAR", u"STRING UPPERCHAR", -1, -1, u"", 0, u"ABc", false},
    {"STRING ASCII refuses Chinese", u"STRING ASCII", -1, -1, u"", 0, u"a中", false},
    {"STRING literal list", u"STRING 0123456789abcdef", -1, -1, u"", 0, u"c0ffee", true},
    {"STRING literal list refuses", u"STRING 0123456789abcdef", -1, -1, u"", 0, u"C0FFEE", false},
    {"STRING literal Chinese list", u"STRING 是否", -1, -1, u"", 0, u"是", true},
    {"STRING NOT allows Chinese", u"STRING NOT |", -1, -1, u"", 0, u"工资", true},
    {"STRING forbidden class", u"STRING NOT :*?", -1, -1, u"", 0, u"a:b", false},
    {"STRING empty allowed class", u"STRING ", -1, -1, u"", 0, u"a", false},
    {"MDBSTRING apostrophe", u"MDBSTRING", -1, -1, u"", 0, u"it's", false},
    {"MDBSTRING vertical bar", u"MDBSTRING", -1, -1, u"", 0, u"a|b", false},
    {"MDBSTRING bracket", u"MDBSTRING", -1, -1, u"", 0, u"[a]", false},
    {"MDBSTRING Chinese", u"MDBSTRING", -1, -1, u"", 0, u"工资 表", true},
    {"MDBSTRING byte limit", u"MDBSTRING", 3, -1, u"", 0, u"工资", false},
    {"STRING NOT with trailing blank refuses blank", u"STRING NOT |[]' ", -1, -1, u"", 0, u"a b", false},
    {"STRING NOT with trailing blank", u"STRING NOT |[]' ", -1, -1, u"", 0, u"ab", true},
    {"leading blanks of the spec", u"  STRING DIGIT", -1, -1, u"", 0, u"a", false},

    {"CLASSNOSTRING 1-2", u"CLASSNOSTRING", -1, -1, u"", 0, u"1-2", true},
    {"CLASSNOSTRING 1-2-15", u"CLASSNOSTRING", -1, -1, u"", 0, u"1-2-15", true},
    {"CLASSNOSTRING typing 1-", u"CLASSNOSTRING", -1, -1, u"1", 1, u"-", true},
    {"CLASSNOSTRING whole 1-", u"CLASSNOSTRING", -1, -1, u"", 0, u"1-", true},
    {"CLASSNOSTRING separator inside", u"CLASSNOSTRING", -1, -1, u"12", 1, u"-", true},
    {"CLASSNOSTRING separator at front", u"CLASSNOSTRING", -1, -1, u"12", 0, u"-", false},
    {"CLASSNOSTRING 1--2", u"CLASSNOSTRING", -1, -1, u"", 0, u"1--2", false},
    {"CLASSNOSTRING -1", u"CLASSNOSTRING", -1, -1, u"", 0, u"-1", false},
    {"CLASSNOSTRING 1-02", u"CLASSNOSTRING", -1, -1, u"", 0, u"1-02", false},
    {"CLASSNOSTRING letters", u"CLASSNOSTRING", -1, -1, u"", 0, u"1-a", false},
    {"CLASSNOSTRING one separator: 1-2-3", u"CLASSNOSTRING", 1, -1, u"", 0, u"1-2-3", false},
    {"CLASSNOSTRING one separator: 1-2", u"CLASSNOSTRING", 1, -1, u"", 0, u"1-2", true},
    {"CLASSNOSTRING byte limit", u"CLASSNOSTRING", -1, 4, u"", 0, u"1-2-3", false},
    {"CLASSNOSTRING own separator", u"CLASSNOSTRING .", -1, -1, u"", 0, u"1.2", true},
    {"CLASSNOSTRING own separator refuses dash", u"CLASSNOSTRING .", -1, -1, u"", 0, u"1-2", false},

    {"TIMESTRING 100: 2", u"TIMESTRING", 100, -1, u"", 0, u"2", true},
    {"TIMESTRING 100: 2008", u"TIMESTRING", 100, -1, u"", 0, u"2008", true},
    {"TIMESTRING 100: 1", u"TIMESTRING", 100, -1, u"", 0, u"1", false},
    {"TIMESTRING 100: 1989", u"TIMESTRING", 100, -1, u"", 0, u"1989", false},
    {"TIMESTRING 100: five digits", u"TIMESTRING", 100, -1, u"", 0, u"20081", false},
    {"TIMESTRING 110: 200801", u"TIMESTRING", 110, -1, u"", 0, u"200801", true},
    {"TIMESTRING 110: 200813", u"TIMESTRING", 110, -1, u"", 0, u"200813", false},
    {"TIMESTRING 110: year alone", u"TIMESTRING", 110, -1, u"", 0, u"2008", false},
    {"TIMESTRING 111: 29 Feb of a leap year", u"TIMESTRING", 111, -1, u"", 0, u"20080229", true},
    {"TIMESTRING 111: 29 Feb of 2009", u"TIMESTRING", 111, -1, u"", 0, u"20090229", false},
    {"TIMESTRING 111: 30 Feb", u"TIMESTRING", 111, -1, u"", 0, u"20080230", false},
    {"TIMESTRING 111: 29 Feb 2000", u"TIMESTRING", 111, -1, u"", 0, u"20000229", true},
    {"TIMESTRING 111: 29 Feb 1900 is before 1990", u"TIMESTRING", 111, -1, u"", 0, u"19000229", false},
    {"TIMESTRING 111: 29 Feb 2100", u"TIMESTRING", 111, -1, u"", 0, u"21000229", false},
    {"TIMESTRING 111: day 00", u"TIMESTRING", 111, -1, u"", 0, u"20080100", false},
    {"TIMESTRING 111: one-digit day 3", u"TIMESTRING", 111, -1, u"", 0, u"2008013", true},
    {"TIMESTRING 111: one-digit day 4", u"TIMESTRING", 111, -1, u"", 0, u"2008014", false},
    {"TIMESTRING 111: no day yet", u"TIMESTRING", 111, -1, u"", 0, u"200801", false},
    {"TIMESTRING 11: 0229 in 2000", u"TIMESTRING", 11, -1, u"", 0, u"0229", true},
    {"TIMESTRING 11: 0230", u"TIMESTRING", 11, -1, u"", 0, u"0230", false},
    {"TIMESTRING 1: 31", u"TIMESTRING", 1, -1, u"", 0, u"31", true},
    {"TIMESTRING 1: 32", u"TIMESTRING", 1, -1, u"", 0, u"32", false},
    {"TIMESTRING 0: any digits", u"TIMESTRING", 0, -1, u"", 0, u"0000123", true},
    {"TIMESTRING 0: no point", u"TIMESTRING", 0, -1, u"", 0, u"1.5", false},

    // GBK holds every stored text: what it cannot hold came back from a restore as '?'.
    {"GBK: a Chinese name", u"MDBSTRING", 20, -1, u"", 0, u"欧阳长青", true},
    {"GBK: Korean letters", u"MDBSTRING", 20, -1, u"", 0, u"김철", false},
    {"GBK: an emoji", u"STRING", 20, -1, u"张", 3, u"😀", false},
    {"GBK: a name character beyond GBK", u"MDBSTRING", 20, -1, u"", 0, u"吉\U00020BB7", false},
    {"GBK: no input type at all", u"", -1, -1, u"", 0, u"😀", false},
};

// Runs the whole table through ValidateInputText. A new rule of an input type needs a new row
// here, not a new test.
TEST(InputTypeTest, ValidateInputTextCases)
{
    for (const Case& c : kCases) {
        // All rows fail at the same source line, so the name is what identifies the row in the
        // test output.
        SCOPED_TRACE(c.name);
        // The insert comes before the old text in the argument list; swapping them still compiles,
        // as both are strings. EXPECT rather than ASSERT lets the rows after a failed one run too.
        EXPECT_EQ(c.bAllowed, ValidateInputText(QString::fromUtf16(c.insert), QString::fromUtf16(c.old),
                                                c.nPos, QString::fromUtf16(c.spec), c.nParam1, c.nParam2));
    }
}

// Covers edits where the byte position and the character index differ, together with the byte
// limit that applies to the joined text.
TEST(InputTypeTest, PositionsCountGbkBytes)
{
    // Byte 4 of "工资" lies after both characters; a QChar index would put
    // the digit between them.
    EXPECT_TRUE(ValidateInputText(u"1"_qs, u"工资"_qs, 4, u"STRING"_qs, 5, -1));
    // The old text takes 4 of the 5 bytes allowed. One digit fills the limit, two make 6 bytes and
    // are refused.
    EXPECT_FALSE(ValidateInputText(u"12"_qs, u"工资"_qs, 4, u"STRING"_qs, 5, -1));
    // The joined text is "1-5". The dash left at the end by an earlier keystroke is accepted
    // because a number can still follow it.
    EXPECT_TRUE(ValidateInputText(u"5"_qs, u"1-"_qs, 2, u"CLASSNOSTRING"_qs, -1, -1));
}

// The result has three values, so it must not be used as a plain bool: -1 would count as true. In
// these rows 1 means that every character fits, 0 that the text starts well but a later character
// does not fit, and -1 that the first one already fails.
TEST(InputTypeTest, CheckCharClass)
{
    EXPECT_EQ(0, CheckCharClass(u"DIGIT"_qs, u"1a"_qs));
    // An empty text has no character that could fail, so it fits.
    EXPECT_EQ(1, CheckCharClass(u"DIGIT"_qs, QString()));
    // An empty class allows nothing, which is why the row with the spec "STRING " refuses a plain
    // letter.
    EXPECT_EQ(-1, CheckCharClass(QString(), u"abc"_qs));
    EXPECT_EQ(-1, CheckCharClass(u"DIGIT"_qs, u"工资"_qs));
    // NOT without a list forbids nothing, so Chinese, blank and bar all pass.
    EXPECT_EQ(1, CheckCharClass(u"NOT"_qs, u"工资 |"_qs));
    EXPECT_EQ(1, CheckCharClass(u"SPACE"_qs, u" \t\n\v\f\r"_qs));
    EXPECT_EQ(0, CheckCharClass(u"LOWERCHAR"_qs, u"aB"_qs));
    // A literal list holds two-byte characters as units.
    EXPECT_EQ(1, CheckCharClass(u"工资"_qs, u"资工"_qs));
    EXPECT_EQ(-1, CheckCharClass(u"工资"_qs, u"部"_qs));
}

// GetPinyinInitials goes through a whole text and GetPinyinInitial answers for one character. They
// treat characters without an initial differently, and the last assertions pin that down.
TEST(PinyinTest, Initials)
{
    EXPECT_EQ(u"BM"_qs, GetPinyinInitials(u"部门"_qs));
    EXPECT_EQ(u"GZabc"_qs, GetPinyinInitials(u"工资abc"_qs));
    // Radicals and characters outside GB2312 drop out; single-byte characters
    // keep their case.
    EXPECT_EQ(u"aBcC"_qs, GetPinyinInitials(u"a丨B亻c乂亍"_qs));
    EXPECT_EQ(u"x"_qs, GetPinyinInitials(u"x€😀丨"_qs));
    // For a radical the single lookup gives the marker "[", which the whole-text function leaves
    // out. A caller of the single lookup has to handle the marker itself.
    EXPECT_EQ(u"[", GetPinyinInitial(u"丨"_qs));
    // A single-byte character has no initial here, although GetPinyinInitials copies it unchanged.
    // QString compares null and empty as equal, so this does not tell the two apart.
    EXPECT_EQ(QString(), GetPinyinInitial(u"a"_qs));
    EXPECT_EQ(QString(), GetPinyinInitial(QString()));
}

// Level 1 of GB2312 is sorted by pinyin, so the characters of one initial lie side by side. A
// border that is off by one shows up at the first character of a group, which is why those are the
// rows. I, U and V have no row because no pinyin syllable starts with them.
TEST(PinyinTest, Level1Boundaries)
{
    struct Row
    {
        const char16_t* ch;
        const char* initial;
    };
    // The first character of each initial, and the last of level 1.
    const Row rows[] = {
        {u"啊", "A"}, {u"芭", "B"}, {u"擦", "C"}, {u"搭", "D"}, {u"蛾", "E"}, {u"发", "F"}, {u"噶", "G"},
        {u"哈", "H"}, {u"击", "J"}, {u"喀", "K"}, {u"垃", "L"}, {u"妈", "M"}, {u"拿", "N"}, {u"哦", "O"},
        {u"啪", "P"}, {u"期", "Q"}, {u"然", "R"}, {u"撒", "S"}, {u"塌", "T"}, {u"挖", "W"}, {u"昔", "X"},
        {u"压", "Y"}, {u"匝", "Z"}, {u"座", "Z"}, {u"薄", "B"}, {u"怎", "Z"}, {u"中", "Z"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(QString::fromUtf16(row.ch).toStdString());
        EXPECT_EQ(QString::fromLatin1(row.initial), GetPinyinInitial(QString::fromUtf16(row.ch)));
    }
    // The character just before each start belongs to the previous initial.
    EXPECT_EQ(u"A"_qs, GetPinyinInitial(u"澳"_qs));
    EXPECT_EQ(u"Y"_qs, GetPinyinInitial(u"蕴"_qs));
}

// Checks the level 2 table, which is sorted by radical and therefore needs one letter stored per
// character.
TEST(PinyinTest, Level2Table)
{
    // The table must hold exactly one byte per character. A missing or extra letter would shift
    // the initials of all characters after it.
    EXPECT_EQ(PINYIN_LEVEL2_COUNT, int(strlen(g_szPinyinLevel2)));
    // These are the first characters of level 2, and the next line takes the last two, so a shift
    // inside the table shows at one end or the other.
    EXPECT_EQ(u"CJWGNS"_qs, GetPinyinInitials(u"亍丌兀丐廿卅"_qs));
    EXPECT_EQ(u"HZ"_qs, GetPinyinInitials(u"鼾齄"_qs));
    int nNoReading = 0;
    for (int i = 0; i < PINYIN_LEVEL2_COUNT; ++i) {
        const char c = g_szPinyinLevel2[i];
        SCOPED_TRACE(i);
        // An entry is either the marker for no reading or a capital that can begin a pinyin
        // syllable.
        EXPECT_TRUE(c == '[' || (c >= 'A' && c <= 'Z' && c != 'I' && c != 'U' && c != 'V'));
        // The increment runs only for marker entries because && stops early. It counts all of
        // them, while the body runs for the first one only.
        if (c == '[' && nNoReading++ == 0) {
            // The table starts at trail byte 0xA1 of its first lead byte, so the index is 0xAD -
            // 0xA1 = 12, the thirteenth entry.
            EXPECT_EQ(0xAD - 0xA1, i); // 丨, lead byte 0xD8
        }
    }
    // Without a marker in the table the position check above would never run and the test would
    // pass unnoticed.
    EXPECT_LT(0, nNoReading);
}

} // namespace
