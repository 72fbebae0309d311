#include "payroll/GzMonthCopy.h"

#include "common/QkNumber.h"
#include "payroll/GzMenRecord.h"
#include "payroll/GzValRecord.h"
#include "platform/Database.h"
#include "platform/Transaction.h"

bool GzMonthCopy::Propose(const QStringList& months, QString* pFrom, QString* pTo)
{
    if (months.isEmpty())
        return false;
    *pFrom = months.last();
    *pTo = GetZeroPaddedText(std::min(StrToIntDef(*pFrom, 0) + 1, 12), 2);
    return true;
}

int GzMonthCopy::Copy(const QString& strFrom, const QString& strTo, Database* pDb)
{
    Transaction trans(*pDb);
    pDb->execute(QStringLiteral("Delete From GzMen Where TT=?"), {strTo});
    pDb->execute(QStringLiteral("Delete From GzVal Where TT=?"), {strTo});
    QStringList inserted;
    GzMenRecord::CopyMonth(strFrom, strTo, pDb, pDb, &inserted);
    GzValRecord::CopyCarriedValues(strFrom, strTo, pDb, pDb, inserted);
    trans.commit();
    return int(inserted.size());
}
