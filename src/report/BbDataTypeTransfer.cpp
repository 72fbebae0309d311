// The year-end transfer of report layouts, report by report.
#include "report/BbDataType.h"

#include "common/DbAccess.h"
#include "platform/Database.h"
#include "platform/Statement.h"
#include "platform/Transaction.h"
#include "report/ReportSaveCount.h"

namespace {
// The tables of a report's layout and catalogue; child values stay behind.
const char* const kLayoutTables[] = {"bbInfo",  "bbInfo1", "bbInfo2", "bbInfo3",
                                     "bbInfo4", "bbInfo5", "bbInfo7"};

// The columns both files' tables have, as their schemas name them.
QStringList commonColumns(Database* pSrc, Database* pDst, const QString& strTable)
{
    // Names are compared in lower case because the database ignores case in column names. A column
    // known only to the source is left behind; one known only to the target gets its default.
    QStringList dst;
    for (const FieldInfo& field : pDst->fields(strTable))
        dst.append(field.name.toLower());
    QStringList columns;
    for (const FieldInfo& field : pSrc->fields(strTable))
        if (dst.contains(field.name.toLower()))
            columns.append(field.name);
    return columns;
}

void copyReportRows(Database* pSrc, Database* pDst, const QString& strTable, const QStringList& columns,
                    int nNo)
{
    // The same list serves the Select and the Insert, so values match by position. It must name at
    // least one column, or neither statement is valid.
    const QString list = columns.join(u',');
    Statement select = pSrc->prepare(QStringLiteral("Select %1 From %2 Where nNo=?").arg(list, strTable));
    select.bind(1, nNo);
    // One placeholder for each column, without the last comma: three columns give "?,?,?".
    Statement insert =
        pDst->prepare(QStringLiteral("Insert Into %1(%2) Values(%3)")
                          .arg(strTable, list, QStringLiteral("?,").repeated(columns.size()).chopped(1)));
    while (select.step()) {
        // Result columns count from 0 and parameters from 1. The reset after each row lets the
        // insert run again.
        for (int i = 0; i < columns.size(); ++i)
            insert.bindValue(i + 1, select.value(i));
        insert.exec();
        insert.reset();
    }
}
} // namespace

// Copies each report whose number the target does not have yet. The source is only read, and
// everything written to the target belongs to one transaction.
void CBbDataType::TransferReports(Database* pSrc, Database* pDst,
                                  const std::function<void(const QString&)>& pStatus)
{
    Transaction transaction(*pDst);
    QList<QStringList> columns;
    // Kept in the order of kLayoutTables, because the copy loop pairs the two lists by index.
    for (const char* table : kLayoutTables)
        columns.append(commonColumns(pSrc, pDst, QLatin1String(table)));
    QList<int> numbers;
    {
        Statement st = pSrc->prepare(QStringLiteral("Select distinct nNo From bbInfo Order By nNo"));
        while (st.step())
            numbers.append(int(st.longValue(0)));
    }
    for (int nNo : numbers) {
        // A number found in either table counts as taken. The whole report is then skipped;
        // nothing is merged into the existing one.
        if (QueryScalarInt(pDst, QStringLiteral("Select Count(*) From bbInfo Where nNo=?"), {nNo}) > 0 ||
            QueryScalarInt(pDst, QStringLiteral("Select Count(*) From bbInfo7 Where nNo=?"), {nNo}) > 0)
            continue;
        if (pStatus)
            pStatus(QStringLiteral("报表%1").arg(nNo));
        for (int t = 0; t < columns.size(); ++t)
            copyReportRows(pSrc, pDst, QLatin1String(kLayoutTables[t]), columns[t], nNo);
        // The counts came from the year before: a window still on a report
        // deleted here may hold the same ones.
        ReportSaveCount::RaiseAll(pDst, nNo);
    }
    // Rows from an older source may have brought clear passwords with them. They can be converted
    // only if the target has the hash columns.
    if (FieldExists(pDst, QStringLiteral("bbInfo"), QStringLiteral("sWritePsdHash")))
        ConvertClearPasswords(pDst);
    transaction.commit();
}
