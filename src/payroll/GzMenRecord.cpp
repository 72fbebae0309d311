/*
 * Reads, changes, deletes and inserts single employees. Each multi-step write opens a Transaction
 * in an inner block and gathers a refusal text there. While the text is empty the write goes on
 * and commits; otherwise the block is left without a commit and RefuseWrite shows the text. Modify
 * and ModifyAsOpened share modify, where modifyRefusal has to pass before applyModify writes.
 * Inserts go through GzMenInserter, which has its own checks.
 */
#include "payroll/GzMenRecord.h"

#include "payroll/GzMenInserter.h"
#include "payroll/PayrollSql.h"
#include "platform/Database.h"
#include "platform/Statement.h"
#include "platform/Transaction.h"

bool GzMenRecord::Modify(const QString& strOldCode, Database* pDb) const
{
    // Without an opened record the comparison is skipped, and length 0 accepts whatever code
    // length is stored.
    return modify(strOldCode, nullptr, 0, pDb);
}

bool GzMenRecord::ModifyAsOpened(const GzMenRecord& opened, int nCodeLength, Database* pDb) const
{
    return modify(opened.strCode, &opened, nCodeLength, pDb);
}

bool GzMenRecord::InsertFitted(int nCodeLength, Database* pDb) const
{
    // Declared outside the block so that the text outlives the transaction and can be shown after
    // it.
    QString strRefusal;
    {
        Transaction trans(*pDb);
        strRefusal = codeLengthRefusal(nCodeLength, pDb);
        // InsertOrRefuse hands the text back; Insert would put up its box while the transaction
        // still holds the file.
        if (strRefusal.isEmpty())
            strRefusal = GzMenInserter(pDb).InsertOrRefuse(*this);
        if (strRefusal.isEmpty()) {
            trans.commit();
            return true;
        }
    }
    return RefuseWrite(strRefusal);
}

// "" while the employee code length is nCodeLength (0: any length).
QString GzMenRecord::codeLengthRefusal(int nCodeLength, Database* pDb)
{
    // With 0 the stored length is not read and both sides are 0, so the test passes. A dialog
    // fitted to 4 digits while 6 is stored gets the refusal naming 6.
    const int nStored = nCodeLength > 0 ? GetCodeLength(pDb) : 0;
    return nStored == nCodeLength
               ? QString()
               : QStringLiteral("员工代码长度已被其他用户改为%1位,请重新输入代码!").arg(nStored);
}

// What is read and checked is what the write changes: another program's
// change in between waits for the transaction or is seen by it. The refusal
// is shown once the file is free again.
bool GzMenRecord::modify(const QString& strOldCode, const GzMenRecord* pOpened, int nCodeLength,
                         Database* pDb) const
{
    QString strRefusal;
    {
        Transaction trans(*pDb);
        GzMenRecord stored;
        // The row is looked up in this record's own month, so a modification cannot move an
        // employee to another month.
        if (!stored.Load(strMonth, strOldCode, pDb))
            strRefusal = QStringLiteral("被修改对象已不存在,修改失败!");
        else if (pOpened && stored != *pOpened)
            strRefusal = QStringLiteral("该员工已被其他用户修改,请重新打开后再修改!");
        else
            strRefusal = codeLengthRefusal(nCodeLength, pDb);
        if (strRefusal.isEmpty())
            strRefusal = modifyRefusal(stored, strOldCode, pDb);
        if (strRefusal.isEmpty()) {
            applyModify(stored, strOldCode, pDb);
            trans.commit();
            return true;
        }
    }
    return RefuseWrite(strRefusal);
}

// A new code must not be held, in any month, by another name, nor in a
// month where the old code already is: one code, one person, once a month.
// "" when the change may be written.
QString GzMenRecord::modifyRefusal(const GzMenRecord& stored, const QString& strOldCode, Database* pDb) const
{
    // A row with the new code blocks the change if its name differs from the name being written,
    // or if the old code stands in the same month. Changing 05 to 07 is refused when both are in
    // month 03, even under one name. It passes when 07 is only in 02 with that name and 05 only in
    // 03: the two then become one employee. The lowest blocking month is reported.
    if (strCode != strOldCode) {
        Statement stmt = pDb->prepare(
            QStringLiteral("Select n.TT From GzMen n Where %1 And n.KNO=? And (RTrim(n.NA)<>? Or Exists "
                           "(Select 1 From GzMen o Where o.TT=n.TT And o.KNO=?)) Order By n.TT")
                .arg(AllMonths(QStringLiteral("n.TT"))));
        stmt.bindValues({strCode, strName, strOldCode});
        if (stmt.step())
            return QStringLiteral("%1月份已有人使用此代码,修改失败!").arg(stmt.textValue(0));
    }
    if (!RowExists(pDb, QStringLiteral("Select 1 From GzFmt Where KNO=?"), {strFormat}))
        return QStringLiteral("无此工资表格式,修改失败!");
    if (!RowExists(pDb, QStringLiteral("Select 1 From gzDw Where KNO=?"), {strDept}))
        return QStringLiteral("无此部门,修改失败!");
    // Values also carry a format, which applyModify does not rewrite, so a change here would part
    // them from their employee. They are looked up under the old code, since nothing is written
    // yet.
    if (strFormat != stored.strFormat &&
        RowExists(pDb, QStringLiteral("Select 1 From GzVal Where TT=? And KNO=?"), {strMonth, strOldCode}))
        return QStringLiteral("已有本月工资数据,不能修改工资表格式,修改失败!");
    return {};
}

void GzMenRecord::applyModify(const GzMenRecord& stored, const QString& strOldCode, Database* pDb) const
{
    // Bank and name are written while the rows still bear the old code; after the code change
    // below these conditions would find nothing.
    if (strBank != stored.strBank)
        pDb->execute(QStringLiteral("Update GzMen Set BANK=? Where TT=? And KNO=?"),
                     {strBank, strMonth, strOldCode});
    if (strName != stored.strName)
        pDb->execute(QStringLiteral("Update GzMen Set NA=? Where %1 And KNO=?").arg(AllMonths()),
                     {strName, strOldCode});
    if (strCode != strOldCode) {
        for (const char* table : {"GzMen", "GzVal"})
            pDb->execute(QStringLiteral("Update %1 Set KNO=? Where %2 And KNO=?")
                             .arg(QLatin1String(table), AllMonths()),
                         {strCode, strOldCode});
    }
    // From here on the rows are found by the new code, which equals the old one when the code was
    // not changed.
    pDb->execute(QStringLiteral("Update GzMen Set DW=?,Fmt=? Where TT=? And KNO=?"),
                 {strDept, strFormat, strMonth, strCode});
    if (strDept != stored.strDept)
        pDb->execute(QStringLiteral("Update GzVal Set DW=? Where TT=? And KNO=?"),
                     {strDept, strMonth, strCode});
}

bool GzMenRecord::Delete(const QString& strMonth_, const QString& strCode_, Database* pDb,
                         const GzMenRecord* pListed)
{
    QString strRefusal;
    {
        Transaction trans(*pDb);
        // The comparison uses the month and code inside pListed, so it has to be the same employee
        // as strMonth_ and strCode_ name.
        if (pListed)
            strRefusal = pListed->ChangedSinceListed(pDb);
        if (strRefusal.isEmpty() &&
            RowExists(pDb, QStringLiteral("Select 1 From GzVal Where TT=? And KNO=?"), {strMonth_, strCode_}))
            strRefusal = QStringLiteral("此此职工本月已有工资数据!");
        if (strRefusal.isEmpty()) {
            pDb->execute(QStringLiteral("Delete From GzMen Where TT=? And KNO=?"), {strMonth_, strCode_});
            trans.commit();
            return true;
        }
    }
    return RefuseWrite(strRefusal);
}

QString GzMenRecord::ChangedSinceListed(Database* pDb) const
{
    GzMenRecord now;
    // A row that is gone counts as changed. The bank account is not compared, so a change of it
    // alone passes here, whereas ModifyAsOpened compares every field.
    if (now.Load(strMonth, strCode, pDb) && now.strName == strName && now.strDept == strDept &&
        now.strFormat == strFormat)
        return {};
    return QStringLiteral("员工“%1 %2”已被其他用户修改，请重新选择！").arg(strCode, strName);
}

bool GzMenRecord::Insert(Database* pDb) const
{
    return GzMenInserter(pDb).Insert(*this);
}

bool GzMenRecord::Load(const QString& strMonth_, const QString& strCode_, Database* pDb)
{
    Statement stmt = pDb->prepare(QStringLiteral(
        "Select RTrim(KNO),RTrim(DW),RTrim(Fmt),RTrim(NA),RTrim(BANK) From GzMen Where TT=? And KNO=?"));
    stmt.bindValues({strMonth_, strCode_});
    // Without a row the record keeps what it held.
    if (!stmt.step())
        return false;
    *this = {stmt.textValue(0), stmt.textValue(1), stmt.textValue(2),
             stmt.textValue(3), stmt.textValue(4), strMonth_};
    return true;
}
