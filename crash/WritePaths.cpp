/*
 * Drives the program's file-level writes, such as backup, restore, compaction and year-end work,
 * from a known old state to a known new one. In most paths the state is the value V that the Bulk
 * rows share: the set-up leaves one value, the run should bring the other, and the check accepts
 * either after a kill but only the new one after a completed run. Archives are judged by restoring
 * them into a copy of the year file. Some steps go through the application's single year file and
 * others through connections of their own, so helpers close the former before the file is used
 * again. The table at the end joins these paths with the payroll and report ones.
 */
#include "crash/WritePaths.h"

#include "common/QkMDBBak.h"
#include "crash/HarnessApp.h"
#include "platform/MessageRecorder.h"
#include "platform/Statement.h"
#include "shell/BackupRestore.h"
#include "shell/FileCompaction.h"
#include "shell/FileVersion.h"
#include "shell/Leftovers.h"
#include "shell/NewYearFile.h"
#include "shell/OperatorAdmin.h"
#include "module/OperatorPassword.h"
#include "shell/SqlMaintenance.h"
#include "shell/YearEndTransfer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
using namespace Harness;

// One UPDATE without a condition moves all rows together, through a connection that is gone on
// return, so an archive or a run can follow at once.
void setBulk(const QString& path, int v)
{
    Database db;
    OpenStrict(db, path);
    db.execute(QStringLiteral("UPDATE Bulk SET V=?"), {v});
}

// "" when the file is in state v (or either when v is -1).
QString expectState(const QString& path, int v)
{
    // Rows that disagree give a state below 0 and fail whatever v is. With v = 1 a file in state 0
    // is reported as "in state 0, not 1"; with v = -1 both 0 and 1 pass.
    QString why;
    const int state = BulkState(path, &why);
    if (state < 0)
        return why;
    return v >= 0 && state != v ? path + QStringLiteral(": in state %1, not %2").arg(state).arg(v)
                                : QString();
}

QString noLeftovers(const QString& path)
{
    const QStringList left = LeftoverFiles(path);
    return left.isEmpty() ? QString() : QStringLiteral("leftovers: ") + left.join(QLatin1Char(' '));
}

// Opens the application's own year file as operator 101, not a separate connection. saveArchive()
// and archiveState() close it again so that the next step finds the file free.
bool openYear(HarnessApp& app, const QString& path)
{
    return app.YearFile().Open(path, QStringLiteral("101"), false, QStringLiteral("gzd"));
}

// Sets no passwords, unlike runSealed(). The archive holds the state the year file has at this
// moment, so set-ups call this before or after setBulk() depending on which state they want
// archived.
void saveArchive(HarnessApp& app, const QString& year, const QString& archive)
{
    openYear(app, year);
    CQkMDBBak(app.YearFile().GetDatabase(), app.BakIdentity()).SaveArchive(archive);
    app.YearFile().Close();
}

// The state an archive restores to, restored into a copy of the year file.
QString archiveState(HarnessApp& app, const QString& folder, const QString& archive, int v)
{
    // The restore goes into a copy in a folder of its own, under the same file name, so the year
    // file being checked is not altered by the test.
    const QString probe = folder + QStringLiteral("/probe/2024.gzd");
    QDir(folder).mkpath(QStringLiteral("probe"));
    // QFile::copy() does not overwrite, and the early returns below leave the probe folder in
    // place, so an older copy has to go first.
    QFile::remove(probe);
    QFile::copy(YearFile(folder, 2024), probe);
    MessageRecorder rec;
    if (!openYear(app, probe))
        return QStringLiteral("probe copy does not open");
    CQkMDBBak bak(app.YearFile().GetDatabase(), app.BakIdentity(),
                  [&app](Database* pDb) { app.CreateSystemTables(pDb); });
    // Set for plain and sealed archives alike, because the backup and sealed paths share this
    // check.
    bak.SetPasswords(BackupRestore::ArchivePasswords());
    const bool restored = bak.LoadArchive(archive, BAK_MODE_RESTORE);
    // Closed before the result is looked at, so that a failed restore does not leave the probe
    // open in the application, and before expectState() reads the file.
    app.YearFile().Close();
    if (!restored)
        return archive + QStringLiteral(": does not restore");
    const QString result = expectState(probe, v);
    QDir(folder + QStringLiteral("/probe")).removeRecursively();
    return result;
}

// --- backup: the archive of the year file on the local disk ---
void setUpBackup(HarnessApp& app, const QString& folder)
{
    // The archive is taken while V is 0 and the year file moves on to 1 afterwards. a.bak is thus
    // the old state, which the run replaces with an archive of state 1.
    MakeYear(app, YearFile(folder, 2024), 2024, 0);
    saveArchive(app, YearFile(folder, 2024), folder + QStringLiteral("/a.bak"));
    setBulk(YearFile(folder, 2024), 1);
}

bool runBackup(HarnessApp& app, const QString& folder)
{
    if (!openYear(app, YearFile(folder, 2024)))
        return false;
    return CQkMDBBak(app.YearFile().GetDatabase(), app.BakIdentity())
        .SaveArchive(folder + QStringLiteral("/a.bak"));
}

QString checkBackup(HarnessApp& app, const QString& folder, bool completed)
{
    // A backup only reads the year file, so that must be in state 1 even after a kill. The archive
    // may then still be the earlier one, state 0, but has to restore as a whole.
    return FirstError({expectState(YearFile(folder, 2024), 1),
                       archiveState(app, folder, folder + QStringLiteral("/a.bak"), completed ? 1 : -1)});
}

// --- sealed backup: the archive the backup dialog writes, sealed with the
// installation's passwords, from the file logged into ---
bool runSealed(HarnessApp& app, const QString& folder)
{
    // No file is opened here, because the path logs in beforehand. The passwords must be set
    // before SaveArchive() for the archive to be sealed.
    CQkMDBBak bak(app.YearFile().GetDatabase(), app.BakIdentity());
    bak.SetPasswords(BackupRestore::ArchivePasswords());
    return bak.SaveArchive(folder + QStringLiteral("/a.bak"));
}

QString checkSealed(HarnessApp& app, const QString& folder, bool completed)
{
    return FirstError({YearAndLogOpen(folder), checkBackup(app, folder, completed)});
}

// --- copy to medium: the archive over an earlier one on the medium ---
void setUpMedium(HarnessApp& app, const QString& folder)
{
    // The folder has to exist before the first archive is written into it. b.bak on the medium is
    // saved at V = 0 and a.bak at V = 1, so the state restored from b.bak tells whether the copy
    // replaced it.
    QDir(folder).mkpath(QStringLiteral("medium"));
    MakeYear(app, YearFile(folder, 2024), 2024, 0);
    saveArchive(app, YearFile(folder, 2024), folder + QStringLiteral("/medium/b.bak"));
    setBulk(YearFile(folder, 2024), 1);
    saveArchive(app, YearFile(folder, 2024), folder + QStringLiteral("/a.bak"));
}

bool runMedium(HarnessApp&, const QString& folder)
{
    MessageRecorder rec;
    rec.answer({Msg::IdYes});
    return BackupRestore::CopyToMedium(folder + QStringLiteral("/a.bak"), folder + QStringLiteral("/medium"),
                                       folder + QStringLiteral("/medium/b.bak"));
}

QString checkMedium(HarnessApp& app, const QString& folder, bool completed)
{
    const QString target = folder + QStringLiteral("/medium/b.bak");
    // A part file is an error only after a completed copy. After a kill it may remain, as long as
    // b.bak itself still restores to state 0 or 1.
    if (completed && QFile::exists(target + QStringLiteral(".part")))
        return QStringLiteral("part file left on the medium");
    return archiveState(app, folder, target, completed ? 1 : -1);
}

// --- restore: an archive of the new state over the file in the old ---
void setUpRestore(HarnessApp& app, const QString& folder)
{
    // The other way round from the backup: the file is made in state 1, archived, and then set
    // back to 0, so restoring the archive brings back 1.
    MakeYear(app, YearFile(folder, 2024), 2024, 1);
    saveArchive(app, YearFile(folder, 2024), folder + QStringLiteral("/r.bak"));
    setBulk(YearFile(folder, 2024), 0);
}

bool runRestore(HarnessApp& app, const QString& folder)
{
    MessageRecorder rec;
    if (!openYear(app, YearFile(folder, 2024)))
        return false;
    // Only Restored counts as success; any other result fails the run.
    return BackupRestore::Restore(
               app.YearFile().GetDatabase(), folder + QStringLiteral("/r.bak"), app.BakIdentity(),
               [&app](Database* pDb) { app.CreateSystemTables(pDb); },
               {.m_nMajor = app.GetDbMajorVersion(), .m_nMinor = app.GetDbMinorVersion()}) ==
           BackupRestore::RestoreResult::Restored;
}

QString checkRestore(HarnessApp&, const QString& folder, bool completed)
{
    const QString year = YearFile(folder, 2024);
    // Leftover files are held against a completed restore only; after a kill the year file alone
    // is judged.
    return FirstError({expectState(year, completed ? 1 : -1), completed ? noLeftovers(year) : QString()});
}

// --- compaction: the same rows in a shorter file ---
void setUpCompaction(HarnessApp& app, const QString& folder)
{
    MakeYear(app, YearFile(folder, 2024), 2024, 0);
}

bool runCompaction(HarnessApp& app, const QString& folder)
{
    Database db;
    if (!OpenDatabase(&db, YearFile(folder, 2024)))
        return false;
    // The callback lets the compaction create the system tables through the application.
    return CompactDatabaseFile(&db, [&app](Database* pDb) { app.CreateSystemTables(pDb); }).m_bOk;
}

QString checkCompaction(HarnessApp&, const QString& folder, bool completed)
{
    const QString year = YearFile(folder, 2024);
    // Compaction must not change data, so old and new state are both 0 and the check demands 0
    // even after a kill.
    return FirstError({expectState(year, 0), completed ? noLeftovers(year) : QString()});
}

// --- new year file: 2025 filled from 2024 ---
void setUpNewYear(HarnessApp& app, const QString& folder)
{
    MakeYear(app, YearFile(folder, 2024), 2024, 1);
}

bool runNewYear(HarnessApp& app, const QString& folder)
{
    // Made already: the dialog would list the year and not make it again.
    if (QFileInfo::exists(YearFile(folder, 2025)))
        return true;
    Database src;
    QString detail;
    // The source must open before the new file is begun; otherwise && stops here and 2025 is not
    // made.
    return OpenDatabase(&src, YearFile(folder, 2024)) &&
           BuildYearFile(app, YearFile(folder, 2025), 2025, &src, &detail) == NewYearResult::Created;
}

QString checkNewYear(HarnessApp& app, const QString& folder, bool completed)
{
    const QString year = YearFile(folder, 2025);
    // A missing 2025 is the old state and is fine after a kill, provided 2024 still holds its
    // rows. Once the file exists under its final name it must be complete, even after a kill:
    // rights, calendar and rows are all tested below.
    if (!QFileInfo::exists(year))
        return completed ? QStringLiteral("2025 was not made") : expectState(YearFile(folder, 2024), 1);
    if (!openYear(app, year) || !app.YearFile().LoadRights())
        return year + QStringLiteral(": no operators or rights");
    const int months = QueryScalarInt(app.YearFile().GetDatabase(),
                                      QStringLiteral("SELECT count(*) FROM SysCsTab WHERE CS=4"));
    // Closed before the count is judged, so both ways out leave the application without an open
    // year file, and expectState() can read it.
    app.YearFile().Close();
    if (months != 13)
        return year + QStringLiteral(": calendar of %1 months").arg(months);
    return FirstError({expectState(year, 1), completed ? noLeftovers(year) : QString()});
}

// --- parameters file: made at the first start ---
void setUpParams(HarnessApp&, const QString&) {}

bool runParams(HarnessApp& app, const QString& folder)
{
    MessageRecorder rec;
    // Opening is not enough: a message recorded on the way also fails the run.
    return app.OpenParamFileAt(folder + QStringLiteral("/vodi.PST")) && rec.texts().isEmpty();
}

QString checkParams(HarnessApp&, const QString& folder, bool completed)
{
    const QString path = folder + QStringLiteral("/vodi.PST");
    // There is no old data here, so after a kill no file at all is acceptable. A file that is
    // there must open and have its table, or the next start would find it unusable.
    if (!QFileInfo::exists(path))
        return completed ? QStringLiteral("no parameters file") : QString();
    Database db;
    if (!OpenStrict(db, path) || !TableExists(&db, QStringLiteral("SysCsTab")))
        return QStringLiteral("parameters file there but unusable");
    return completed && QFileInfo::exists(path + QStringLiteral(".new")) ? QStringLiteral("vodi.PST.new left")
                                                                         : QString();
}

// --- year-end transfer: 2023's rows into 2024 ---
void setUpTransfer(HarnessApp& app, const QString& folder)
{
    // Source and target start in different states, 2023 at 1 and 2024 at 0, so the target's state
    // shows whether the rows came over.
    MakeYear(app, YearFile(folder, 2023), 2023, 1);
    MakeYear(app, YearFile(folder, 2024), 2024, 0);
}

bool runTransfer(HarnessApp& app, const QString& folder)
{
    Database src, dst;
    // Both files must open before anything is moved. Transfer() reports success by an empty
    // result.
    return OpenDatabase(&src, YearFile(folder, 2023)) && OpenDatabase(&dst, YearFile(folder, 2024)) &&
           CYearEndTransfer::Transfer(app, {6000}, &src, &dst, 2023, 2024, {}).isEmpty();
}

QString checkTransfer(HarnessApp&, const QString& folder, bool completed)
{
    // The source must stay at 1 whatever happened. The target may be at 0 or 1 after a kill, but
    // not hold a mix of both years' rows.
    return FirstError(
        {expectState(YearFile(folder, 2023), 1), expectState(YearFile(folder, 2024), completed ? 1 : -1)});
}

// --- operator change: a new password for operator 102 ---
QString storedHash(const QString& year)
{
    // Also empty when the file does not open, so the caller cannot tell that from an empty hash
    // here.
    Database db;
    return OpenStrict(db, year)
               ? QueryScalarString(&db, QStringLiteral("SELECT PSDHASH FROM OPR WHERE OPNO='102'"))
               : QString();
}

void setUpOperator(HarnessApp& app, const QString& folder)
{
    MakeYear(app, YearFile(folder, 2024), 2024, 0);
    Database db;
    OpenStrict(db, YearFile(folder, 2024));
    // Gives operator 102 a known old password, which checkOperator() can look for after a kill.
    COperatorAdmin(app, &db).SetPassword(QStringLiteral("102"), QStringLiteral("old"), nullptr);
}

bool runOperator(HarnessApp& app, const QString& folder)
{
    Database db;
    return OpenStrict(db, YearFile(folder, 2024)) &&
           COperatorAdmin(app, &db).SetPassword(QStringLiteral("102"), QStringLiteral("new"), nullptr);
}

QString checkOperator(HarnessApp&, const QString& folder, bool completed)
{
    const QString year = YearFile(folder, 2024);
    const QString hash = storedHash(year);
    // The new password is accepted in both cases, the old one only after a kill. A hash that
    // matches neither is a failure, and so is the old one after a completed run.
    const bool isNew = CheckOperatorPassword(QString(), hash, QStringLiteral("new"));
    if (!isNew && (completed || !CheckOperatorPassword(QString(), hash, QStringLiteral("old"))))
        return year + QStringLiteral(": operator 102 has neither password");
    // Changing a password must leave the Bulk rows as they were made, at 0.
    return expectState(year, 0);
}

// --- SQL maintenance: a refused re-keying, then one committed update ---
void setUpSql(HarnessApp& app, const QString& folder)
{
    MakeYear(app, YearFile(folder, 2024), 2024, 0);
}

bool runSql(HarnessApp&, const QString& folder)
{
    Database db;
    if (!OpenStrict(db, YearFile(folder, 2024)))
        return false;
    // The first statement has to come back false. Were it accepted, the run would end as failed
    // without reaching the update, and the file would stay in state 0.
    const bool rekeyed = RunMaintenanceSql(&db, QStringLiteral("PRAGMA rekey='x'"), [] { return false; });
    return !rekeyed && RunMaintenanceSql(&db, QStringLiteral("UPDATE Bulk SET V=1"), [] { return true; });
}

QString checkSql(HarnessApp&, const QString& folder, bool completed)
{
    return expectState(YearFile(folder, 2024), completed ? 1 : -1);
}
} // namespace

const QList<WritePath>& WritePaths()
{
    // Built on the first call and constant from then on, so the pointers FindWritePath() gives out
    // stay valid while the program runs. Of the paths listed here only "sealed" logs in, because
    // its run uses the year file without opening it.
    static const QList<WritePath> paths =
        QList<WritePath>{
            {"backup", setUpBackup, runBackup, checkBackup},
            {"sealed", setUpBackup, runSealed, checkSealed, true},
            {"medium", setUpMedium, runMedium, checkMedium},
            {"restore", setUpRestore, runRestore, checkRestore},
            {"compaction", setUpCompaction, runCompaction, checkCompaction},
            {"newyear", setUpNewYear, runNewYear, checkNewYear},
            {"params", setUpParams, runParams, checkParams},
            {"transfer", setUpTransfer, runTransfer, checkTransfer},
            {"operator", setUpOperator, runOperator, checkOperator},
            {"sql", setUpSql, runSql, checkSql},
        } +
        PayrollWritePaths() + ReportWritePaths();
    return paths;
}

const WritePath* FindWritePath(const QString& strName)
{
    // The name must match exactly, case included. If two paths shared a name the earlier one would
    // win, and payroll and report paths come last; an unknown name gives nullptr, which the caller
    // has to test for.
    for (const WritePath& path : WritePaths())
        if (strName == QLatin1String(path.name))
            return &path;
    return nullptr;
}
