/*
 * Parses integers from left to right, each pass of the loop taking one number and leaving the
 * index just behind its last digit for the next pass.
 */
#include "common/ScanInts.h"

#include <limits>

int ScanInts(const QString& text, int* pValues, int nCount)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    for (int nRead = 0; nRead < nCount; ++nRead) {
        while (i < n && text[i].isSpace())
            ++i;
        qsizetype j = i;
        const bool bNegative = j < n && text[j] == u'-';
        if (j < n && (text[j] == u'-' || text[j] == u'+'))
            ++j;
        if (j >= n || !(text[j] >= u'0' && text[j] <= u'9'))
            return nRead;
        qint64 nValue = 0;
        // Digits past the int range are consumed but no longer added, so the 64-bit value cannot
        // overflow: "99999999999" stops at 9999999999 and is then clamped to 2147483647.
        for (; j < n && text[j] >= u'0' && text[j] <= u'9'; ++j)
            if (nValue <= std::numeric_limits<int>::max())
                nValue = nValue * 10 + (text[j].unicode() - u'0');
        if (bNegative)
            nValue = -nValue;
        const qint64 nMin = std::numeric_limits<int>::min();
        const qint64 nMax = std::numeric_limits<int>::max();
        pValues[nRead] = int(qBound(nMin, nValue, nMax));
        i = j;
    }
    return nCount;
}
