/*
 * Finds the name to look up by scanning left from the caret for a starting point, then right for
 * the name's end.
 */
#include "report/HelpKeyword.h"

namespace {
bool isOperator(QChar c)
{
    return c == u')' || c == u'*' || c == u'+' || c == u'-' || c == u'/';
}

bool endsName(QChar c)
{
    return c == u'(' || isOperator(c);
}
} // namespace

QString GetHelpKeyword(const QString& strText, int nCaret)
{
    int nStart = qBound(0, nCaret, int(strText.size()));
    // An opening bracket does not stop this scan, so a caret among the arguments still reaches the
    // function name. In "A+SUM(3" it stops behind the plus and yields "SUM".
    for (; nStart > 0; --nStart) {
        const QChar c = strText.at(nStart - 1);
        if (c == u'#')
            return QStringLiteral("#");
        if (isOperator(c) && nStart < strText.size() && strText.at(nStart).isLetter())
            break;
    }
    int nFirst = -1;
    for (int i = nStart; i < strText.size(); ++i) {
        const QChar c = strText.at(i);
        if (c == u'#')
            return QStringLiteral("#");
        if (nFirst < 0 && c.isLetter())
            nFirst = i;
        else if (nFirst >= 0 && endsName(c))
            return strText.mid(nFirst, i - nFirst);
    }
    return nFirst < 0 ? QString() : strText.mid(nFirst);
}
