#include "formula/CaculateChild.h"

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
    return QString::asprintf("%2d", nMonth).replace(u' ', u'0');
}

// text inside single quotes of an SQL literal.
QString quoted(const QString& text)
{
    QString inner = text;
    return inner.replace(u'\'', QLatin1String("''"));
}
} // namespace

bool CCaculateChild::ParseMonthList(const QString& strText, int& nFirst, int& nLast)
{
    const QString text = TrimChars(strText, kWhiteSpace);
    const qsizetype colon = text.indexOf(u':');
    QString first = text;
    QString last = text;
    if (colon >= 0) {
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

bool CCaculateChild::BuildMonthCondition(QString& strList, int nMode, const QString& strColumn,
                                         const QString& strColumn2)
{
    const QStringList items = splitList(strList);
    if (nMode != 0 && items.size() > 1)
        return fail(ERR_MONTH_LIST);
    QStringList terms;
    QString lastMonth;
    for (const QString& item : items) {
        QString value;
        int nType = 0;
        int nFirst = 0;
        int nLast = 0;
        if (!EvaluateSub(item, value, &nType, false, false) || !ParseMonthList(value, nFirst, nLast))
            return false;
        lastMonth = monthText(nFirst);
        if (nFirst != nLast) {
            if (nMode != 0)
                return fail(ERR_MONTH_RANGE);
            terms.append(
                QStringLiteral("(%1>='%2' AND %1<='%3')").arg(strColumn, lastMonth, monthText(nLast)));
        } else {
            const QLatin1String op(nMode == 1 ? "<" : nMode == 2 ? "<=" : "=");
            terms.append(strColumn + op + u'\'' + lastMonth + u'\'');
        }
    }
    QString condition = terms.join(QStringLiteral(" OR "));
    if (!strColumn2.isEmpty()) {
        if (nMode == 1)
            condition += QStringLiteral(" OR (%1='%2' AND %3='')").arg(strColumn, lastMonth, strColumn2);
        else if (nMode != 2)
            condition = QStringLiteral("(%1) AND %2<>''").arg(condition, strColumn2);
    }
    strList = u'(' + condition + u')';
    return true;
}

bool CCaculateChild::BuildCodeCondition(QString& strList, const QString& strColumn, const QString& strSuffix)
{
    static const QString kCodeChars = QStringLiteral("0123456789-;*?");
    int nType = 0;
    if (!IsAllInSet(strList, kCodeChars + u'"')) {
        QString value;
        if (!EvaluateSub(strList, value, &nType, false, false))
            return false;
        strList = value;
    }
    QStringList terms;
    for (const QString& item : splitList(strList)) {
        QString code = item;
        if (!IsAllInSet(item, kCodeChars) && !EvaluateSub(item, code, &nType, false, false))
            return false;
        const QString text = quoted(code);
        const QString children = QStringLiteral("%1 Like '%2%3*'").arg(strColumn, text, quoted(strSuffix));
        if (code.contains(u'*') || code.contains(u'?'))
            terms.append(QStringLiteral("Rtrim(%1) Like '%2' Or %3").arg(strColumn, text, children));
        else
            terms.append(QStringLiteral("%1='%2' Or %3").arg(strColumn, text, children));
    }
    strList = u'(' + terms.join(QStringLiteral(" OR ")) + u')';
    return true;
}
