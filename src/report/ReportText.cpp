#include "report/ReportText.h"

#include "common/QkColumn.h"
#include "platform/Gbk.h"

#include <algorithm>

QString CellBytesToText(const QByteArray& bytes)
{
    const bool bAscii = std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return uchar(c) < 0x80; });
    return bAscii ? QString::fromLatin1(bytes) : FromGbk(bytes);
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
