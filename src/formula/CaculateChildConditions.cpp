/*
 * Turns the month and code arguments of data functions into SQL conditions with bound values. Both
 * builders split a list at semicolons, evaluate items through EvaluateSub where needed, and
 * collect terms and parameters side by side, so the parameters must stay in the order of the
 * question marks. The clause is written only at the end, so a failure leaves the caller's clause
 * as it was.
 */
#include "formula/CaculateChild.h"

#include "common/QkData.h"
#include "common/QkField.h"
#include "common/QkString.h"
#include "formula/FormulaNumber.h"

#include <utility>

namespace {
// The items of a ";"-separated list; ";" inside double quotes does not
// separate.
QStringList splitList(const QString& strList)
{
    QStringList items;
    const int nCount = CountFields(strList, u';', u'"');
    for (int i = 0; i < nCount; ++i)
        items.append(GetField(strList, i, u';', u'"'));
    return items;
}

// A month as two digits ("%2d" with the blank written as "0").
QString monthText(int nMonth)
{
    // 5 becomes 05 and 12 stays 12, so that comparing the texts orders the months as numbers.
    return QString::asprintf("%2d", nMonth).replace(u' ', u'0');
}
} // namespace

bool CCaculateChild::ParseMonthList(const QString& strText, int& nFirst, int& nLast)
{
    const QString text = TrimChars(strText, kWhiteSpace);
    const qsizetype colon = text.indexOf(u':');
    QString first = text;
    QString last = text;
    if (colon >= 0) {
        // ":5" and "5:" are refused here; "1:2:3" fails below, as its second part "2:3" is not all
        // digits.
        if (colon == 0 || colon == text.size() - 1)
            return fail(ERR_MONTH);
        first = text.left(colon);
        last = text.mid(colon + 1);
    }
    if (!IsAllDigits(first) || !IsAllDigits(last))
        return fail(ERR_MONTH);
    nFirst = ReadInt(first);
    nLast = ReadInt(last);
    if (nLast < nFirst)
        std::swap(nFirst, nLast);
    return true;
}

bool CCaculateChild::BuildMonthCondition(const QString& strList, int nMode, const QString& strColumn,
                                         const QString& strColumn2, QkSqlClause& clause)
{
    const QStringList items = splitList(strList);
    if (nMode != 0 && items.size() > 1)
        return fail(ERR_MONTH_LIST);
    QStringList terms;
    QVariantList params;
    QString lastMonth;
    for (const QString& item : items) {
        QString value;
        int nType = 0;
        int nFirst = 0;
        int nLast = 0;
        if (!EvaluateSub(item, value, &nType, false, false) || !ParseMonthList(value, nFirst, nLast))
            return false;
        // In mode 1 the list has a single item, so this is also the month that the strColumn2
        // condition binds again.
        lastMonth = monthText(nFirst);
        if (nFirst != nLast) {
            if (nMode != 0)
                return fail(ERR_MONTH_RANGE);
            terms.append(QStringLiteral("(%1>=? AND %1<=?)").arg(strColumn));
            params << lastMonth << monthText(nLast);
        } else {
            const QLatin1String op(nMode == 1 ? "<" : nMode == 2 ? "<=" : "=");
            terms.append(strColumn + op + u'?');
            params << lastMonth;
        }
    }
    QString condition = terms.join(QStringLiteral(" OR "));
    if (!strColumn2.isEmpty()) {
        // Month 5 in mode 1 gives (c<? OR (c=? AND c2='')) with 05 bound twice. Mode 2 ignores
        // strColumn2.
        if (nMode == 1) {
            condition += QStringLiteral(" OR (%1=? AND %2='')").arg(strColumn, strColumn2);
            params << lastMonth;
        } else if (nMode != 2) {
            // The inner parentheses keep AND from binding to just the last of several OR terms.
            condition = QStringLiteral("(%1) AND %2<>''").arg(condition, strColumn2);
        }
    }
    clause = {u'(' + condition + u')', params};
    return true;
}

bool CCaculateChild::BuildCodeCondition(const QString& strList, const QString& strColumn,
                                        const QString& strSuffix, QkSqlClause& clause)
{
    static const QString kCodeChars = QStringLiteral("0123456789-;*?");
    int nType = 0;
    QString list = strList;
    // A list of plain codes is taken literally, so 10-2 remains a code and is not computed to 8.
    // Other text is evaluated as one formula, whose result is then split.
    if (!IsAllInSet(list, kCodeChars + u'"')) {
        QString value;
        if (!EvaluateSub(list, value, &nType, false, false))
            return false;
        list = value;
    }
    QStringList terms;
    QVariantList params;
    for (const QString& item : splitList(list)) {
        QString code = item;
        // The quote is not allowed here, so an item that still has its quotes is evaluated to its
        // text.
        if (!IsAllInSet(item, kCodeChars) && !EvaluateSub(item, code, &nType, false, false))
            return false;
        if (code.contains(u'*') || code.contains(u'?')) {
            terms.append(QStringLiteral("Rtrim(%1) Like ? Or %1 Like ?").arg(strColumn));
            // The code goes in unchanged to keep its wildcards working, while the suffix passes
            // through LikeLiteral.
            params << code << code + LikeLiteral(strSuffix) + u'*';
        } else {
            terms.append(QStringLiteral("%1=? Or %1 Like ?").arg(strColumn));
            // Code 1001 with suffix "-" matches 1001 itself and whatever begins with 1001-, but
            // not 10012.
            params << code << LikeLiteral(code + strSuffix) + u'*';
        }
    }
    clause = {u'(' + terms.join(QStringLiteral(" OR ")) + u')', params};
    return true;
}
