/*
 * Reads and writes the salary table formats in GzFmt, and carries a new number or a deletion over
 * to the tables that hold the same number. Modify and Delete hand WriteOrRefuse a function that
 * writes first and checks afterwards, so the checks see the tables as the write left them; a text
 * given back undoes the write, an empty one lets it stand. InsertOrRefuse follows the same order
 * in a transaction of its own, and Insert only shows what it returns. Items, employees and values
 * refer to a format by its code text, the form templates by that code as a number.
 */
#include "payroll/GzFmtRecord.h"

#include "common/DbAccess.h"
#include "common/QkDbset.h"
#include "forms/QkFormTemplate.h"
#include "payroll/PayrollSql.h"
#include "platform/Transaction.h"

namespace {
// Asked after a write and inside its transaction: 1 means the code belongs to one row, 2 that
// another format had it already.
int countFormatCode(Database* pDb, const QString& strCode)
{
    return QueryScalarInt(pDb, QStringLiteral("Select Count(*) From GzFmt Where KNO=?"), {strCode});
}

// Templates numbered m become n in every payroll type and the pay slips,
// with their column widths and fonts; their page rows stay under m. Those
// of n kept from the file the year was made from go first: two templates
// of one number make one broken table.
void renumberTemplates(Database* pDb, int m, int n)
{
    // With m 3 and n 5, each table first loses its rows of 5, then its rows of 3 become 5. m and n
    // must differ: if they were equal, the delete would take the very rows to be moved. Modify
    // calls this only when the code has changed.
    QList<int> flags(PAYROLL_FORM_FLAGS.begin(), PAYROLL_FORM_FLAGS.end());
    flags.append(PAY_SLIP_FORM_FLAG);
    for (int nFlag : std::as_const(flags)) {
        for (const char* table : {"QkFormList", "QkFormFormula", "QkFormTopWord", "QkFormHeadNote"}) {
            const QLatin1String strTable(table);
            pDb->execute(QStringLiteral("Delete From %1 Where nFlag=? And nForm=?").arg(strTable),
                         {nFlag, n});
            pDb->execute(QStringLiteral("Update %1 Set nForm=? Where nFlag=? And nForm=?").arg(strTable),
                         {n, nFlag, m});
        }
        // These two tables hold the form number as text, so it is compared trimmed and written
        // back as plain digits.
        for (const char* table : {"FIELDWIDTH", "QKFONT"}) {
            const QLatin1String strTable(table);
            pDb->execute(QStringLiteral("Delete From %1 Where nFlag=? And Trim(SFIELDMODE)=?").arg(strTable),
                         {nFlag, QString::number(n)});
            pDb->execute(QStringLiteral("Update %1 Set SFIELDMODE=? Where nFlag=? And Trim(SFIELDMODE)=?")
                             .arg(strTable),
                         {QString::number(n), nFlag, QString::number(m)});
        }
    }
}
} // namespace

bool GzFmtRecord::Modify(const QString& strOldCode, Database* pDb, const GzFmtRecord* pOpened) const
{
    return WriteOrRefuse(pDb, [&]() -> QString {
        // The name alone is compared, as the code is what the row was just looked up by.
        if (pOpened) {
            GzFmtRecord now;
            if (!now.Load(strOldCode, pDb))
                return QStringLiteral("被修改对象已不存在,修改失败!");
            if (now.strName != pOpened->strName)
                return QStringLiteral("被修改对象已被其他用户修改,修改失败!");
        }
        pDb->execute(QStringLiteral("Update GzFmt Set KNO=?,Na=? Where KNO=?"),
                     {strCode, strName, strOldCode});
        if (countFormatCode(pDb, strCode) != 1)
            return QStringLiteral("格式号重复,修改失败!");
        // The items, employees, values and templates move only once the new code is known to
        // belong to one format; otherwise those of two formats would be mixed under it.
        if (strCode != strOldCode) {
            pDb->execute(QStringLiteral("Update gzCol Set FMT=? Where FMT=?"), {strCode, strOldCode});
            pDb->execute(QStringLiteral("Update GzMen Set Fmt=? Where Fmt=?"), {strCode, strOldCode});
            pDb->execute(QStringLiteral("Update GzVal Set FMT=? Where FMT=?"), {strCode, strOldCode});
            renumberTemplates(pDb, CodeNumber(strOldCode), CodeNumber(strCode));
        }
        return {};
    });
}

bool GzFmtRecord::Delete(const QString& strCode_, Database* pDb) const
{
    return WriteOrRefuse(pDb, [&]() -> QString {
        // The row goes before the checks; either refusal below brings it back with the rest of the
        // transaction.
        pDb->execute(QStringLiteral("Delete From GzFmt Where KNO=?"), {strCode_});
        if (RowExists(pDb, QStringLiteral("Select 1 From gzCol Where FMT=?"), {strCode_}))
            return QStringLiteral("此格式已定义工资项目!");
        if (RowExists(pDb, QStringLiteral("Select 1 From GzMen Where Fmt=?"), {strCode_}))
            return QStringLiteral("此格式已被部门的工资表采用!");
        const int nForm = CodeNumber(strCode_);
        for (int nFlag : PAYROLL_FORM_FLAGS)
            CQkFormTemplate::Delete(nFlag, nForm, pDb);
        CQkFormTemplate::Delete(PAY_SLIP_FORM_FLAG, nForm, pDb);
        return {};
    });
}

bool GzFmtRecord::Insert(Database* pDb) const
{
    const QString strRefusal = InsertOrRefuse(pDb);
    return strRefusal.isEmpty() || RefuseWrite(strRefusal);
}

QString GzFmtRecord::InsertOrRefuse(Database* pDb) const
{
    Transaction trans(*pDb);
    pDb->execute(QStringLiteral("Insert Into GzFmt (KNO,Na) Values (?,?)"), {strCode, strName});
    // Returning here leaves the transaction without its commit, so the inserted row does not stay.
    // A caller may hold a transaction of its own around this one, as the pasting of formats does.
    if (countFormatCode(pDb, strCode) != 1)
        return QStringLiteral("格式号重复!");
    trans.commit();
    return {};
}

bool GzFmtRecord::Load(const QString& strCode_, Database* pDb)
{
    QK_Dbset rs(0, 0, 2, pDb);
    rs.m_aTextName = {QStringLiteral("KNO"), QStringLiteral("Na")};
    rs.Open(QStringLiteral("Select Trim(KNO) As KNO,Trim(Na) As Na From GzFmt Where KNO=?"), {strCode_});
    // A missing format leaves this record's fields as they were.
    if (rs.IsEOF())
        return false;
    strCode = rs.m_aText[0];
    strName = rs.m_aText[1];
    return true;
}

int GzFmtRecord::LoadAll(QList<GzFmtRecord>& arr, Database* pDb)
{
    QK_Dbset rs(0, 0, 2, pDb);
    rs.m_aTextName = {QStringLiteral("KNO"), QStringLiteral("Na")};
    int nRead = 0;
    for (rs.Open(QStringLiteral("Select Trim(KNO) As KNO,Trim(Na) As Na From GzFmt Order By KNO"));
         !rs.IsEOF(); rs.MoveNext(), ++nRead)
        arr.append({rs.m_aText[0], rs.m_aText[1]});
    return nRead;
}

QStringList GzFmtRecord::ComboTexts(Database* pDb)
{
    GzFmtRecordArray formats;
    LoadAll(formats, pDb);
    QStringList texts;
    for (const GzFmtRecord& f : std::as_const(formats))
        texts.append(f.strCode + u' ' + f.strName);
    return texts;
}
