/*
 * Proposes the months for a copy and carries it out: the target month is emptied, then filled with
 * employees and the carried values of those inserted.
 */
#include "payroll/GzMonthCopy.h"

#include "common/QkNumber.h"
#include "payroll/GzMenRecord.h"
#include "payroll/GzValRecord.h"
#include "payroll/PayrollSql.h"
#include "platform/Database.h"
#include "platform/Message.h"
#include "platform/Transaction.h"

bool GzMonthCopy::Propose(const QStringList& months, QString* pFrom, QString* pTo)
{
    // A latest month 03 proposes 04. For 12 the minimum of 13 and 12 gives 12, so source and
    // target are then the same.
    if (months.isEmpty())
        return false;
    *pFrom = months.last();
    *pTo = GetZeroPaddedText(std::min(StrToIntDef(*pFrom, 0) + 1, 12), 2);
    return true;
}

// What the clerk was asked is checked again in the copy's transaction:
// another program may have filled the target month or emptied the source
// month since.
int GzMonthCopy::Copy(const QString& strFrom, const QString& strTo, bool bReplace, Database* pDb)
{
    QString strRefusal;
    QStringList refusals; // of single employees
    {
        Transaction trans(*pDb);
        if (!RowExists(pDb, QStringLiteral("Select 1 From GzMen Where TT=?"), {strFrom}))
            strRefusal = QStringLiteral("%1月份已无员工，复制失败！").arg(strFrom);
        else if (!bReplace && RowExists(pDb, QStringLiteral("Select 1 From GzMen Where TT=?"), {strTo}))
            strRefusal = QStringLiteral("目标月份 %1 已有其他用户生成的工资信息，未复制！").arg(strTo);
        if (strRefusal.isEmpty()) {
            // The target is emptied first, since a code still held there would make the inserter
            // refuse its employee.
            pDb->execute(QStringLiteral("Delete From GzMen Where TT=?"), {strTo});
            pDb->execute(QStringLiteral("Delete From GzVal Where TT=?"), {strTo});
            // CopyMonth fills this with the codes it wrote, so a refused employee gets no values
            // either.
            QStringList inserted;
            GzMenRecord::CopyMonth(strFrom, strTo, pDb, pDb, &inserted, &refusals);
            GzValRecord::CopyCarriedValues(strFrom, strTo, pDb, pDb, inserted);
            trans.commit();
            ShowRefusals(refusals);
            return int(inserted.size());
        }
    }
    RefuseWrite(strRefusal);
    return -1;
}
