/*
 * Builds the month condition, runs payroll writes in a transaction that a returned text turns into
 * a refusal, and reads or trims codes for the payroll records.
 */
#include "payroll/PayrollSql.h"

#include "common/DbAccess.h"
#include "common/QkNumber.h"
#include "platform/Message.h"
#include "platform/Statement.h"
#include "platform/Transaction.h"

#include <algorithm>

QString AllMonths(const QString& strColumn)
{
    return strColumn + QStringLiteral(" In ('01','02','03','04','05','06','07','08','09','10','11','12')");
}

bool RefuseWrite(const QString& strText)
{
    ShowMessage(strText, Msg::IconError);
    return false;
}

bool WriteOrRefuse(Database* pDb, const std::function<QString()>& write)
{
    QString strRefusal;
    {
        Transaction trans(*pDb);
        // An exception thrown by write passes by both the commit and the refusal box; only a
        // returned text brings up the box.
        strRefusal = write();
        if (strRefusal.isEmpty()) {
            trans.commit();
            return true;
        }
    }
    return RefuseWrite(strRefusal);
}

bool RowExists(Database* pDb, const QString& strSql, const QVariantList& params)
{
    Statement stmt = pDb->prepare(strSql);
    stmt.bindValues(params);
    return stmt.step();
}

int CodeNumber(const QString& strCode)
{
    return StrToIntDef(strCode.trimmed(), 0);
}

QString TrimRight(const QString& text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == u' ')
        --n;
    return n == text.size() ? text : text.left(n);
}

QByteArrayView TrimRight(QByteArrayView text)
{
    // Only the view's end moves and no bytes are copied, so the result lasts no longer than the
    // caller's buffer.
    while (text.endsWith(' '))
        text.chop(1);
    return text;
}
