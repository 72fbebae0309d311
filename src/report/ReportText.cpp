/*
 * Converts report cells between GBK bytes and QString, names cells and text layers, and reads
 * plain numbers. The functions keep no state; CellNumber relies on IsCellNumber to turn away other
 * text before parsing.
 */
#include "report/ReportText.h"

#include "common/QkColumn.h"
#include "formula/FormulaNumber.h"
#include "platform/Gbk.h"

#include <algorithm>
#include <cmath>

QString CellBytesToText(QByteArrayView bytes)
{
    const bool bAscii = std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return uchar(c) < 0x80; });
    // Bytes below 0x80 are the same characters in Latin-1 and GBK, so such cells skip the GBK
    // decoder.
    return bAscii ? QString::fromLatin1(bytes) : FromGbk(bytes.toByteArray());
}

QByteArray TextToCellBytes(const QString& text)
{
    return ToGbk(text);
}

QString RightTrimmed(const QString& text)
{
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == u' ')
        --n;
    return text.left(n);
}

QString CellName(int nRow, int nCol)
{
    return GetColumnName(nCol) + QString::number(nRow + 1);
}

QString LayerName(int nLayer)
{
    static const char16_t* const names[] = {u"母表内容", u"取数公式", u"审核公式", u"子表内容"};
    return nLayer >= 0 && nLayer < 4 ? QString::fromUtf16(names[nLayer]) : QString();
}

bool IsCellNumber(QStringView text)
{
    if (text.startsWith(u'-'))
        text = text.mid(1);
    bool bPoint = false;
    for (QChar c : text) {
        if (c == u'.' && !bPoint)
            bPoint = true;
        else if (c < u'0' || c > u'9')
            return false;
    }
    // Empty text, a lone "-" and a lone "." get here too.
    return true;
}

double CellNumber(const QString& text)
{
    if (!IsCellNumber(text))
        return 0.0;
    const double value = ReadNumber(text);
    // A string of digits too long for a double must not bring infinity into later sums.
    return std::isfinite(value) ? value : 0.0;
}
