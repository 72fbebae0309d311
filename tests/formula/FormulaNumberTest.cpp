/*
 * Checks how the formula engine reads and writes numbers. Two tests run one generated set of
 * doubles through the fast functions and compare them with the common helpers, with
 * QString::number, or with their own text read back. Another holds the reader to a table of
 * awkward inputs. The last switches the whole process to a comma locale, evaluates expressions
 * through CCaculate and switches back, because the locale is shared by all tests in the process.
 */
#include "formula/FormulaNumber.h"

#include "FormulaCase.h"
#include "common/QkNumber.h"

#include <QProcess>
#include <QTemporaryDir>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <random>

namespace {
// Values of salary size and beyond, many of them at or beside the halves
// where rounding to six decimals (or to fewer) could go either way.
std::vector<double> sampleValues()
{
    // A fixed seed gives the same values on every run of a build, so a failing value can be met
    // again.
    std::mt19937_64 gen(20240105);
    std::uniform_real_distribution<double> unit(-1, 1);
    std::uniform_int_distribution<int> exponent(-9, 12);
    // Nine million units counted in millionths. Such a count plus 0.5 is still exact in a double,
    // so only the division by 1e6 below rounds.
    std::uniform_int_distribution<qint64> micros(-9000000000000LL, 9000000000000LL);
    std::vector<double> values = {0.0,
                                  -0.0,
                                  1e-7,
                                  -1e-7,
                                  5e-7,
                                  -5e-7,
                                  4.999999e-7,
                                  0.0078125,
                                  1.005,
                                  2.675,
                                  2.345,
                                  1234567.891,
                                  4294967295.9999995,
                                  1e15,
                                  1e300,
                                  -1e300};
    for (int i = 0; i < 4000; ++i) {
        // Spreads the magnitudes from under 1e-9 up to 1e12, which evenly drawn amounts would
        // hardly ever reach at the small end.
        values.push_back(unit(gen) * std::pow(10.0, exponent(gen)));
        // n + 0.5 micro-units, and one unit in the last place either side.
        const double half = (double(micros(gen)) + 0.5) / 1e6;
        values.push_back(half);
        values.push_back(std::nextafter(half, 0.0));
        values.push_back(std::nextafter(half, 1e300));
        // The integer division drops the count to whole hundredths, so the half lands on the third
        // decimal: 12345678 becomes 1234, then 1234.5 / 100 = 12.345. This probes rounding to two
        // decimals.
        const double cent = (double(micros(gen) / 10000) + 0.5) / 100;
        values.push_back(cent);
    }
    return values;
}
} // namespace

// The fast paths must agree with the common helpers to the last digit.
TEST(FormulaNumber, AgreesWithTheCommonHelpers)
{
    for (double value : sampleValues()) {
        // Seventeen significant digits identify a double exactly, so a failure names the very
        // value and not a rounded neighbour.
        SCOPED_TRACE(QString::number(value, 'g', 17).toStdString());
        const QString text = DoubleToText(value);
        ASSERT_EQ(NumberText(value), text);
        ASSERT_EQ(CanonicalNumber(value), StrToDouble(text));
        ASSERT_EQ(SixDecimalText(value), QString::number(value, 'f', 6));
        // Commas are taken out of the helper's text first, so RoundedText has to write its digits
        // without group separators.
        ASSERT_EQ(RoundedText(value, 0, 2), FormatNumber(value, 0, 0, 2, false).remove(u','));
        ASSERT_EQ(RoundedText(value, 2, 2), FormatNumber(value, 0, 2, 2, false).remove(u','));
        ASSERT_EQ(RoundedText(value, 1, 9), FormatNumber(value, 0, 1, 9, false).remove(u','));
    }
}

// A rounded number whose text is written later must read as the text written
// at once reads, and must give that same text.
TEST(FormulaNumber, DeferredTextsAreTheTextsOfTheirNumbers)
{
    // Each pair is the fewest and the most decimals. Equal numbers fix the width, as {6, 6} does
    // for the comparison with SixDecimalText below.
    const std::pair<int, int> decimals[] = {{0, 0}, {0, 2}, {2, 2}, {1, 4}, {6, 6}, {0, 9}, {9, 9}};
    for (double value : sampleValues()) {
        SCOPED_TRACE(QString::number(value, 'g', 17).toStdString());
        for (const auto& [nMin, nMax] : decimals) {
            double rounded = 0;
            // False means that no number can stand for the text, so there is nothing to compare
            // for this pair.
            if (!RoundedAsText(value, nMin, nMax, rounded))
                continue;
            const QString text = RoundedText(value, nMin, nMax);
            ASSERT_EQ(rounded, ReadNumber(text)) << nMin << " " << nMax;
            ASSERT_EQ(RoundedText(rounded, nMin, nMax), text) << nMin << " " << nMax;
        }
        double six = 0;
        if (SixDecimalsAsText(value, six)) {
            const QString text = SixDecimalText(value);
            ASSERT_EQ(six, ReadNumber(text));
            ASSERT_EQ(RoundedText(six, 6, 6), text);
        }
    }
    // The loop skips refused values, so it would also pass if everything were refused. These lines
    // pin one value that must be accepted and two that must not.
    double rounded = 0;
    EXPECT_TRUE(RoundedAsText(1234.5678, 0, 2, rounded));
    EXPECT_EQ(rounded, 1234.57);
    EXPECT_FALSE(RoundedAsText(1e300, 0, 2, rounded));
    EXPECT_FALSE(SixDecimalsAsText(-1e-7, rounded)); // "-0.000000" is no text of a number
}

// The longest leading part that forms a number counts and the rest is ignored. An exponent without
// digits is not part of it, so "1e+" reads as 1, and a text with no number at the front reads as
// 0.
TEST(FormulaNumber, ReadsAsPercentLfDoes)
{
    struct Case
    {
        const char* text;
        double value;
    } cases[] = {
        {"12.5", 12.5},
        {"  12abc", 12},
        {"-.5", -0.5},
        {"+3", 3},
        {"5.", 5},
        {"1e5x", 1e5},
        {"1e", 1},
        {"1e+", 1},
        {"2E-2", 0.02},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {".", 0},
        {"0.1", 0.1},
        {"1.000000000000000000001", 1},
        {"123456789012345678", 123456789012345678.0},
        {"0.30000000000000004", 0.30000000000000004},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The comparison has no tolerance: the reader must arrive at the same double as the
        // compiler does for the literal.
        EXPECT_EQ(ReadNumber(QString::fromLatin1(c.text)), c.value);
    }
    // 400 nines lie beyond the largest double, about 1.8e308, and 1e-400 lies below the smallest
    // one above zero, so they end as infinity and zero.
    EXPECT_TRUE(std::isinf(ReadNumber(QString(400, u'9'))));
    EXPECT_EQ(ReadNumber(QStringLiteral("1e-400")), 0.0);

    // Integers stop at the decimal point without rounding, and values outside 32 bits stick to the
    // nearest limit instead of wrapping.
    EXPECT_EQ(ReadInt(QStringLiteral("3.7")), 3);
    EXPECT_EQ(ReadInt(QStringLiteral(" -2x")), -2);
    EXPECT_EQ(ReadInt(QStringLiteral("")), 0);
    EXPECT_EQ(ReadInt(QStringLiteral("99999999999")), 2147483647);
    EXPECT_EQ(ReadInt(QStringLiteral("-99999999999")), -2147483647 - 1);
}

// Under a locale that writes a decimal comma the engine still reads and
// writes points.
TEST(FormulaNumber, CommaLocaleChangesNothing)
{
    QTemporaryDir dir;
    const char* name = "de_DE.UTF-8";
    if (!std::setlocale(LC_ALL, name)) {
        // Where the system has no such locale, one is built in the temporary directory. LOCPATH
        // must be set before the second setlocale, which looks there for it.
        const int rc = QProcess::execute("localedef", {"-i", "de_DE", "-f", "UTF-8", dir.filePath(name)});
        qputenv("LOCPATH", dir.path().toLocal8Bit());
        if (rc != 0 || !std::setlocale(LC_ALL, name))
            GTEST_SKIP() << "no locale with a decimal comma can be made here";
    }
    // Makes sure that the comma is really in force; otherwise the checks below would prove
    // nothing.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    CCaculate calc;
    QString text;
    int type = 0;
    // Long literals and large results take the slow, exact paths.
    EXPECT_TRUE(calc.Evaluate(text, type, "1/3+1.2500000000000000000001"));
    EXPECT_EQ(text, "1.583333");
    EXPECT_TRUE(calc.Evaluate(text, type, "5000000000.5+1"));
    EXPECT_EQ(text, "5000000001.5");
    // 1.414214 + 2.35 + 15 = 18.764214. A reader that followed the locale would stop at the point
    // in "1.5e1" and take it as 1.
    EXPECT_TRUE(calc.Evaluate(text, type, "sqrt(2)+round(2.345,2)+val(\"1.5e1\")"));
    EXPECT_EQ(text, "18.764214");
    // Later tests share the process, so the locale goes back to points, and LOCPATH must not keep
    // naming a directory that is deleted with dir.
    std::setlocale(LC_ALL, "C.UTF-8");
    qunsetenv("LOCPATH");
}
