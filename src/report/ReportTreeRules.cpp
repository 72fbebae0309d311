/*
 * Decides which report tree commands are enabled, converts between tree keys and a report number
 * with its child path, and creates child tables in bbInfo7. A path joins the keys below the report
 * with backslashes, and an empty path means the mother table. ParseReportTreePath and
 * ReportTreePath are the two directions of that conversion. MakeChildTables makes its checks and
 * inserts inside one transaction and uses HasChildTables to refuse a second set.
 */
#include "report/ReportTreeRules.h"

#include "common/DbAccess.h"
#include "common/QkCommandIds.h"
#include "common/QkNumber.h"
#include "platform/CommandIds.h"
#include "platform/Database.h"
#include "platform/Transaction.h"
#include "report/BbCatalogEntry.h"
#include "report/BbCommandIds.h"
#include "report/QkbbData.h"
#include "report/ReportSaveCount.h"
#include "module/ShellCommandIds.h"

namespace {
bool needsReport(int nId)
{
    switch (nId) {
    case BbCmd::MonthChildren:
    case BbCmd::QuarterChildren:
    case BbCmd::UnitChildren:
    case QkCmd::OpenItem:
    case QkCmd::ModifyItem:
    case QkCmd::DeleteItem:
    case Cmd::EditCopy:
        return true;
    default:
        return false;
    }
}
} // namespace

bool IsReportTreeCommandAllowed(int nId, const ReportTreeContext& context)
{
    if (nId == QkCmd::Calculator || nId == ShellCmd::RefreshTree || nId == Cmd::Help)
        return true;
    // The order of the tests matters: the three commands above stay open to the system manager,
    // and everything below is closed to him whatever is selected.
    if (context.bSystemManager)
        return false;
    if (needsReport(nId))
        return context.nPathLength > 0;
    switch (nId) {
    case QkCmd::NewItem:
        // The root, with length 0, is enough here, unlike for the commands that need a report.
        return context.nPathLength >= 0;
    case BbCmd::PasteChildStructure:
        return context.nPathLength > 0 && context.bClipboardHasFormat;
    case BbCmd::ExportReports:
        return context.bExportRight;
    case BbCmd::ImportReports:
        return context.bImportRight;
    case Cmd::EditCut:
        return false;
    default:
        return true;
    }
}

bool ReportTreeLabelKey(const QString& strLabel, QString* pKey)
{
    // The search starts at 1, so a ")" in first place does not count. For "(12)name" nEnd is 3 and
    // the key is the 2 characters from position 1. Without a match pKey is left unchanged.
    const qsizetype nEnd = strLabel.indexOf(u')', 1);
    if (nEnd < 0)
        return false;
    *pKey = strLabel.mid(1, nEnd - 1);
    return true;
}

// Keys "5", "1", "2" give number 5 and path "1\2"; a first key that is no number gives 0.
void ParseReportTreePath(const QStringList& keys, int* pnNo, QString* psSubNo)
{
    if (keys.isEmpty()) {
        *pnNo = -1;
        psSubNo->clear();
        return;
    }
    *pnNo = StrToIntDef(keys.first(), 0);
    *psSubNo = keys.mid(1).join(u'\\');
}

QStringList ReportTreePath(int nNo, const QString& sSubNo)
{
    if (nNo < 0)
        return {};
    QStringList keys{QString::number(nNo)};
    // Splitting an empty path would add one empty key, so the mother gets her number alone.
    if (!sSubNo.isEmpty())
        keys += sSubNo.split(u'\\');
    return keys;
}

bool HasChildTables(int nNo, const QString& sSubNo, Database* pDb)
{
    if (sSubNo.isEmpty())
        return QueryScalarInt(pDb, QStringLiteral("Select Count(*) From bbInfo7 Where nNo=? And sSubNo<>''"),
                              {nNo}) > 0;
    // The separator belongs to the prefix; without it table "1" would take "10" for its child.
    const QString prefix = sSubNo + u'\\';
    return QueryScalarInt(pDb,
                          QStringLiteral("Select Count(*) From bbInfo7 Where nNo=? And substr(sSubNo,1,?)=?"),
                          {nNo, int(prefix.size()), prefix}) > 0;
}

ChildTablesResult MakeChildTables(int nNo, const QString& sSubNo, int nCount, const QString& strName,
                                  Database* pDb, const CBbCatalogEntry* pListed)
{
    Q_ASSERT(nCount > 0 && nCount < 100);
    // One transaction: a failure leaves no half set of child tables, and
    // what it checks stays as checked.
    Transaction transaction(*pDb);
    if (pListed && !pListed->StandsIn(pDb))
        return ChildTablesResult::Changed;
    if (HasChildTables(nNo, sSubNo, pDb))
        return ChildTablesResult::HasChildren;
    // The longest new path ends in nCount itself: 12 tables below "3" add 2 digits and a
    // separator, as in "3\12". Testing it before the loop covers the shorter ones.
    const int nLongest = int(QString::number(nCount).size()) + (sSubNo.isEmpty() ? 0 : 1);
    if (sSubNo.size() + nLongest > kMaxSubNo)
        return ChildTablesResult::PathTooLong;
    for (int i = 1; i <= nCount; ++i) {
        const QString path = sSubNo.isEmpty() ? QString::number(i) : sSubNo + u'\\' + QString::number(i);
        pDb->execute(QStringLiteral("Insert Into bbInfo7(nNo,sSubNo,sNa,srptNo) Values(?,?,?,'')"),
                     {nNo, path, strName});
        // A window still on a deleted table of this path must not save into the new one.
        ReportSaveCount::Raise(pDb, nNo, path);
    }
    transaction.commit();
    return ChildTablesResult::Made;
}
