/*
 * Holds the dialog's choice of decimals and keeps least and most in order while the spin buttons
 * step them. The constructor brings the queried pair into range, the setters decide whether the
 * spins are usable, and Result and PreviewLines read the outcome.
 */
#include "report/NumberFormatChoice.h"

#include "common/QkNumber.h"

namespace {
const QString kSample = QStringLiteral("123.1234567");

QString SampleLine(int nLength, int m, int M)
{
    const QString s = kSample.left(nLength);
    return s + QStringLiteral("-->") + FormatNumber(s.toDouble(), 0, m, M, false);
}
} // namespace

NumberFormatChoice::NumberFormatChoice(int nFirst, int nSecond, bool bUniformIn) : bUniform(bUniformIn)
{
    bText = nFirst < 0;
    if (!bText) {
        nMinDecimals = qBound(0, nFirst, kMaxDecimals);
        // The least value is the lower bound here, so a pair (4, 2) becomes (4, 4).
        nMaxDecimals = qBound(nMinDecimals, nSecond, kMaxDecimals);
    }
    bKeep = !bUniform;
    bSpinsEnabled = !bText && bUniform;
}

bool NumberFormatChoice::StepMin(bool bUp)
{
    // Neither spin pushes the other: the least stops at the most, and StepMax stops at the least.
    if (bUp ? (nMinDecimals >= kMaxDecimals || nMinDecimals >= nMaxDecimals) : nMinDecimals <= 0)
        return false;
    nMinDecimals += bUp ? 1 : -1;
    return true;
}

bool NumberFormatChoice::StepMax(bool bUp)
{
    if (bUp ? nMaxDecimals >= kMaxDecimals : nMaxDecimals <= nMinDecimals)
        return false;
    nMaxDecimals += bUp ? 1 : -1;
    return true;
}

void NumberFormatChoice::SetKeep(bool bKeepIn)
{
    bKeep = bKeepIn;
    bSpinsEnabled = !bKeep;
}

void NumberFormatChoice::SetText(bool bTextIn)
{
    bText = bTextIn;
    bSpinsEnabled = !bText && !bKeep;
}

BbPair NumberFormatChoice::Result() const
{
    return bText ? BbPair{-1, 0} : BbPair{nMinDecimals, nMaxDecimals};
}

QString NumberFormatChoice::DecimalsText(int n)
{
    return QStringLiteral("%1 位小数").arg(n);
}

QStringList NumberFormatChoice::PreviewLines() const
{
    if (bText)
        return {QStringLiteral("泓岳丰软件公司")};
    const int m = nMinDecimals;
    const int M = nMaxDecimals;
    QStringList lines{QStringLiteral("123 --> ") + FormatNumber(123.0, 0, m, M, false)};
    QList<int> lengths;
    if (M == 0)
        return lines << QStringLiteral("123.1 --> 123");
    // "123." takes four characters, so a length of n + 4 shows n decimals and n + 5 one more. For
    // 2 to 3 decimals the lengths are 6, 7 and 8; m + 5 is left out there because it equals M + 4.
    // At M = 6 the longest is 11, the whole sample.
    if (m == M)
        lengths = {m + 4, m + 5};
    else if (m > 0 && M == m + 1)
        lengths = {m + 4, M + 4, M + 5};
    else if (m > 0)
        lengths = {m + 4, m + 5, M + 4, M + 5};
    else
        lengths = {M + 4, M + 5};
    for (const int n : lengths)
        lines << SampleLine(n, m, M);
    return lines;
}
