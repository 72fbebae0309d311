/*
 * Takes the parent from a hierarchical code and checks a code's form in one pass over its
 * characters.
 */
#include "common/QkClassCode.h"

QString GetParentCode(const QString& code, QChar cSep)
{
    const qsizetype sep = code.lastIndexOf(cSep);
    return sep < 0 ? QString() : code.left(sep);
}

bool IsValidClassCode(const QString& code, int nMaxSeps, QChar cSep)
{
    if (code.isEmpty())
        return true;
    if (code.front() == cSep || code.back() == cSep)
        return false;
    int nSeps = 0;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (c == cSep) {
            ++nSeps;
            // Index i + 1 exists because a separator at the end was refused above. With '-',
            // "01-2" passes and "1-02" fails.
            const QChar next = code.at(i + 1);
            if (next == cSep || next == u'0')
                return false;
        } else if (c < u'0' || c > u'9') {
            return false;
        }
    }
    return nMaxSeps < 0 || nSeps <= nMaxSeps;
}
