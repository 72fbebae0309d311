/*
 * Searches one column's texts in a ring, finds the column under a pixel and words the message for
 * a failed search.
 */
#include "common/ListFind.h"

#include "common/QkPinyin.h"

int FindListText(const QStringList& texts, const QString& strFind, int nStart, bool bInitials)
{
    const int nCount = int(texts.size());
    if (nCount == 0)
        return -1;
    // With nStart 2 of 5 items the order is 3, 4, 0, 1, 2; after the last item nFirst equals
    // nCount and the modulo below wraps it to 0.
    const int nFirst = nStart >= 0 && nStart < nCount ? nStart + 1 : 0;
    for (int i = 0; i < nCount; ++i) {
        const int nItem = (nFirst + i) % nCount;
        const QString text = bInitials ? GetPinyinInitials(texts[nItem]) : texts[nItem];
        if (text.contains(strFind, Qt::CaseSensitive))
            return nItem;
    }
    return -1;
}

int ColumnAtX(const QList<int>& widths, int x)
{
    int nRight = 0;
    for (int i = 0; i < widths.size(); ++i) {
        nRight += widths[i];
        if (nRight > x)
            return i;
    }
    return 0;
}

QString ListFindFailedText(const QString& strFind)
{
    return QStringLiteral("没有查找到含 “") + strFind + QStringLiteral("”的项！");
}
