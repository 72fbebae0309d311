/*
 * Translates between caret positions in GBK bytes and the characters of a QString. The boundary
 * functions search a list of character starts, rebuilt from the text on each call, while GbkMid
 * walks the text to turn byte positions into string indexes. For "a中b" the boundaries are 0, 1, 3
 * and 4.
 */
#include "forms/GbkCaret.h"

#include "platform/Gbk.h"

#include <QList>

#include <algorithm>

namespace {
// Byte offset of every character start, then the length.
QList<int> boundaries(const QString& strText)
{
    QList<int> result{0};
    int nBytes = 0;
    for (qsizetype i = 0; i < strText.size(); ++i) {
        // A surrogate pair counts as one character, so no boundary falls between its halves.
        const qsizetype nUnits = strText.at(i).isHighSurrogate() && i + 1 < strText.size() ? 2 : 1;
        nBytes += GbkLength(strText.mid(i, nUnits));
        i += nUnits - 1;
        result.append(nBytes);
    }
    return result;
}

// QString index of the character beginning at byte nPos (a boundary).
qsizetype indexOf(const QString& strText, int nPos)
{
    int nBytes = 0;
    qsizetype i = 0;
    while (i < strText.size() && nBytes < nPos) {
        const qsizetype nUnits = strText.at(i).isHighSurrogate() && i + 1 < strText.size() ? 2 : 1;
        nBytes += GbkLength(strText.mid(i, nUnits));
        i += nUnits;
    }
    return i;
}
} // namespace

int GbkSnapForward(const QString& strText, int nPos)
{
    const QList<int> b = boundaries(strText);
    // The list ascends, as binary search needs. In "a中b" position 2 goes to 3, and a position past
    // the end to 4.
    const auto it = std::lower_bound(b.begin(), b.end(), std::max(0, nPos));
    return it == b.end() ? b.last() : *it;
}

int GbkPrevBoundary(const QString& strText, int nPos)
{
    const QList<int> b = boundaries(strText);
    // Also works from inside a character: in "a中b" both 2 and 3 lead back to 1.
    const auto it = std::lower_bound(b.begin(), b.end(), nPos);
    return it == b.begin() ? 0 : *(it - 1);
}

int GbkNextBoundary(const QString& strText, int nPos)
{
    const QList<int> b = boundaries(strText);
    const auto it = std::upper_bound(b.begin(), b.end(), nPos);
    return it == b.end() ? b.last() : *it;
}

bool IsGbkBoundary(const QString& strText, int nPos)
{
    return boundaries(strText).contains(nPos);
}

QString GbkMid(const QString& strText, int nFrom, int nTo)
{
    const qsizetype i = indexOf(strText, nFrom);
    return strText.mid(i, indexOf(strText, nTo) - i);
}
