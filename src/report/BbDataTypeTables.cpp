// The report tables of a year data file: creation, and the upgrade of older
// files at every sign-in.
#include "report/BbDataType.h"

#include "common/DbAccess.h"
#include "platform/Database.h"
#include "platform/Message.h"
#include "platform/Statement.h"
#include "platform/TableFields.h"
#include "platform/Transaction.h"
#include "report/ReportPassword.h"
#include "report/ReportSaveCount.h"

namespace {
// Run in order, since an index needs its table. The password hash columns are not here:
// CreateTables adds them afterwards, by the same step for new and older files. The indexes are not
// unique, so the database itself does not stop duplicate report numbers.
const char* const kCreateStatements[] = {
    "Create Table bbInfo(\tnNo Long,\tsNa Char(60),\tsCopyRight Char(10),\tsWritePsd Char(20),\tsReadPsd "
    "Char(20),\tnRowNum Long,\tnColNum Long)",
    "Create Index bbInfo On bbInfo(nNo)",
    "Create Table bbInfo1(\tnNo Long,\trectBound Char(30),\trectStatic Char(30),\tsizePaper Char(12),"
    "\tbIsRowFirst Long,\tnScrFact Long,\tnLpFact Long)",
    "Create Index bbInfo1 On bbInfo1(nNo)",
    "Create Table bbInfo2(nNo Long,sFlg Char(1),sValue Char(20))",
    "Create Index bbInfo2 On bbInfo2(nNo,sFlg)",
    "Create Table bbInfo3(nNo Long,sFlg Char(1),nxy Long,nValue Long)",
    "Create Index bbInfo3 On bbInfo3(nNo,sFlg,nxy)",
    "Create Table bbInfo4(nNo Long,sFlg Char(1),nx Long,ny Long,sValue Char(30))",
    "Create Index bbInfo4 On bbInfo4(nNo,sFlg,nx,ny)",
    "Create Table bbInfo5(nNo Long,sFlg Char(1),nx Long,ny Long,sValue Char(250))",
    "Create Index bbInfo5 On bbInfo5(nNo,sFlg,nx,ny)",
    "Create Table bbInfo6(nNo Long,sSubNo Char(15),nx Long,ny Long,sValue Char(250))",
    "Create Index bbInfo6 On bbInfo6(nNo,sSubNo,nx,ny)",
    "Create Table bbInfo7(nNo Long,sSubNo Char(15),sNa Char(60),srptNo Char(20))",
    "Create Index bbInfo7 On bbInfo7(nNo,sSubNo)",
};

// From single-level child tables (an integer nSubNo) to child paths with a
// catalogue; the old child number becomes its decimal text.
const char* const kMultiLevelUpgrade[] = {
    "Create Table bbInfotmp(nNo Long,nSubNo Long,nx Long,ny Long,sValue char(250))",
    "Insert Into bbInfotmp(nNo,nSubNo,nx,ny,sValue) Select nNo,nSubNo,nx,ny,sValue From bbInfo6",
    "Drop Table bbInfo6",
    "Create Table bbInfo6(nNo Long,sSubNo char(15),nx Long,ny Long,sValue char(250))",
    ("Insert Into bbInfo6(nNo,sSubNo,nx,ny,sValue) Select nNo,CAST(nSubNo AS TEXT),nx,ny,sValue From "
     "bbInfotmp"),
    "Drop Table bbInfotmp",
    "Create Index bbInfo6 On bbInfo6(nNo,sSubNo,nx,ny)",
    "Create Table bbInfo7(nNo Long,sSubNo char(15),sNa Char(60),srptNo Char(20))",
    "Insert Into bbInfo7(nNo,sSubNo,sNa,srptNo) Select nNo,'',sNa,'' From bbInfo",
    "Insert Into bbInfo7(nNo,sSubNo,sNa,srptNo) Select distinct nNo,sSubNo,'月','' From bbInfo6",
    "Create Index bbInfo7 On bbInfo7(nNo,sSubNo)",
};

// FMT1 is the sign for the whole group: TablesCurrent and CreateTables look for it alone, and the
// others are dropped only in a file that still has it.
const char* const kLeftoverTables[] = {"FMT1", "FMT2", "FMT3", "SheetTab"};

// Taking the array by reference keeps its length, which the range loop needs. The texts are read
// as UTF-8 because the upgrade statements hold a Chinese table name.
void executeAll(Database* pDb, const auto& statements)
{
    for (const char* sql : statements)
        pDb->execute(QString::fromUtf8(sql));
}

// Adds a text column to an existing table unless it has it. The one place to
// switch to the data layer's add-field call once it exists.
void addTextFieldIfMissing(Database* pDb, const QString& strTable, const QString& strField, int nSize)
{
    // The check lets the step run on a file that already has the column, where adding it again
    // would fail.
    if (!FieldExists(pDb, strTable, strField))
        AddField(*pDb, strTable, strField, QStringLiteral("CHAR(%1)").arg(nSize));
}

} // namespace

// Moves clear passwords into the hash columns and empties the clear ones. Both hash columns must
// exist before the call. A second run finds no rows and writes nothing.
void CBbDataType::ConvertClearPasswords(Database* pDb)
{
    struct Row
    {
        qint64 rowid;
        QString write, read;
    };
    // The rows are gathered first and the inner block closes the query, so no read of bbInfo is
    // still open while the updates change it.
    QList<Row> rows;
    {
        Statement st = pDb->prepare(QStringLiteral(
            "Select rowid,rtrim(sWritePsd),rtrim(sReadPsd),rtrim(sWritePsdHash),rtrim(sReadPsdHash) "
            "From bbInfo Where rtrim(sWritePsd)<>'' Or rtrim(sReadPsd)<>''"));
        while (st.step()) {
            // A hash already stored wins over a clear password beside it. A row with a clear write
            // password and an existing read hash gets a new write value and keeps its read value.
            const QString writeHash = st.textValue(3), readHash = st.textValue(4);
            rows.append({st.longValue(0),
                         writeHash.isEmpty() ? StoredReportPassword(st.textValue(1)) : writeHash,
                         readHash.isEmpty() ? StoredReportPassword(st.textValue(2)) : readHash});
        }
    }
    for (const Row& row : rows)
        pDb->execute(
            QStringLiteral("Update bbInfo Set sWritePsd='',sReadPsd='',sWritePsdHash=?,sReadPsdHash=? "
                           "Where rowid=?"),
            {row.write, row.read, row.rowid});
}

// Appends the columns whose contents a query must not show. The password columns are named in
// every case, even in a file without them; the cell texts are added only while some report has a
// read password.
void CBbDataType::GetSecretColumns(Database* pDb, QStringList* pColumns)
{
    for (const char* column : {"sWritePsd", "sReadPsd", "sWritePsdHash", "sReadPsdHash"})
        pColumns->append(QStringLiteral("bbInfo.") + QLatin1String(column));
    // Without the table there are no reports to protect, and the count below would fail.
    if (!TableExists(pDb, QStringLiteral("bbInfo")))
        return;
    QString protectedReports = QStringLiteral("Select count(*) From bbInfo Where rtrim(sReadPsd)<>''");
    // An older file may lack this column, and a query naming it would fail, so the condition is
    // added only when it is there.
    if (FieldExists(pDb, QStringLiteral("bbInfo"), QStringLiteral("sReadPsdHash")))
        protectedReports += QStringLiteral(" Or rtrim(sReadPsdHash)<>''");
    // A query cannot be kept to the rows of some reports: while one report is
    // read-protected, no report's cells are read by a query.
    if (QueryScalarInt(pDb, protectedReports) > 0)
        pColumns->append({QStringLiteral("bbInfo5.sValue"), QStringLiteral("bbInfo6.sValue")});
}

QStringList CBbDataType::GetCreateStatements()
{
    QStringList statements;
    for (const char* sql : kCreateStatements)
        statements.append(QString::fromUtf8(sql));
    return statements;
}

// For a file with none of these tables, since a plain Create Table fails on an existing one. The
// result is not yet current by TablesCurrent's test; CreateTables finishes it.
void CBbDataType::CreateAllTables(Database* pDb)
{
    for (const QString& sql : GetCreateStatements())
        pDb->execute(sql);
}

// Tables as this version leaves them need no write: a sign-in then takes no
// write lock, which another program's open transaction would refuse.
bool CBbDataType::TablesCurrent(Database* pDb)
{
    if (!TableExists(pDb, QStringLiteral("bbInfo1")) || !TableExists(pDb, QStringLiteral("bbInfo7")))
        return false;
    if (TableExists(pDb, QStringLiteral("FMT1")))
        return false;
    // The order matters: the cheap schema checks come first, and the rows are counted only when
    // they all hold. A positive row or column number, or a clear password, marks a row that
    // CreateTables still has to convert.
    return FieldExists(pDb, QStringLiteral("bbInfo"), QStringLiteral("sWritePsdHash")) &&
           FieldExists(pDb, QStringLiteral("bbInfo"), QStringLiteral("sReadPsdHash")) &&
           ReportSaveCount::IsUpgraded(pDb) &&
           QueryScalarInt(pDb, QStringLiteral("Select Count(*) From bbInfo Where nRowNum>0 Or nColNum>0 Or "
                                              "rtrim(sWritePsd)<>'' Or rtrim(sReadPsd)<>''")) == 0;
}

// Creates the tables of a new file or brings an older one up to date, all in one transaction. Each
// step tests for its own need, so a file upgraded halfway by other means is completed and not
// converted twice.
void CBbDataType::CreateTables(Database* pDb)
{
    if (TablesCurrent(pDb))
        return;
    // Shown before the transaction begins, so that no write lock is held while the user reads it.
    // A new file has no bbInfo1 and gets no message.
    if (TableExists(pDb, QStringLiteral("bbInfo1")) && !TableExists(pDb, QStringLiteral("bbInfo7")))
        ShowMessage(QStringLiteral("需要为“报表的多级化”而升级本年度数据"), Msg::IconInformation);
    Transaction transaction(*pDb);
    // Read again under the write lock: another program's sign-in may have
    // upgraded the file while the message stood.
    if (TablesCurrent(pDb))
        return;
    // Both answers are taken before any step below creates or drops a table.
    const bool bHasTables = TableExists(pDb, QStringLiteral("bbInfo1"));
    const bool bMultiLevel = TableExists(pDb, QStringLiteral("bbInfo7"));
    if (!bHasTables) {
        CreateAllTables(pDb);
    } else {
        // A missing bbInfo7 marks single-level child tables. Child number 3 becomes the path '3',
        // each report gets a catalogue row with an empty path, and each child one named 月.
        if (!bMultiLevel)
            executeAll(pDb, kMultiLevelUpgrade);
        if (TableExists(pDb, QStringLiteral("FMT1")))
            for (const char* table : kLeftoverTables)
                if (TableExists(pDb, QLatin1String(table)))
                    pDb->execute(QStringLiteral("Drop Table ") + QLatin1String(table));
        // Sizes are kept negative: 12 becomes -12. The condition takes only positive ones, so a
        // repeated run does not turn them back.
        pDb->execute(QStringLiteral("Update bbInfo Set nRowNum=-nRowNum Where nRowNum>0"));
        pDb->execute(QStringLiteral("Update bbInfo Set nColNum=-nColNum Where nColNum>0"));
    }
    // The hash columns have to be there before ConvertClearPasswords, which reads and fills them.
    addTextFieldIfMissing(pDb, QStringLiteral("bbInfo"), QStringLiteral("sWritePsdHash"), 100);
    addTextFieldIfMissing(pDb, QStringLiteral("bbInfo"), QStringLiteral("sReadPsdHash"), 100);
    ConvertClearPasswords(pDb);
    ReportSaveCount::Upgrade(pDb);
    // The commit comes after every step, so an error on the way does not leave a half-upgraded
    // file.
    transaction.commit();
}
