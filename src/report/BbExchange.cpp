/*
 * Carries reports from one year data file to another in a packed archive. An export copies the
 * chosen reports and the unit name into a temporary database and packs that. An import goes the
 * other way in two calls: OpenDataFile unpacks the archive into a temporary database that stays
 * open as m_pImport, then ImportReports writes its reports into m_pDb by a plan that pairs sources
 * with targets. Passwords are asked through the caller's prompt, the read password on export and
 * the write password on import. Reports left out do not stop a run; they are listed in its last
 * message.
 */
#include "report/BbExchange.h"

#include "common/DbAccess.h"
#include "platform/FileNameOfTitle.h"
#include "common/SysCsTabRow.h"
#include "common/TempDatabase.h"
#include "platform/Database.h"
#include "platform/DatabaseError.h"
#include "platform/Message.h"
#include "platform/Transaction.h"
#include "report/BbDataType.h"
#include "report/QkbbData.h"
#include "report/ReportSaveCount.h"

#include <QDir>
#include <QStandardPaths>

namespace {
const QString kExtension = QStringLiteral("bbdata");

// The final message's note on the rows left out; empty when none.
QString SkippedNote(const QString& strWhat, const QStringList& skipped)
{
    if (skipped.isEmpty())
        return {};
    return QStringLiteral("\n下列报表未能") + strWhat + QStringLiteral("：") +
           skipped.join(QStringLiteral("、"));
}
} // namespace

// Exchange rows carry their report only as this text, and CopyReportsOut takes it apart with
// SplitReportKey, so both must agree on the backslash.
QString ReportKeyText(int nNo, const QString& sSubNo)
{
    return sSubNo.isEmpty() ? QString::number(nNo) : QString::number(nNo) + u'\\' + sSubNo;
}

// The two databases are kept as plain pointers and not owned, so they must outlive this object.
CBbExchange::CBbExchange(Database* pDb, Database* pParams, const QkBakIdentity& identity,
                         BakCreateTables createTables)
    : m_pDb(pDb), m_pParams(pParams), m_identity(identity), m_createTables(std::move(createTables))
{
}

// Defined here because the header only declares CTempDatabase, and deleting through unique_ptr
// needs the full type.
CBbExchange::~CBbExchange() = default;

std::unique_ptr<CTempDatabase> CBbExchange::CreateTempDatabase() const
{
    return CTempDatabase::Create(QStringLiteral("BbDataMDB.") + kExtension, m_createTables);
}

// The number comes from the entry itself but the name from its mother report, so a child table is
// listed under the report it belongs to. On false the row is left as it was.
bool CBbExchange::MakeExportRow(int nNo, const QString& sSubNo, BbExchangeRow& row) const
{
    CBbCatalogEntry entry, mother;
    if (!entry.Load(nNo, sSubNo, m_pDb) || !mother.Load(nNo, QString(), m_pDb))
        return false;
    row = {entry.srptNo, ReportKeyText(nNo, sSubNo), mother.sNa};
    return true;
}

// Runs inside the caller's transaction on pTemp. A row that fails is noted and the loop goes on
// with the next.
QStringList CBbExchange::CopyReportsOut(const QList<BbExchangeRow>& rows, Database* pTemp,
                                        const PasswordPrompt& askPassword, QStringList& locked)
{
    QStringList skipped;
    // The answers last for the whole export, so a report and its child tables in several rows
    // cause one question.
    QList<int> opened, refused;
    for (const BbExchangeRow& row : rows) {
        // A row without a source is passed over and not listed as left out.
        if (row.strSource.isEmpty())
            continue;
        int nNo = -1;
        QString sSubNo;
        SplitReportKey(row.strSource, &nNo, &sSubNo);
        if (!MayRead(nNo, askPassword, opened, refused)) {
            locked.append(row.strSource);
            continue;
        }
        CBbCatalogEntry entry, mother;
        CQkbbData data;
        bool bDone = entry.Load(nNo, sSubNo, m_pDb) && mother.Load(nNo, QString(), m_pDb);
        // A changed target number is also saved in the current file's catalogue, where
        // MakeExportRow finds it for the next export. This happens before the copy and does not
        // depend on its success.
        if (bDone && entry.srptNo != row.strTarget) {
            CBbCatalogEntry numbered = entry;
            numbered.srptNo = row.strTarget;
            numbered.Save(entry, m_pDb);
        }
        // A mother report is copied whole, with its layout. A child table is written by
        // WriteBbInfo6 alone, under its mother's name, so its layout does not travel with it.
        if (bDone && sSubNo.isEmpty()) {
            bDone = data.LoadFromDatabase(nNo, QString(), false, m_pDb);
            data.srptNo = row.strTarget;
            bDone = bDone && data.SaveToDatabase(nNo, QString(), false, pTemp);
        } else if (bDone) {
            bDone = data.LoadFromDatabase(nNo, sSubNo, true, m_pDb);
            data.sTableName = mother.sNa;
            data.srptNo = row.strTarget;
            if (bDone)
                data.WriteBbInfo6(nNo, sSubNo, true, pTemp);
        }
        if (!bDone)
            skipped.append(row.strSource);
    }
    return skipped;
}

bool CBbExchange::MayRead(int nNo, const PasswordPrompt& askPassword, QList<int>& opened,
                          QList<int>& refused) const
{
    // Being in either list means the question is settled, and the opened list then holds the
    // answer.
    if (opened.contains(nNo) || refused.contains(nNo))
        return opened.contains(nNo);
    // A report whose header cannot be read is let through here; the loading in CopyReportsOut then
    // decides whether it is skipped. Without a prompt, a protected report is refused.
    CQkbbData header;
    // The write password opens the report too, so it lets it out as well.
    const bool bMay = !header.ReadBbInfo(nNo, m_pDb) || header.sReadPsd.isEmpty() ||
                      (askPassword && askPassword(header.sNa, {header.sReadPsd, header.sWritePsd}));
    (bMay ? opened : refused).append(nNo);
    return bMay;
}

// True means that the archive was written, even when some or all rows were left out of it.
bool CBbExchange::ExportReports(const QList<BbExchangeRow>& rows, const QString& strUnit,
                                const QString& strPath, const PasswordPrompt& askPassword)
{
    if (strPath.isEmpty()) {
        ShowMessage(QStringLiteral("未指定备份件！"), Msg::IconError);
        return false;
    }
    if (rows.isEmpty()) {
        ShowMessage(QStringLiteral("未选择源报表！"), Msg::IconError);
        return false;
    }
    bool bPacked = false;
    if (std::unique_ptr<CTempDatabase> pTemp = CreateTempDatabase()) {
        try {
            QStringList locked, skipped;
            {
                // One write for all cells, not one each.
                Transaction transaction(pTemp->db);
                skipped = CopyReportsOut(rows, &pTemp->db, askPassword, locked);
                CSysCsTabRow unit;
                // The unit name travels in the archive as entry 2 of the exchange group, where
                // OpenDataFile looks for it.
                unit.Set(CS_REPORT_EXCHANGE, 2, QStringLiteral("上报表单位名称"), strUnit);
                unit.Replace(unit, &pTemp->db);
                transaction.commit();
            }
            // Packing starts only after the commit, when the temporary database holds all the
            // rows.
            CQkMDBBak bak(&pTemp->db, m_identity);
            bPacked = bak.SaveArchive(strPath);
            if (bPacked)
                ShowMessage(QStringLiteral("已成功地将报表卸出到文件：\n\t%1！").arg(strPath) +
                                SkippedNote(QStringLiteral("导出"), skipped) +
                                SkippedNote(QStringLiteral("导出（读密码未通过）"), locked),
                            Msg::IconInformation);
        } catch (const DatabaseError& e) {
            ShowMessage(QStringLiteral("保存文档失败。\n") + strPath + u'\n' + e.message(), Msg::IconError);
        }
    }
    // The unit name is remembered for the next time even if the export failed.
    StoreUnit(strUnit);
    return bPacked;
}

bool CBbExchange::OpenDataFile(const QString& strPath, QList<BbExchangeRow>& rows, QString& strUnit)
{
    std::unique_ptr<CTempDatabase> pTemp = CreateTempDatabase();
    if (!pTemp)
        return false;
    // The signature is checked in a pass of its own, before the second pass unpacks anything into
    // tables.
    if (!CQkMDBBak(&pTemp->db, m_identity).LoadArchive(strPath, BAK_MODE_SIGNATURE)) {
        ShowMessage(QStringLiteral("打开文档失败。"));
        return false;
    }
    CQkMDBBak bak(&pTemp->db, m_identity, m_createTables);
    if (!bak.LoadArchive(strPath, BAK_MODE_IMPORT))
        return false;
    CBbCatalogArray entries;
    QString strStoredUnit;
    try {
        if (!OpenDatabase(&pTemp->db, pTemp->strPath))
            return false;
        // An archive of an older installation reads like a current file.
        CBbDataType().CreateTables(&pTemp->db);
        CBbCatalogEntry::LoadList(QString(), {}, entries, &pTemp->db);
        strStoredUnit = CSysCsTabRow(&pTemp->db).GetValue(CS_REPORT_EXCHANGE, 2);
    } catch (const DatabaseError&) {
        ShowMessage(QStringLiteral("打开文档失败。"));
        return false;
    }
    // The caller's lists change only from here on, after everything that can fail. A file that
    // stores no unit name leaves strUnit as the caller had it.
    rows.clear();
    for (const CBbCatalogEntry& entry : entries)
        rows.append({entry.srptNo, ReportKeyText(entry.nNo, entry.sSubNo), entry.sNa});
    if (!strStoredUnit.isEmpty())
        strUnit = strStoredUnit;
    // The move removes the temporary database opened before, so m_pImportDb is set anew at once
    // and does not point into the old one.
    m_pImport = std::move(pTemp);
    m_pImportDb = &m_pImport->db;
    return true;
}

void CBbExchange::CloseDataFile()
{
    // The pointer goes first, since it points into the object that reset() destroys. With no file
    // open the call does nothing.
    m_pImportDb = nullptr;
    m_pImport.reset();
}

CBbCatalogArray CBbExchange::CurrentCatalogue() const
{
    CBbCatalogArray entries;
    CBbCatalogEntry::LoadList(QString(), {}, entries, m_pDb);
    return entries;
}

// The catalogue is read afresh on each call. ImportReports builds its own plan, so a plan shown
// earlier may differ if reports were added or removed since.
CBbImportPlan CBbExchange::BuildImportPlan(const QList<BbExchangeRow>& rows, const QString& strUnit) const
{
    CBbImportPlan plan;
    plan.Build(rows, strUnit, CurrentCatalogue());
    return plan;
}

// Goes by report number, so a report with several child tables among the targets is asked about
// once. With no prompt given, protected reports count as refused.
QList<int> CBbExchange::RefusedReports(const CBbImportPlan& plan, const PasswordPrompt& askPassword) const
{
    QList<int> asked, refused;
    for (const CBbCatalogEntry& target : plan.targets) {
        if (asked.contains(target.nNo))
            continue;
        asked.append(target.nNo);
        CQkbbData current;
        // A target that does not exist yet, or has no write password, needs no question.
        if (!current.ReadBbInfo(target.nNo, m_pDb) || current.sWritePsd.isEmpty())
            continue;
        if (!askPassword || !askPassword(current.sNa, {current.sWritePsd}))
            refused.append(target.nNo);
    }
    return refused;
}

// Must run inside the caller's transaction. A mother target replaces the whole report; a child
// target replaces only the cells of that child table.
bool CBbExchange::ImportPair(const CBbCatalogEntry& source, const CBbCatalogEntry& target)
{
    CQkbbData data;
    if (target.sSubNo.isEmpty()) {
        if (!data.LoadFromDatabase(source.nNo, QString(), false, m_pImportDb))
            return false;
        // The report takes the name the plan gives it, and the sender's srptNo is dropped.
        data.sNa = target.sNa;
        data.srptNo.clear();
        if (!data.SaveToDatabase(target.nNo, QString(), false, m_pDb))
            return false;
        // The rows and columns may be others now: a window on a child table
        // must not save its cells into them.
        ReportSaveCount::RaiseAll(m_pDb, target.nNo);
        return true;
    }
    // The layout comes from the target's mother report in the current file, as the child's cells
    // are written by that layout. This is why ImportReports writes mothers first.
    if (!data.LoadFromDatabase(target.nNo, QString(), true, m_pDb))
        return false;
    // A source number of 0 or less stands for a target with no source table: it is written with
    // one empty text for each cell.
    if (source.nNo > 0)
        data.ReadBbInfo6(source.nNo, source.sSubNo, true, m_pImportDb);
    else
        data.arrCellText = QList<QByteArray>(data.CellCount());
    data.sTableName = target.sNa;
    data.srptNo.clear();
    data.WriteBbInfo6(target.nNo, target.sSubNo, true, m_pDb);
    return true;
}

// True means that the transaction was committed, though some pairs may have been left out and
// named in the message. False leaves the current file unchanged.
bool CBbExchange::ImportReports(const QList<BbExchangeRow>& rows, const QString& strUnit,
                                const PasswordPrompt& askPassword)
{
    if (!IsDataFileOpen()) {
        ShowMessage(QStringLiteral("未打开指定备份件！"), Msg::IconError);
        return false;
    }
    const CBbImportPlan plan = BuildImportPlan(rows, strUnit);
    if (plan.targets.isEmpty()) {
        ShowMessage(QStringLiteral("没有可载入的报表！"), Msg::IconError);
        return false;
    }
    QStringList skipped;
    // skippedRows holds indexes into rows, so the plan must be built from this same list.
    for (const int nRow : plan.skippedRows)
        skipped.append(rows[nRow].strSource + QStringLiteral("→") + rows[nRow].strTarget);
    // All passwords are asked before the transaction starts, so no write lock waits on the user.
    const QList<int> refused = RefusedReports(plan, askPassword);
    try {
        Transaction transaction(*m_pDb);
        // Mother reports first: their child tables are written into them.
        for (const bool bChildren : {false, true}) {
            for (int i = 0; i < plan.targets.size(); ++i) {
                const CBbCatalogEntry& source = plan.sources[i];
                const CBbCatalogEntry& target = plan.targets[i];
                // The first pass, with bChildren false, skips targets that have a child path; the
                // second skips those without one.
                if (target.sSubNo.isEmpty() == bChildren)
                    continue;
                // A refusal goes by report number, so it also keeps out the child tables of that
                // report.
                if (refused.contains(target.nNo) || !ImportPair(source, target))
                    skipped.append(ReportKeyText(source.nNo, source.sSubNo) + QStringLiteral("→") +
                                   ReportKeyText(target.nNo, target.sSubNo));
            }
        }
        transaction.commit();
    } catch (const DatabaseError& e) {
        ShowMessage(QStringLiteral("数据载入失败，当前数据文件没有改变。\n") + e.message(), Msg::IconError);
        return false;
    }
    ShowMessage(QStringLiteral("数据载入完毕！") + SkippedNote(QStringLiteral("载入"), skipped),
                Msg::IconInformation);
    return true;
}

// Without a parameters file the answer is empty, as if nothing had been stored.
QString CBbExchange::StoredPath(int nMode) const
{
    return m_pParams ? CSysCsTabRow(m_pParams).GetValue(CS_REPORT_EXCHANGE, nMode) : QString();
}

// nMode must not be 2: that entry of the same group holds the unit name.
void CBbExchange::StorePath(int nMode, const QString& strPath)
{
    if (!m_pParams)
        return;
    CSysCsTabRow row;
    row.Set(CS_REPORT_EXCHANGE, nMode, QStringLiteral("报表数据文件"), strPath);
    row.Replace(row, m_pParams);
}

QString CBbExchange::StoredUnit() const
{
    // The unit name is entry 2 of the group that holds the paths, so the same lookup serves.
    return StoredPath(2);
}

void CBbExchange::StoreUnit(const QString& strUnit)
{
    if (!m_pParams)
        return;
    CSysCsTabRow row;
    row.Set(CS_REPORT_EXCHANGE, 2, QStringLiteral("上报表单位名称"), strUnit);
    row.Replace(row, m_pParams);
}

QString CBbExchange::DefaultPath(const QString& strUnit)
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        .filePath(FileNameOfTitle(strUnit) + QStringLiteral("报表数据.") + kExtension);
}
