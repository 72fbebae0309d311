#include "formula/GbkPiece.h"

#include "platform/Gbk.h"

#include <algorithm>

QString MidGbkBytes(const QString& text, int nStart, int nCount)
{
    if (IsAsciiText(text)) {
        const qsizetype start = std::clamp<qsizetype>(nStart, 0, text.size());
        const qsizetype count = std::clamp<qsizetype>(nCount, 0, text.size() - start);
        return text.mid(start, count);
    }
    // Walk the characters and their GBK bytes side by side: a character is
    // one byte, or two when its first byte is a lead byte (one that GBK cannot
    // hold became "?", a single byte).
    const QByteArray gbk = ToGbk(text);
    const qint64 start = std::clamp<qint64>(nStart, 0, gbk.size());
    const qint64 end = start + std::clamp<qint64>(nCount, 0, gbk.size() - start);
    qsizetype first = -1;
    qsizetype last = -1;
    qint64 byte = 0;
    for (qsizetype i = 0; i < text.size() && byte < end;) {
        const qsizetype nChars =
            (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
        const int nWidth = IsGbkLeadByte(uchar(gbk.at(byte))) ? 2 : 1;
        if (byte >= start && byte + nWidth <= end) {
            if (first < 0)
                first = i;
            last = i + nChars;
        }
        byte += nWidth;
        i += nChars;
    }
    return first < 0 ? QString() : text.mid(first, last - first);
}

QString RightGbkBytes(const QString& text, int nCount)
{
    const int nLength = GbkLength(text);
    const int nTake = std::clamp(nCount, 0, nLength);
    return MidGbkBytes(text, nLength - nTake, nTake);
}
