#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

class Database;
struct CFileVersion;
struct QkBakIdentity;

// The rules of the backup and restore dialog: names, the remembered medium
// folder and the archives a folder offers for a restore.
namespace BackupRestore {

// The name proposed for a backup on a medium: unit, today's date, the year of
// the file and its extension, e.g. "××单位20050305_2005_gzd.bak".
QString ProposedTargetName(const QString& strUnit, const QDate& today, int nYear, const QString& strExt);

// The medium folder remembered in the parameters file (SysCsTab 9006/1),
// ending with "/"; the user's home folder when none is kept.
QString ReadMediumFolder(Database* pParamDb);
void WriteMediumFolder(Database* pParamDb, const QString& strFolder);

// The passwords a backup of the year data file is sealed and opened with:
// the installation's database passwords, in the order its files are opened.
QStringList ArchivePasswords();

// Every archive under strFolder and its subfolders that this product can
// restore into the open year (pDb, open): files "*<ext>.bak" (any case) whose signature
// and header load for identity.
QStringList FindArchives(Database* pDb, const QString& strFolder, const QString& strExt,
                         const QkBakIdentity& identity);

// The hint text describing a loadable archive's header, as the dialog shows it.
QString ArchiveDescription(Database* pDb, const QString& strPath, const QkBakIdentity& identity,
                           bool* pbValid);

// Copies the written archive to strTarget in strMedium, asking before an
// existing file is replaced, which stays until the copy is whole; shows the
// failures and logs the outcome. A target among filesInUse (the program's
// open databases) is refused.
bool CopyToMedium(const QString& strArchive, const QString& strMedium, const QString& strTarget,
                  const QStringList& filesInUse = {});

// Failed: the file is as it was. FileLost: the file could not be opened
// again afterwards; the program must log in anew.
enum class RestoreResult
{
    Restored,
    Declined,
    Failed,
    FileLost,
};

// Why the login would refuse a restored year data file: no unit row, a year
// other than nYear, no operator, or data of a program newer than program.
// Empty when it takes the file.
QString RestoredFileRefusal(Database* pDb, int nYear, const CFileVersion& program);

// Restores the archive strPath over the year data file open in pDb, which
// the restore replaces in one rename only when the whole archive went in and
// the login of program takes the new file; a failure leaves the file alone.
// Refused while another connection has the file open. A safety copy of the file is kept meanwhile under a
// name of its own (never the archive itself) and removed afterwards. Shows the outcome and logs it; pDb is
// open again afterwards (on the restored file after success).
RestoreResult Restore(Database* pDb, const QString& strPath, const QkBakIdentity& identity,
                      const std::function<void(Database*)>& createTables, const CFileVersion& program);

} // namespace BackupRestore
