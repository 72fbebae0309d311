/*
 * Reads and writes the departments in gzDw, and keeps their codes unique through the writes
 * themselves. Modify and Insert write first, then count the rows holding the code and commit only
 * when there is exactly one. Delete works the other way round and removes the row only after its
 * checks have passed. A refused write leaves its block without a commit, which undoes what it had
 * done.
 */
#include "payroll/GzDwRecord.h"

#include "common/DbAccess.h"
#include "common/QkNumber.h"
#include "payroll/PayrollSql.h"
#include "platform/Database.h"
#include "platform/Statement.h"
#include "platform/Transaction.h"

namespace {
int countDepartmentCode(Database* pDb, const QString& strCode)
{
    // Inside a write's transaction this count includes the row just written, so 1 means unique and
    // 2 means the code was already taken.
    return QueryScalarInt(pDb, QStringLiteral("Select Count(*) From gzDw Where KNO=?"), {strCode});
}
} // namespace

// Each write checks inside its transaction and shows a refusal once the
// transaction is rolled back, so that the file is free while the box stands.
bool GzDwRecord::Modify(const QString& strOldCode, Database* pDb, const GzDwRecord* pOpened) const
{
    QString strRefusal;
    {
        Transaction trans(*pDb);
        GzDwRecord now;
        // Has to be read before the update, which overwrites the name being compared. A department
        // that is gone leaves this false and is caught by the count of changed rows instead.
        const bool bChanged = pOpened && now.Load(strOldCode, pDb) && now.strName != pOpened->strName;
        pDb->execute(QStringLiteral("Update gzDw Set KNO=?,NA=? Where KNO=?"),
                     {strCode, strName, strOldCode});
        if (pDb->changes() == 0)
            strRefusal = QStringLiteral("被修改对象已不存在,修改失败!");
        else if (bChanged)
            strRefusal = QStringLiteral("被修改对象已被其他用户修改,修改失败!");
        else if (countDepartmentCode(pDb, strCode) != 1)
            strRefusal = QStringLiteral("部门号重复,修改失败!");
        if (strRefusal.isEmpty()) {
            // Employees and values refer to the department by its code, so a new code must reach
            // both tables before the commit; a change of name alone touches neither. Renumbering
            // 03 to 05 turns every DW of 03 into 05.
            if (strCode != strOldCode)
                for (const char* table : {"GzMen", "GzVal"})
                    pDb->execute(QStringLiteral("Update %1 Set DW=? Where %2 And DW=?")
                                     .arg(QLatin1String(table), AllMonths()),
                                 {strCode, strOldCode});
            trans.commit();
            return true;
        }
    }
    return RefuseWrite(strRefusal);
}

bool GzDwRecord::Delete(const QString& strCode_, Database* pDb, const GzDwRecord* pListed) const
{
    QString strRefusal;
    {
        Transaction trans(*pDb);
        // The comparison looks up the code held in pListed, while the delete uses strCode_, so a
        // caller must pass the same department in both.
        if (pListed)
            strRefusal = pListed->ChangedSinceListed(pDb);
        if (strRefusal.isEmpty() &&
            RowExists(pDb, QStringLiteral("Select 1 From GzMen Where %1 And DW=?").arg(AllMonths()),
                      {strCode_}))
            strRefusal = QStringLiteral("此部门已有员工表!");
        if (strRefusal.isEmpty()) {
            pDb->execute(QStringLiteral("Delete From gzDw Where KNO=?"), {strCode_});
            trans.commit();
            return true;
        }
    }
    return RefuseWrite(strRefusal);
}

QString GzDwRecord::ChangedSinceListed(Database* pDb) const
{
    // Loaded into a second record, so that the refusal can still name the department as the list
    // showed it.
    GzDwRecord now;
    if (now.Load(strCode, pDb) && now.strName == strName)
        return {};
    return QStringLiteral("部门“%1 %2”已被其他用户修改，请重新选择！").arg(strCode, strName);
}

bool GzDwRecord::Insert(Database* pDb) const
{
    {
        Transaction trans(*pDb);
        pDb->execute(QStringLiteral("Insert Into gzDw (KNO,NA) Values (?,?)"), {strCode, strName});
        if (countDepartmentCode(pDb, strCode) == 1) {
            trans.commit();
            return true;
        }
    }
    return RefuseWrite(QStringLiteral("部门号重复!"));
}

bool GzDwRecord::Load(const QString& strCode_, Database* pDb)
{
    Statement stmt = pDb->prepare(QStringLiteral("Select RTrim(KNO),RTrim(NA) From gzDw Where KNO=?"));
    stmt.bind(1, strCode_);
    // When no row has the code, both fields keep what they held before.
    if (!stmt.step())
        return false;
    strCode = stmt.textValue(0);
    strName = stmt.textValue(1);
    return true;
}

int GzDwRecord::LoadAll(QList<GzDwRecord>& arr, const QString& strFormat, const QString& strMonth,
                        Database* pDb)
{
    QString sql = QStringLiteral("Select RTrim(KNO),RTrim(NA) From gzDw");
    QVariantList params;
    if (!strFormat.isEmpty()) {
        // The month counts only together with a format; without one, strMonth is ignored and all
        // departments are read. The parameters follow the order of the placeholders, month first.
        sql += QStringLiteral(" Where KNO In (Select DW From GzMen Where TT=? And Fmt=?)");
        params = {strMonth, strFormat};
    }
    Statement stmt = pDb->prepare(sql + QStringLiteral(" Order By KNO"));
    stmt.bindValues(params);
    int nRead = 0;
    // Appends without clearing, so entries already in arr stay and are not part of the returned
    // count.
    for (; stmt.step(); ++nRead)
        arr.append({stmt.textValue(0), stmt.textValue(1)});
    return nRead;
}

void GzDwRecord::ClearMonthValues(const QString& strDept, const QString& strFormat, const QString& strMonth,
                                  Database* pDb)
{
    // Removes values only; the employees stay in GzMen. No transaction is opened here, so a caller
    // can clear several departments within one of its own.
    pDb->execute(QStringLiteral("Delete From GzVal Where TT=? And DW=? And FMT=?"),
                 {strMonth, strDept, strFormat});
}

QStringList GzDwRecord::ComboTexts(Database* pDb)
{
    GzDwRecordArray departments;
    LoadAll(departments, {}, {}, pDb);
    QStringList texts;
    for (const GzDwRecord& d : std::as_const(departments))
        texts.append(d.strCode + d.strName);
    return texts;
}

QString GzDwRecord::NextCode(Database* pDb)
{
    // Compared as numbers, and gaps are not filled: with 01, 02 and 07 in the table the next code
    // is 08.
    const int nLargest = int(QueryScalarDouble(pDb, QStringLiteral("Select Max(Val(KNO)) From gzDw")));
    return GetZeroPaddedText(nLargest + 1, 2);
}
