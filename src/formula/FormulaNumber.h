#pragma once

#include "common/QkNumber.h"

#include <QString>
#include <QStringView>

#include <cmath>

// How the evaluator reads and writes numbers, always in the C locale.
//
// Numbers travel between operations as texts: every result is written with
// DoubleToText and read back with "%lf". Doing that literally costs a print and
// a parse per operation, so these functions give the same answers by integer
// arithmetic where that is exact and fall back on the common helpers
// (DoubleToText, FormatNumber, QString::number) where it is not: near a
// rounding tie or beyond the range where a double holds every micro-unit.

// '0' to '9' only: QChar::isDigit also takes the digits of other scripts.
inline bool IsAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The value "%lf" reads from the start of text: blanks, an optional sign,
// digits with at most one point, an optional exponent. 0 when nothing reads;
// a value too large for a double reads as infinity (callers refuse it).
double ReadNumber(QStringView text);

// The value "%d" reads from the start of text: blanks, an optional sign,
// digits; 0 when nothing reads; saturates at the int range.
int ReadInt(QStringView text);

inline constexpr double kFormulaPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                           1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The integer nearest to value * 10^nDecimals taken exactly, which is what
// printing value with nDecimals decimals shows. False when the double product
// lies too close to a half for its rounding error to be ruled out (a tie is
// left to the exact printer), or when it is out of the exact range. Inline:
// every arithmetic step of a formula rounds through it.
inline bool ScaledInteger(double value, int nDecimals, qint64& n)
{
    // Beyond this a scaled value no longer holds every unit exactly.
    constexpr double kMaxScaled = double(qint64(1) << 50);
    if (nDecimals < 0 || nDecimals > 9)
        return false;
    const double t = value * kFormulaPow10[nDecimals];
    if (!(std::fabs(t) < kMaxScaled))
        return false;
    // Cut toward zero, the part cut off is exact in this range; its size is
    // the distance to the integer on the side of zero.
    const qint64 whole = qint64(t);
    const double frac = t - double(whole);
    const double cut = std::fabs(frac);
    // The product's rounding error is below |t| * 2^-53; keep four times that.
    if (std::fabs(cut - 0.5) <= std::fabs(t) * 4.5e-16)
        return false;
    n = cut < 0.5 ? whole : frac > 0 ? whole + 1 : whole - 1;
    return true;
}

// CanonicalNumber where the integer way is not sure: the text read back.
double CanonicalNumberByText(double value);

// The value that DoubleToText(value) reads back as: value rounded half away
// from zero to six decimals. value must be finite.
inline double CanonicalNumber(double value)
{
    qint64 n = 0;
    if (ScaledInteger(NudgedAwayFromZero(value, 6), 6, n))
        return n == 0 ? 0.0 : double(n) / 1e6;
    return CanonicalNumberByText(value);
}

// DoubleToText(value): up to six decimals, no trailing zeros, the empty text
// for a value that rounds to zero.
QString NumberText(double value);

// "%lf" of value: always six decimals (2.000000, 0.000000).
QString SixDecimalText(double value);

// FormatNumber(value, 0, nMinDecimals, nMaxDecimals, false) with the
// separators removed: the text of the round function.
QString RoundedText(double value, int nMinDecimals, int nMaxDecimals);

// The value RoundedText(value, 0, nMaxDecimals) reads back as, without
// writing the text: 0 where that text is empty.
double RoundedNumber(double value, int nMaxDecimals);

// RoundedNumber(value, nMaxDecimals) where RoundedText of that number with
// nMinDecimals to nMaxDecimals decimals is RoundedText(value, nMinDecimals,
// nMaxDecimals), so that the text can be written later from the number;
// false where that is not sure (more than nine decimals, values near the end
// of the exact range). nMinDecimals <= nMaxDecimals, both at least 0.
bool RoundedAsText(double value, int nMinDecimals, int nMaxDecimals, double& rounded);

// The same for SixDecimalText(value): the value it reads back as, where
// RoundedText(that, 6, 6) is the same text (not for texts of zero).
bool SixDecimalsAsText(double value, double& rounded);
