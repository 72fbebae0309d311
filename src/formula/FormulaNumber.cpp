/*
 * Converts between doubles and decimal texts through scaled 64-bit integers. The writing functions
 * ask ScaledInteger for the value in units of the last decimal, then print that integer with
 * scaledText or divide it back into a double. When ScaledInteger declines, they fall back on
 * slower text helpers, except RoundedAsText and SixDecimalsAsText, which return false and leave
 * the choice to the caller. Reading gathers the digits into an integer and leaves long or exponent
 * texts to strtodC.
 */
#include "formula/FormulaNumber.h"

#include "common/QkNumber.h"

#include <QByteArray>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace {
// Ten entries cover 0 to 9 decimals, the same range that ScaledInteger accepts, so a successful
// ScaledInteger guarantees a valid index.
const qint64 kIntPow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

// Rounding again a value rounded below this gives the same units.
constexpr qint64 kMaxRescaled = qint64(1) << 48;

bool isCSpace(QChar c)
{
    return c == u' ' || (c.unicode() >= 0x09 && c.unicode() <= 0x0D);
}

// |n| / 10^nDecimals in decimal with nDecimals decimals, trailing zeros dropped
// down to nMinDecimals and a bare point dropped; "-" first when bNegative.
QString scaledText(qint64 n, int nDecimals, int nMinDecimals, bool bNegative)
{
    char buf[40];
    int len = 0;
    const quint64 magnitude = quint64(n < 0 ? -n : n);
    const quint64 scale = quint64(kIntPow10[nDecimals]);
    quint64 whole = magnitude / scale;
    quint64 frac = magnitude % scale;

    char digits[24];
    int nd = 0;
    do {
        digits[nd++] = char('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    // The sign comes from the caller because n may have rounded to 0: SixDecimalText(-0.0000001)
    // is "-0.000000", as "%lf" prints it.
    if (bNegative)
        buf[len++] = '-';
    while (nd > 0)
        buf[len++] = digits[--nd];

    int nKeep = nDecimals;
    while (nKeep > nMinDecimals && frac % 10 == 0) {
        frac /= 10;
        --nKeep;
    }
    if (nKeep > 0) {
        buf[len++] = '.';
        // Filling from the right keeps the fraction's leading zeros: 5 in two places becomes "05".
        for (int i = nKeep - 1; i >= 0; --i) {
            buf[len + i] = char('0' + frac % 10);
            frac /= 10;
        }
        len += nKeep;
    }
    return QString::fromLatin1(buf, len);
}

// strtod in the C locale, whatever the process locale is.
double strtodC(const char* text)
{
    // The locale object is created on the first call and kept for later ones.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return strtod_l(text, nullptr, cLocale);
}
} // namespace

double ReadNumber(QStringView text)
{
    const char16_t* p = text.utf16();
    const char16_t* const end = p + text.size();
    while (p != end && isCSpace(*p))
        ++p;
    const char16_t* const start = p;
    bool bNegative = false;
    if (p != end && (*p == u'-' || *p == u'+'))
        bNegative = *p++ == u'-';

    // The digits as one integer (it wraps for long texts, which go the slow
    // way) and the count of digits after the point.
    quint64 mantissa = 0;
    const char16_t* const digits = p;
    // A character below '0' wraps to a large unsigned value, so one comparison rejects both sides.
    while (p != end && unsigned(*p - u'0') < 10)
        mantissa = mantissa * 10 + (*p++ - u'0');
    const qsizetype nInteger = p - digits;
    qsizetype nDecimals = 0;
    if (p != end && *p == u'.') {
        const char16_t* const decimals = ++p;
        while (p != end && unsigned(*p - u'0') < 10)
            mantissa = mantissa * 10 + (*p++ - u'0');
        nDecimals = p - decimals;
    }
    // A lone sign or point has no digits and reads as 0.
    if (nInteger + nDecimals == 0)
        return 0.0;

    // The exponent is taken only if at least one digit follows it, so "2e" and "2e+" read as 2.
    const char16_t* last = p;
    bool bExponent = false;
    if (p != end && (*p == u'e' || *p == u'E')) {
        const char16_t* q = p + 1;
        if (q != end && (*q == u'-' || *q == u'+'))
            ++q;
        if (q != end && unsigned(*q - u'0') < 10) {
            while (q != end && unsigned(*q - u'0') < 10)
                ++q;
            last = q;
            bExponent = true;
        }
    }

    // At most 15 digits fit a double exactly; divided by an exact power of
    // ten that is one correctly rounded division, the value strtod gives.
    if (!bExponent && nInteger + nDecimals <= 15) {
        const double value = double(mantissa) / kFormulaPow10[nDecimals];
        return bNegative ? -value : value;
    }
    // Only the characters matched above are passed on, so strtod cannot accept forms such as "inf"
    // or hexadecimal.
    return strtodC(QStringView(start, last).toLatin1().constData());
}

int ReadInt(QStringView text)
{
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size && isCSpace(text[i]))
        ++i;
    bool bNegative = false;
    if (i < size && (text[i] == u'-' || text[i] == u'+'))
        bNegative = text[i++] == u'-';
    qint64 value = 0;
    // Capping at INT_MAX + 1 after each digit prevents overflow for any length. The extra unit
    // lets "-2147483648" through, and the final clamp brings a positive value back to INT_MAX.
    for (; i < size && IsAsciiDigit(text[i]); ++i)
        value = std::min(value * 10 + (text[i].unicode() - u'0'), qint64(INT_MAX) + 1);
    if (bNegative)
        value = -value;
    return int(std::clamp(value, qint64(INT_MIN), qint64(INT_MAX)));
}

double CanonicalNumberByText(double value)
{
    return ReadNumber(DoubleToText(value));
}

QString NumberText(double value)
{
    return RoundedText(value, 0, 6);
}

// The value is not nudged here, unlike in RoundedText, because "%lf" rounds the exact double.
QString SixDecimalText(double value)
{
    qint64 n = 0;
    if (ScaledInteger(value, 6, n))
        return scaledText(n, 6, 6, value < 0);
    return QString::number(value, 'f', 6);
}

QString RoundedText(double value, int nMinDecimals, int nMaxDecimals)
{
    nMinDecimals = std::max(nMinDecimals, 0);
    nMaxDecimals = std::max(nMaxDecimals, nMinDecimals);
    qint64 n = 0;
    if (!ScaledInteger(NudgedAwayFromZero(value, nMaxDecimals), nMaxDecimals, n))
        return FormatNumber(value, 0, nMinDecimals, nMaxDecimals, false).remove(u',');
    const double rounded = double(n) / kFormulaPow10[nMaxDecimals];
    // A zero result is the empty text even when nMinDecimals asks for decimals: 0.001 with two
    // decimals gives "".
    if (Sign(rounded) == 0)
        return QString();
    return scaledText(n, nMaxDecimals, nMinDecimals, n < 0);
}

double RoundedNumber(double value, int nMaxDecimals)
{
    nMaxDecimals = std::max(nMaxDecimals, 0);
    qint64 n = 0;
    if (!ScaledInteger(NudgedAwayFromZero(value, nMaxDecimals), nMaxDecimals, n))
        return ReadNumber(RoundedText(value, 0, nMaxDecimals));
    const double rounded = double(n) / kFormulaPow10[nMaxDecimals];
    return Sign(rounded) == 0 ? 0.0 : rounded;
}

// When this returns false, rounded is left as it was.
bool RoundedAsText(double value, int nMinDecimals, int nMaxDecimals, double& rounded)
{
    Q_ASSERT(nMinDecimals >= 0 && nMinDecimals <= nMaxDecimals);
    qint64 n = 0;
    if (nMaxDecimals > 9 || !ScaledInteger(NudgedAwayFromZero(value, nMaxDecimals), nMaxDecimals, n) ||
        std::abs(n) >= kMaxRescaled)
        return false;
    const double r = double(n) / kFormulaPow10[nMaxDecimals];
    rounded = Sign(r) == 0 ? 0.0 : r;
    return true;
}

bool SixDecimalsAsText(double value, double& rounded)
{
    qint64 n = 0;
    // Zero is refused because RoundedText would write it as the empty text instead of "0.000000".
    if (!ScaledInteger(value, 6, n) || n == 0 || std::abs(n) >= kMaxRescaled)
        return false;
    rounded = double(n) / 1e6;
    return true;
}
