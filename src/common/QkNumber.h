#pragma once

#include <QString>

#include <algorithm>
#include <cmath>

// Reading and showing numbers. Always the C locale, whatever the user's.

// nDefault for an empty or whitespace-only text; 0 when IsNumberText (no
// limits) rejects it (no trimming: " 5" gives 0); else its integer part.
int StrToIntDef(const QString& text, int nDefault);

// The value of text, or 0.0 when IsNumberText (no limits) rejects it.
double StrToDouble(const QString& text);

// The formula engine's number-to-text: up to 6 decimals (nMaxDecimals), no
// trailing zeros, no separators, no padding, the empty text for a value that
// rounds to zero. FormatNumber(value, 0, 0, nMaxDecimals, false) without its
// separators.
QString DoubleToText(double value, int nMaxDecimals = 6);

// value rounded half away from zero to nDecimals (unchanged when negative); a
// value held just below the half, such as 2.675, still rounds up.
double RoundTo(double value, int nDecimals);

// value moved a hair away from zero before it is printed at nDecimals, so
// that a half held just below itself rounds away: 1e-10, and less past eight
// decimals, where 1e-10 would move the last decimal itself. Past 2^20 a
// double's spacing outgrows 1e-10: there the nudge is four to eight
// spacings, yet never more than a hundredth of the last decimal.
inline double NudgedAwayFromZero(double value, int nDecimals)
{
    static constexpr double kHundredthOfLast[] = {1e-2, 1e-3, 1e-4, 1e-5, 1e-6, 1e-7, 1e-8, 1e-9, 1e-10};
    const double nudge =
        nDecimals > 8
            ? std::pow(10.0, -(nDecimals + 2))
            : std::max(1e-10, std::min(std::fabs(value) * 0x1p-50, kHundredthOfLast[std::max(nDecimals, 0)]));
    return value < 0 ? value - nudge : value + nudge;
}

// The program's one way of showing a number: rounded to nMaxDecimals, trailing
// zeros dropped down to nMinDecimals, thousands separators, right-aligned in
// nWidth (0: no padding; "*" filled when too narrow; separators dropped when
// they don't fit), blank when it rounds to zero unless bShowZero shows a true
// zero, and strPrefix put before the trimmed text when it is not blank.
QString FormatNumber(double value, int nWidth, int nMinDecimals, int nMaxDecimals, bool bShowZero,
                     const QString& strPrefix = QString());
QString FormatIntNumber(int value, int nWidth, int nMinDecimals, int nMaxDecimals, bool bShowZero,
                        const QString& strPrefix = QString());

// 1 above 1e-7, -1 below -1e-7, else 0: the program's zero tolerance.
int Sign(double value);

double AbsDouble(double value);
int AbsInt(int value);
int MinInt(int a, int b);
int MaxInt(int a, int b);

// |value| in decimal into text, its last nWidth digits when longer, else
// left-padded with "0". False when value was negative or cut; 0 with
// bZeroAsDigits false gives the empty text and false.
bool FormatZeroPadded(int value, QString& text, int nWidth, bool bZeroAsDigits);

// text read as an integer (0 when unreadable) and rewritten by
// FormatZeroPadded; returns its result.
bool PadNumberText(QString& text, int nWidth, bool bZeroAsDigits);

// FormatZeroPadded with zero written as digits (0 at width 2 -> "00").
QString GetZeroPaddedText(int value, int nWidth);

// Adds (bIncrement) or subtracts 1 to the digits ending text, keeping their
// width (A09 -> A10). False, text unchanged, when it does not end in a digit or
// the result would need another digit (A99 + 1, A00 - 1).
bool StepTrailingNumber(QString& text, bool bIncrement);
