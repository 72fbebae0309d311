#include "payroll/GzTables.h"

#include "common/DbAccess.h"
#include "common/QkDbset.h"
#include "common/SysCsTabRow.h"
#include "payroll/GzMenRecord.h"
#include "platform/Message.h"
#include "platform/TableFields.h"
#include "platform/Transaction.h"

namespace {
// Text columns added to an existing table get what the layer gives the
// columns of a created one: case-blind comparison and the byte limit.
void addTextColumn(Database* pDb, const char* table, const char* column, int nSize)
{
    AddField(*pDb, QLatin1String(table), QLatin1String(column), QStringLiteral("CHAR(%1)").arg(nSize));
}

void createIndexes(Database* pDb, const char* table)
{
    const QString name = QLatin1String(table);
    pDb->execute(QStringLiteral("Create Index %1_TT_DW On %1 (TT,DW)").arg(name));
}
} // namespace

void GzTables::CreateTables(Database* pDb)
{
    if (!TableExists(pDb, QStringLiteral("GzFmt"))) {
        createNew(pDb);
        return;
    }
    if (!FieldExists(pDb, QStringLiteral("GzVal"), QStringLiteral("Sy"))) {
        ShowMessage(QStringLiteral("该年度工资数据需要升级！"), Msg::IconInformation);
        addTextItems(pDb);
    }
    if (!FieldExists(pDb, QStringLiteral("GzMen"), QStringLiteral("DW"))) {
        ShowMessage(QStringLiteral("该年度工资数据需要升级(员工代码的一致性)！"), Msg::IconInformation);
        addDepartmentColumns(pDb);
    }
}

void GzTables::createNew(Database* pDb)
{
    Transaction trans(*pDb);
    if (TableExists(pDb, QStringLiteral("GzFmt")))
        return; // another program made them meanwhile
    pDb->execute(QStringLiteral("Create Table GzFmt (KNO CHAR(1), Na CHAR(40))"));
    pDb->execute(QStringLiteral("Create Table gzCol (FMT CHAR(1), KNO CHAR(2), NA CHAR(20), COPY CHAR(1), "
                                "bSTR CHAR(1), FLA CHAR(240))"));
    pDb->execute(QStringLiteral("Create Table gzDw (KNO CHAR(2), NA CHAR(40))"));
    pDb->execute(QStringLiteral("Create Table GzMen (TT CHAR(2), KNO CHAR(6), DW CHAR(2), Fmt CHAR(1), "
                                "NA CHAR(20), BANK CHAR(30))"));
    pDb->execute(QStringLiteral("Create Index GzMen_TT_KNO On GzMen (TT,KNO)"));
    createIndexes(pDb, "GzMen");
    pDb->execute(QStringLiteral("Create Table GzVal (TT CHAR(2), KNO CHAR(6), DW CHAR(2), FMT CHAR(1), "
                                "COL CHAR(2), My DOUBLE, SY CHAR(40))"));
    pDb->execute(QStringLiteral("Create Index GzVal_TT_KNO On GzVal (TT,KNO)"));
    createIndexes(pDb, "GzVal");
    trans.commit();
}

// Step 1: text items. Every old value becomes a number value, every old item
// a number item.
void GzTables::addTextItems(Database* pDb)
{
    Transaction trans(*pDb);
    if (FieldExists(pDb, QStringLiteral("GzVal"), QStringLiteral("Sy")))
        return; // another program's login made the step while the message stood
    addTextColumn(pDb, "GzVal", "Sy", 40);
    addTextColumn(pDb, "gzCol", "bSTR", 1);
    pDb->execute(QStringLiteral("Update GzVal Set Sy=''"));
    pDb->execute(QStringLiteral("Update gzCol Set bSTR='0'"));
    trans.commit();
}

// Step 2: older files coded the department into the first two characters of
// the employee code and kept one format per department in gzDw.
void GzTables::addDepartmentColumns(Database* pDb)
{
    Transaction trans(*pDb);
    if (FieldExists(pDb, QStringLiteral("GzMen"), QStringLiteral("DW")))
        return;
    addTextColumn(pDb, "GzMen", "DW", 2);
    addTextColumn(pDb, "GzVal", "DW", 2);
    addTextColumn(pDb, "GzMen", "Fmt", 1);
    pDb->execute(QStringLiteral("Update GzMen Set DW=substr(KNO,1,2)"));
    pDb->execute(QStringLiteral("Update GzVal Set DW=substr(KNO,1,2)"));
    QK_Dbset rs(0, 0, 2, pDb);
    rs.m_aTextName = {QStringLiteral("KNO"), QStringLiteral("FMT")};
    QList<QStringList> departments;
    for (rs.Open(QStringLiteral("Select KNO,FMT From gzDw")); !rs.IsEOF(); rs.MoveNext())
        departments.append({rs.m_aText[0], rs.m_aText[1]});
    rs.Close();
    for (const QStringList& d : std::as_const(departments))
        pDb->execute(QStringLiteral("Update GzMen Set Fmt=? Where DW=?"), {d[1], d[0]});
    dropDepartmentFormat(pDb);
    createIndexes(pDb, "GzMen");
    createIndexes(pDb, "GzVal");
    widenCodeLength(pDb);
    trans.commit();
}

// The layer rebuilds the table without the field, within this step's
// transaction.
void GzTables::dropDepartmentFormat(Database* pDb)
{
    DropField(*pDb, QStringLiteral("gzDw"), QStringLiteral("FMT"));
}

// The codes now carry the department prefix: two more digits. Without a
// stored length the default 2 becomes 4, so that new codes match the old.
void GzTables::widenCodeLength(Database* pDb)
{
    const int nLength = GzMenRecord::GetCodeLength(pDb) + 2;
    CSysCsTabRow row;
    row.Set(CS_PAY_CODE_LENGTH, 1, QStringLiteral("员工代码长度"), QString::number(nLength));
    row.Replace(row, pDb);
}
