#include "common/QkNumber.h"

#include "common/QkString.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

namespace {
// Reads an integer the way "%d" does: leading whitespace, an optional sign,
// then digits; 0 when there are none. Values beyond int saturate.
int scanInt(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && (text.at(i) == u' ' || (text.at(i) >= u'\t' && text.at(i) <= u'\r')))
        ++i;
    bool bNegative = false;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+'))
        bNegative = text.at(i++) == u'-';
    qint64 value = 0;
    for (; i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i) {
        value = value * 10 + (text.at(i).unicode() - u'0');
        if (value > qint64(INT_MAX) + 1)
            value = qint64(INT_MAX) + 1;
    }
    if (bNegative)
        value = -value;
    return int(qBound(qint64(INT_MIN), value, qint64(INT_MAX)));
}

// "%.*lf" in the C locale.
QString fixed(double value, int nDecimals)
{
    return QString::number(value, 'f', nDecimals);
}

// text right-aligned in nWidth, as "%*s".
QString rightAligned(const QString& text, int nWidth)
{
    return text.size() >= nWidth ? text : QString(nWidth - text.size(), u' ') + text;
}

// The integer digits of digits (up to "." or the end) with "," every three.
QString withSeparators(const QString& digits, qsizetype nIntDigits)
{
    QString result;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && i < nIntDigits && (nIntDigits - i) % 3 == 0)
            result.append(u',');
        result.append(digits.at(i));
    }
    return result;
}

// "%.*lf" of the value nudged away from zero; as bytes.
QByteArray nudgedFixed(double value, int nDecimals)
{
    return QByteArray::number(NudgedAwayFromZero(value, nDecimals), 'f', nDecimals);
}

// nudgedFixed's text into buffer, without allocating, for a value below
// 1e8 and up to six decimals; its length, or -1 where the nudged value is an
// exact half at the last decimal, which is left to nudgedFixed's rounding.
qsizetype nudgedFixedInto(char (&buffer)[32], double value, int nDecimals)
{
    static constexpr double kTwiceTen[] = {2, 20, 200, 2e3, 2e4, 2e5, 2e6};
    const double nudged = NudgedAwayFromZero(value, nDecimals);
    // A half is an odd multiple of half the last decimal; below 2^53 the
    // product is exact where it is a whole number at all.
    const double halves = nudged * kTwiceTen[nDecimals];
    if (halves == std::floor(halves) && std::fmod(halves, 2.0) != 0)
        return -1;
    const auto [pEnd, error] =
        std::to_chars(buffer, buffer + sizeof buffer, nudged, std::chars_format::fixed, nDecimals);
    return error == std::errc() ? pEnd - buffer : -1;
}

double readFixed(const QByteArray& text)
{
    double value = 0;
    std::from_chars(text.constData(), text.constData() + text.size(), value);
    return value;
}

QString applyPrefix(const QString& text, const QString& strPrefix)
{
    if (strPrefix.isEmpty())
        return text;
    const QString trimmed = TrimChars(text, kWhiteSpace);
    return trimmed.isEmpty() ? text : strPrefix + trimmed;
}
} // namespace

int StrToIntDef(const QString& text, int nDefault)
{
    QString copy = text;
    if (TrimText(copy, 0))
        return nDefault;
    if (!IsNumberText(text, -1, -1))
        return 0;
    return scanInt(text);
}

double StrToDouble(const QString& text)
{
    if (!IsNumberText(text, -1, -1))
        return 0.0;
    bool bOk = false;
    const double value = text.toDouble(&bOk);
    return bOk ? value : 0.0;
}

// FormatNumber's steps without its separators come down to rounding and
// trimming where its rounded text reads back as the same decimal: up to 14
// significant digits. This runs for every number a formula or a table cell
// writes.
QString DoubleToText(double value, int nMaxDecimals)
{
    if (nMaxDecimals < 0 || nMaxDecimals > 6 || !(std::fabs(value) < 1e8))
        return FormatNumber(value, 0, 0, nMaxDecimals, false).remove(u',');
    char buffer[32];
    QByteArray slow;
    const char* text = buffer;
    qsizetype nLength = nudgedFixedInto(buffer, value, nMaxDecimals);
    if (nLength < 0) {
        slow = nudgedFixed(value, nMaxDecimals);
        text = slow.constData();
        nLength = slow.size();
    }
    const char* pEnd = text + nLength;
    if (std::all_of(text, pEnd, [](char c) { return c < '1' || c > '9'; }))
        return QString(); // it reads as zero
    if (nMaxDecimals > 0) {
        while (pEnd[-1] == '0')
            --pEnd;
        if (pEnd[-1] == '.')
            --pEnd;
    }
    return QString::fromLatin1(text, pEnd - text);
}

double RoundTo(double value, int nDecimals)
{
    if (nDecimals < 0)
        return value;
    return readFixed(nudgedFixed(value, nDecimals));
}

QString FormatNumber(double value, int nWidth, int nMinDecimals, int nMaxDecimals, bool bShowZero,
                     const QString& strPrefix)
{
    if (bShowZero && std::fabs(value) < 1e-7) {
        // A true zero shows unsigned: a tiny negative value is no "-0".
        QString zero = fixed(0.0, nMinDecimals < 0 ? 6 : nMinDecimals);
        if (nWidth > 0)
            zero = rightAligned(zero, nWidth);
        else if (nWidth < 0)
            zero = zero.leftJustified(-nWidth, u' ');
        return applyPrefix(zero, strPrefix);
    }

    nWidth = std::abs(nWidth);
    nMinDecimals = std::max(nMinDecimals, 0);
    nMaxDecimals = std::max(nMaxDecimals, nMinDecimals);

    const double rounded = StrToDouble(fixed(RoundTo(value, nMaxDecimals), nMaxDecimals));
    if (Sign(rounded) == 0)
        return applyPrefix(QString(nWidth, u' '), strPrefix);

    QString digits = fixed(std::fabs(rounded), nMaxDecimals);
    const qsizetype dot = digits.indexOf(u'.');
    const qsizetype nIntDigits = dot < 0 ? digits.size() : dot;
    if (dot >= 0) {
        while (digits.endsWith(u'0') && digits.size() - dot - 1 > nMinDecimals)
            digits.chop(1);
        if (digits.endsWith(u'.'))
            digits.chop(1);
    }

    const bool bNegative = rounded < 0;
    const qsizetype nSign = bNegative ? 1 : 0;
    QString result;
    if (nWidth > 0 && nWidth < digits.size() + nSign) {
        result = QString(nWidth, u'*');
    } else if (nWidth > 0 && nWidth < digits.size() + (nIntDigits - 1) / 3 + nSign) {
        result = rightAligned(digits, nWidth);
        if (bNegative)
            result[nWidth - digits.size() - 1] = u'-';
    } else {
        result = rightAligned(
            (bNegative ? QStringLiteral("-") : QString()) + withSeparators(digits, nIntDigits), nWidth);
    }
    return applyPrefix(result, strPrefix);
}

QString FormatIntNumber(int value, int nWidth, int nMinDecimals, int nMaxDecimals, bool bShowZero,
                        const QString& strPrefix)
{
    return FormatNumber(double(value), nWidth, nMinDecimals, nMaxDecimals, bShowZero, strPrefix);
}

int Sign(double value)
{
    if (value > 1e-7)
        return 1;
    if (value < -1e-7)
        return -1;
    return 0;
}

double AbsDouble(double value)
{
    return std::fabs(value);
}

int AbsInt(int value)
{
    return value < 0 ? -value : value;
}

int MinInt(int a, int b)
{
    return a < b ? a : b;
}

int MaxInt(int a, int b)
{
    return a > b ? a : b;
}

bool FormatZeroPadded(int value, QString& text, int nWidth, bool bZeroAsDigits)
{
    if (value == 0 && !bZeroAsDigits) {
        text.clear();
        return false;
    }
    const qint64 magnitude = qAbs(qint64(value));
    QString digits = QString::number(magnitude);
    const bool bCut = digits.size() > nWidth;
    if (bCut)
        digits = digits.right(std::max(nWidth, 0));
    else
        digits = digits.rightJustified(nWidth, u'0');
    text = digits;
    return value >= 0 && !bCut;
}

bool PadNumberText(QString& text, int nWidth, bool bZeroAsDigits)
{
    return FormatZeroPadded(scanInt(text), text, nWidth, bZeroAsDigits);
}

QString GetZeroPaddedText(int value, int nWidth)
{
    QString text;
    FormatZeroPadded(value, text, nWidth, true);
    return text;
}

bool StepTrailingNumber(QString& text, bool bIncrement)
{
    qsizetype start = text.size();
    while (start > 0 && text.at(start - 1) >= u'0' && text.at(start - 1) <= u'9')
        --start;
    if (start == text.size())
        return false;
    QString result = text;
    const QChar from = bIncrement ? u'9' : u'0';
    const QChar to = bIncrement ? u'0' : u'9';
    for (qsizetype i = result.size() - 1; i >= start; --i) {
        if (result.at(i) != from) {
            result[i] = QChar(result.at(i).unicode() + (bIncrement ? 1 : -1));
            text = result;
            return true;
        }
        result[i] = to;
    }
    return false;
}
