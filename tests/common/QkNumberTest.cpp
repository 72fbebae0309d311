/*
 * Pins down number parsing, rounding and formatting with fixed expected values, and compares some
 * functions with one another. DoubleToText must match FormatNumber without its commas, and RoundTo
 * must match Qt's text of a nudged value. Further tests cover sign helpers, zero padding and
 * stepping the number at the end of a text. Only the locale test changes process-wide state, and
 * it sets the locale again before it ends.
 */
#include "common/QkNumber.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

TEST(QkNumber, StrToIntDef)
{
    struct Case
    {
        QString text;
        int def;
        int expected;
    };
    // Only empty or whitespace-only text yields the default. Other text without a usable leading
    // integer gives 0, so " 5" and "abc" return 0 although the default is 7. "12.9" is cut to 12,
    // and "99999999999" is held at the int maximum instead of wrapping.
    const Case cases[] = {
        {" ", 7, 7},     {"", 7, 7},
        {"\t\n", 3, 3},  {" 5", 7, 0},
        {"5 ", 7, 0},    {"12.9", 7, 12},
        {"1-2", 7, 0},   {"-15", 7, -15},
        {"-", 7, 0},     {".", 7, 0},
        {"-.5", 7, 0},   {"abc", 7, 0},
        {"0042", 7, 42}, {"99999999999", 7, 2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(StrToIntDef(c.text, c.def), c.expected);
    }
}

TEST(QkNumber, StrToDouble)
{
    EXPECT_EQ(StrToDouble("12.5"), 12.5);
    EXPECT_EQ(StrToDouble("-0.25"), -0.25);
    EXPECT_EQ(StrToDouble(".5"), 0.5);
    EXPECT_EQ(StrToDouble("5."), 5.0);
    EXPECT_EQ(StrToDouble("-"), 0.0);
    // A comma, an exponent or a leading space makes the whole result 0; no leading part is kept,
    // so "1e3" does not become 1.
    EXPECT_EQ(StrToDouble("1,5"), 0.0);
    EXPECT_EQ(StrToDouble("1e3"), 0.0);
    EXPECT_EQ(StrToDouble(" 1"), 0.0);
}

TEST(QkNumber, RoundToIsHalfAwayFromZero)
{
    // 2.675 is stored slightly below the half, so rounding its exact binary value would give 2.67.
    EXPECT_EQ(RoundTo(2.675, 2), 2.68);
    EXPECT_EQ(RoundTo(-2.675, 2), -2.68);
    EXPECT_EQ(RoundTo(0.5, 0), 1.0);
    EXPECT_EQ(RoundTo(-0.5, 0), -1.0);
    EXPECT_EQ(RoundTo(1.005, 2), 1.01);
    // Past eight decimals the nudge must not move the last decimal.
    EXPECT_EQ(RoundTo(5, 10), 5.0);
    EXPECT_EQ(RoundTo(-5, 12), -5.0);
    // Adding 1e-10 here would make 5.5e-10, which rounds to 1e-9 at nine decimals instead of 0.
    EXPECT_EQ(RoundTo(4.5e-10, 9), 0.0);
    EXPECT_EQ(RoundTo(1.23456, -1), 1.23456);
}

// Once the fault: past 2^20 a double's spacing outgrew the 1e-10 nudge, and
// a half held at or just below itself rounded toward zero or to even
// (1,234,567.005 showed 1,234,567.00).
TEST(QkNumber, HalvesOfMillionsRoundAwayFromZero)
{
    // 987654321.125 is exact in binary, so rounding halves to even would end in .12 where .13 is
    // required. 9999999.995 carries into a new digit, and then the two texts differ: shown keeps
    // its two decimals, text drops them.
    struct Case
    {
        double value;
        int nDecimals;
        QString shown; // FormatNumber at nDecimals
        QString text;  // DoubleToText
    } cases[] = {
        {1234567.005, 2, "1,234,567.01", "1234567.01"},
        {-1234567.005, 2, "-1,234,567.01", "-1234567.01"},
        {5000000.005, 2, "5,000,000.01", "5000000.01"},
        {9999999.995, 2, "10,000,000.00", "10000000"},
        {12345678.905, 2, "12,345,678.91", "12345678.91"},
        {100000000.005, 2, "100,000,000.01", "100000000.01"},
        {987654321.125, 2, "987,654,321.13", "987654321.13"},
        {2345678.15, 1, "2,345,678.2", "2345678.2"},
        {1234568.5, 0, "1,234,569", "1234569"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(FormatNumber(c.value, 0, c.nDecimals, c.nDecimals, false), c.shown);
        EXPECT_EQ(DoubleToText(c.value, c.nDecimals), c.text);
        // Both sides are printed with the same decimals, so the rounded decimal value is compared
        // and not the last bits of the double.
        EXPECT_EQ(QString::number(RoundTo(c.value, c.nDecimals), 'f', c.nDecimals),
                  QString::number(c.text.toDouble(), 'f', c.nDecimals));
    }
    // No value but a half is moved, however large.
    EXPECT_EQ(FormatNumber(1234567.004999, 0, 2, 2, false), "1,234,567.00");
    EXPECT_EQ(FormatNumber(-1234567.004999, 0, 2, 2, false), "-1,234,567.00");
    EXPECT_EQ(FormatNumber(1e15 + 0.5, 0, 1, 1, false), "1,000,000,000,000,000.5");
    // This is the largest double that still has a fraction; from 2^52 upward the spacing is at
    // least 1.
    EXPECT_EQ(FormatNumber(4503599627370495.5, 0, 1, 1, false), "4,503,599,627,370,495.5");
}

TEST(QkNumber, FormatNumber)
{
    struct Case
    {
        const char* name;
        double value;
        int width, minDec, maxDec;
        bool showZero;
        QString prefix;
        QString expected;
    };
    // Width 0 sets no limit. Otherwise the commas are given up first, and asterisks appear only if
    // the plain digits do not fit: 1234567.891 needs 12 characters with commas and 10 without, so
    // width 10 gives "1234567.89" and width 8 gives eight asterisks. Being zero is judged before
    // rounding: 1e-8 counts as zero and obeys showZero, while 0.001 merely rounds to zero and
    // prints blank even with showZero set.
    const Case cases[] = {
        {"separators", 1234567.891, 0, 0, 2, false, "", "1,234,567.89"},
        {"separators do not fit", 1234567.891, 10, 0, 2, false, "", "1234567.89"},
        {"overflow", 1234567.891, 8, 0, 2, false, "", "********"},
        {"negative with separators", -1234.5, 0, 0, 2, false, "", "-1,234.5"},
        {"trailing zeros dropped", 10, 0, 0, 2, false, "", "10"},
        {"minimum decimals kept", 10, 0, 2, 2, false, "", "10.00"},
        {"blank zero fills width", 0, 6, 0, 2, false, "", "      "},
        {"shown zero", 0, 0, 2, 2, true, "", "0.00"},
        {"shown zero in width", 0, 6, 2, 2, true, "", "  0.00"},
        {"rounds to zero prints blank", 0.001, 0, 0, 2, true, "", ""},
        {"near zero is shown zero", 0.00000001, 0, 0, 2, true, "", "0"},
        {"tiny negative shows no minus", -0.00000001, 0, 0, 2, true, "", "0"},
        {"negative fits exactly", -5, 2, 0, 2, false, "", "-5"},
        {"negative overflow", -5, 1, 0, 2, false, "", "*"},
        {"minus before digits without separators", -1234.5, 7, 0, 2, false, "", "-1234.5"},
        {"separators just fit", -1234.5, 8, 0, 2, false, "", "-1,234.5"},
        {"minus takes the last space", -1234567.5, 10, 0, 2, false, "", "-1234567.5"},
        {"minus moves with padding", -1234567.5, 11, 0, 2, false, "", " -1234567.5"},
        {"right aligned with separators", -1234.5, 10, 0, 2, false, "", "  -1,234.5"},
        {"negative width is its size", 1234.5, -10, 0, 2, false, "", "   1,234.5"},
        {"maximum raised to minimum", 1.23456, 0, 3, 1, false, "", "1.235"},
        {"half rounds away", 2.675, 0, 0, 2, false, "", "2.68"},
        {"prefix drops padding", 12.5, 10, 0, 2, false, "￥", "￥12.5"},
        {"prefix not on blank", 0, 10, 0, 2, false, "￥", "          "},
        {"three digits no separator", 999, 0, 0, 0, false, "", "999"},
        {"four digits one separator", 1000, 0, 0, 0, false, "", "1,000"},
        {"six digits", 123456, 0, 0, 0, false, "", "123,456"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatNumber(c.value, c.width, c.minDec, c.maxDec, c.showZero, c.prefix), c.expected);
    }
    EXPECT_EQ(FormatIntNumber(-1234567, 0, 0, 2, false), QString("-1,234,567"));
}

TEST(QkNumber, DoubleToText)
{
    EXPECT_EQ(DoubleToText(1234567.5), QString("1234567.5"));
    // Six decimals are kept by default, so 4e-7 below rounds to zero, which is given as empty
    // text.
    EXPECT_EQ(DoubleToText(1.0 / 3), QString("0.333333"));
    EXPECT_EQ(DoubleToText(-2.5), QString("-2.5"));
    EXPECT_EQ(DoubleToText(0.0000004), QString());
    EXPECT_EQ(DoubleToText(0), QString());
}

// DoubleToText and RoundTo take shorter ways than FormatNumber's and
// Qt's texts; over halves, near-halves, tiny and large values and a sweep
// they must give the same texts and values.
TEST(QkNumber, DoubleToTextIsFormatNumberWithoutSeparators)
{
    QList<double> values = {0.125,      -0.125,       2.675, 1.005,        0.005 - 1e-10, 0.0049999,
                            -0.001,     1e-7,         -4e-7, 99999999.995, 1e8,           123456789.125,
                            1e15 + 0.5, 10000000.125, 0.5,   -0.5,         1234567.875,   3.0 / 7};
    quint32 seed = 12345;
    for (int i = 0; i < 1000; ++i) {
        // Unsigned arithmetic wraps by definition, and the fixed seed gives the same values on
        // each run.
        seed = seed * 1103515245u + 12345u;
        const double whole = double(seed % 2000000000u) - 1e9;
        values.append(whole / std::pow(10.0, i % 12));
        values.append(std::floor(whole / 1000) + (i % 8) / 8.0); // binary halves at two decimals
    }
    for (const double value : std::as_const(values))
        for (int n = 0; n <= 7; ++n) {
            SCOPED_TRACE(QString::number(value, 'g', 17).toStdString() + " to " + std::to_string(n));
            EXPECT_EQ(DoubleToText(value, n), FormatNumber(value, 0, 0, n, false).remove(u','));
            // With at most seven decimals, half a unit of the last place is 5e-8 or more, so this
            // step can tip a near-half but cannot show up as a digit.
            const double nudged = value < 0 ? value - 1e-10 : value + 1e-10;
            EXPECT_EQ(RoundTo(value, n), QString::number(nudged, 'f', n).toDouble());
        }
}

TEST(QkNumber, CLocaleWhateverTheUserLocale)
{
    // The name is copied because a later setlocale call may overwrite the buffer behind the
    // returned pointer.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    // German uses a decimal comma, so formatting that followed the default locale would give
    // "1.234,5" below.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(FormatNumber(1234.5, 0, 0, 2, false), QString("1,234.5"));
    EXPECT_EQ(StrToDouble("1.5"), 1.5);
    EXPECT_EQ(RoundTo(2.675, 2), 2.68);
    // EXPECT_EQ carries on after a failure, so these lines are still reached and later tests do
    // not inherit the German settings.
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(QkNumber, SignAndSmallHelpers)
{
    // The bound of 1e-7 itself still counts as zero; 2e-7 already has a sign.
    EXPECT_EQ(Sign(1e-7), 0);
    EXPECT_EQ(Sign(-1e-7), 0);
    EXPECT_EQ(Sign(2e-7), 1);
    EXPECT_EQ(Sign(-2e-7), -1);
    EXPECT_EQ(AbsDouble(-1.5), 1.5);
    EXPECT_EQ(AbsInt(-3), 3);
    EXPECT_EQ(MinInt(2, -3), -3);
    EXPECT_EQ(MaxInt(2, -3), 2);
}

TEST(QkNumber, ZeroPadded)
{
    struct Case
    {
        int value;
        int width;
        bool zeroAsDigits;
        QString text;
        bool ok;
    };
    // The result is false when the digits do not stand for the value: -7 loses its sign, 1234
    // keeps only its last three digits, and 0 is refused unless zeroAsDigits is set. The text is
    // replaced even then, which the starting "x" proves.
    const Case cases[] = {
        {0, 3, false, "", false},      {-7, 3, true, "007", false}, {0, 2, true, "00", true},
        {1234, 3, true, "234", false}, {5, 3, false, "005", true},  {123, 3, false, "123", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " width " + std::to_string(c.width));
        QString text = "x";
        EXPECT_EQ(FormatZeroPadded(c.value, text, c.width, c.zeroAsDigits), c.ok);
        EXPECT_EQ(text, c.text);
    }
    EXPECT_EQ(GetZeroPaddedText(0, 2), QString("00"));
    EXPECT_EQ(GetZeroPaddedText(1234, 3), QString("234"));

    QString text = "7";
    EXPECT_TRUE(PadNumberText(text, 3, true));
    EXPECT_EQ(text, QString("007"));
    // Text that is not a number is treated as zero and padded to the width.
    text = "abc";
    EXPECT_TRUE(PadNumberText(text, 2, true));
    EXPECT_EQ(text, QString("00"));
}

TEST(QkNumber, StepTrailingNumber)
{
    struct Case
    {
        QString text;
        bool increment;
        QString expected;
        bool ok;
    };
    // The digit count is fixed: "A09" carries to "A10", but "A99" would need a third digit and
    // "A00" would fall below zero, so both return false and leave the text unchanged. Text without
    // trailing digits fails the same way.
    const Case cases[] = {
        {"A09", true, "A10", true},   {"A10", false, "A09", true},    {"A99", true, "A99", false},
        {"A00", false, "A00", false}, {"AB", true, "AB", false},      {"", true, "", false},
        {"7", true, "8", true},       {"X1299", true, "X1300", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QString text = c.text;
        EXPECT_EQ(StepTrailingNumber(text, c.increment), c.ok);
        EXPECT_EQ(text, c.expected);
    }
}
