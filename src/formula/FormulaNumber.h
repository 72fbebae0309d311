#pragma once

#include <QString>
#include <QStringView>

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

// The value that DoubleToText(value) reads back as: value rounded half away
// from zero to six decimals. value must be finite.
double CanonicalNumber(double value);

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
