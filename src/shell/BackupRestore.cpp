/*
 * Copies finished archives to a backup medium, finds and describes them, and restores one over the
 * current year file. Restore closes the database, takes exclusive use of the file and opens it
 * again before restoreHeld does the work. There the archive layer builds the new data and has
 * RestoredFileRefusal judge it before the file is replaced. Messages to the operator are shown
 * here, and the caller gets only the outcome. After FileLost pDb has no open file; after the other
 * results it is open on the same path.
 */
#include "shell/BackupRestore.h"

#include "common/DbAccess.h"
#include "common/DbPasswords.h"
#include "common/QkLogTask.h"
#include "common/QkMDBBak.h"
#include "common/QkNumber.h"
#include "platform/FileNameOfTitle.h"
#include "common/SysCsTabRow.h"
#include "platform/FileReplace.h"
#include "platform/FileUse.h"
#include "platform/Message.h"
#include "shell/FileCompaction.h"
#include "shell/FileVersion.h"
#include "shell/Leftovers.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace BackupRestore {

// For 7 March 2024, year 2023 and extension abc, 10000 + 307 gives "10307_2023_abc.bak". The added
// 10000 keeps the month's leading zero, and mid(1) drops the 1 again, so the name ends in
// "20240307_2023_abc.bak". FindArchives relies on the extension standing last in the base name.
QString ProposedTargetName(const QString& strUnit, const QDate& today, int nYear, const QString& strExt)
{
    const QString tail =
        QStringLiteral("%1_%2_%3.bak").arg(10000 + today.month() * 100 + today.day()).arg(nYear).arg(strExt);
    return FileNameOfTitle(strUnit) + QString::number(today.year()) + tail.mid(1);
}

// The result ends in a slash, so a file name can be appended directly. The home folder stands in
// while no place has been stored.
QString ReadMediumFolder(Database* pParamDb)
{
    CSysCsTabRow row(pParamDb);
    QString folder = row.GetValue(CS_BACKUP_PLACE, 1);
    if (folder.isEmpty())
        folder = QDir::homePath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// Stores under the key and number that ReadMediumFolder reads; change them together.
void WriteMediumFolder(Database* pParamDb, const QString& strFolder)
{
    CSysCsTabRow row(pParamDb), medium;
    medium.Set(CS_BACKUP_PLACE, 1, QString(), strFolder);
    row.Replace(medium);
}

namespace {
// The signature is tried first, and a file that fails it is not asked for its header.
bool loads(const QString& path, CQkMDBBak& bak)
{
    return bak.LoadArchive(path, BAK_MODE_SIGNATURE) && bak.LoadArchive(path, BAK_MODE_HEADER);
}
} // namespace

QStringList ArchivePasswords()
{
    QStringList passwords;
    GetDatabasePasswords(passwords);
    return passwords;
}

QStringList FindArchives(Database* pDb, const QString& strFolder, const QString& strExt,
                         const QkBakIdentity& identity)
{
    QStringList found;
    QDirIterator it(strFolder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        // Judges by name before anything is opened: the base name must end in the year file's
        // extension, in either case. The comparison takes the last three characters, so it can
        // match only an extension of three.
        if (info.suffix().compare(QLatin1String("bak"), Qt::CaseInsensitive) != 0 ||
            info.completeBaseName().right(3).compare(strExt, Qt::CaseInsensitive) != 0)
            continue;
        // A new object for each file, so that nothing read from one archive carries over to the
        // next.
        CQkMDBBak bak(pDb, identity);
        bak.SetQuiet(true); // the damaged are passed over, not announced one by one
        if (loads(info.absoluteFilePath(), bak))
            found.append(info.absoluteFilePath());
    }
    // The directory iterator promises no order.
    found.sort();
    return found;
}

// pbValid must point to a bool. For an archive that does not load it is set to false and the text
// is empty.
QString ArchiveDescription(Database* pDb, const QString& strPath, const QkBakIdentity& identity,
                           bool* pbValid)
{
    CQkMDBBak bak(pDb, identity);
    *pbValid = loads(strPath, bak);
    if (!*pbValid)
        return {};
    // Whole kilobytes, rounded down: 2047 bytes are shown as 1.
    const QString kilobytes = FormatNumber(double(QFileInfo(strPath).size() / 1024), 0, 0, 0, false);
    const QString indent(4, QLatin1Char(' '));
    return indent + QStringLiteral("这是一个可用备份件：\r\n") + indent +
           QStringLiteral("备份件长度为：%1千字节。\r\n").arg(kilobytes) + indent +
           QStringLiteral("原始数据文件名：%1\r\n").arg(bak.m_strSourcePath) + indent +
           QStringLiteral("数据文件的主体：%1\r\n").arg(bak.m_strUnit) + indent +
           QStringLiteral("原备份人：%1\r\n").arg(bak.m_strOperator) + indent +
           QStringLiteral("备份时间：%1\r\n").arg(bak.m_strTime) + indent +
           QStringLiteral("请按“恢复数据”按扭即可将所选备份件中的数据") +
           QStringLiteral("替换您当前年度文件中的数据！");
}

// False covers a refusal, the operator's no and a failed copy alike. The log is written only once
// a copy has been attempted.
bool CopyToMedium(const QString& strArchive, const QString& strMedium, const QString& strTarget,
                  const QStringList& filesInUse)
{
    if (!QFileInfo(strMedium).isDir()) {
        ShowMessage(QStringLiteral("“%1”不存在！").arg(strMedium), Msg::IconWarning);
        return false;
    }
    // The program would go on writing to the replaced file's ghost, and
    // every change after the backup would be lost.
    const bool bOurs = std::any_of(filesInUse.begin(), filesInUse.end(), [&](const QString& file) {
        // Comparing QFileInfo objects matches the files themselves, so another spelling of the
        // same path is caught as well. Empty entries are skipped.
        return !file.isEmpty() && QFileInfo(strTarget) == QFileInfo(file);
    });
    if (bOurs || IsFileInUse(strTarget)) {
        ShowMessage(QStringLiteral("“%1”正在使用，不能用备份件覆盖它！").arg(strTarget), Msg::IconError);
        return false;
    }
    if (QFileInfo::exists(strTarget) && ShowMessage(QStringLiteral("“%1”已存在，覆盖它吗？").arg(strTarget),
                                                    Msg::YesNo | Msg::IconQuestion) != Msg::IdYes)
        return false;
    // The earlier backup stays until the new one is whole on the medium.
    if (!CopyFileOver(strArchive, strTarget)) {
        CQkLogTask(22, QStringLiteral("数据备份失败。"));
        ShowMessage(QStringLiteral("从“%1”到“%2”拷贝文件失败！").arg(strArchive, strTarget),
                    Msg::IconWarning);
        return false;
    }
    CQkLogTask(22, QStringLiteral("成功地进行了数据备份。"));
    return true;
}

// An empty string means the data may be restored; otherwise it is the reason to show. The version
// is tested first, so data from a newer program is refused as such before its tables are queried.
QString RestoredFileRefusal(Database* pDb, int nYear, const CFileVersion& program)
{
    try {
        const CFileVersion version = ReadFileVersion(pDb);
        if (version.CompareWith(program.m_nMajor, program.m_nMinor) == CFileVersion::Newer)
            return QStringLiteral("备份件中的数据是高版本软件“%1”创建的，本软件不能打开，不能恢复！")
                .arg(version.m_strCreator);
        // An empty table gets its own message here, before the year is read from it.
        if (QueryScalarInt(pDb, QStringLiteral("SELECT count(*) FROM SYSTAB")) == 0)
            return QStringLiteral("备份件中没有单位信息，不能恢复！");
        // Data of 2022 is refused when the current file is for 2023, since it would replace
        // another year's books.
        if (const int nFileYear = QueryScalarInt(pDb, QStringLiteral("SELECT PY FROM SYSTAB"));
            nFileYear != nYear)
            return QStringLiteral("备份件中的数据是%1年度的，不是%2年度的，不能恢复！")
                .arg(nFileYear)
                .arg(nYear);
        if (QueryScalarInt(pDb, QStringLiteral("SELECT count(*) FROM OPR")) == 0)
            return QStringLiteral("备份件中没有操作员，不能恢复！");
    } catch (const DatabaseError&) {
        // A missing table or column raises DatabaseError and so ends up here as incomplete data.
        return QStringLiteral("备份件中的数据不完整，不能恢复！");
    }
    return {};
}

namespace {
QString safetyCopyFailedMessage(const QString& file, const QString& safety)
{
    return QStringLiteral("复制当前数据文件：\n%1\n\t成\n%2\n时出错，请退出查看该文件！").arg(file, safety);
}

// The name is the file's own path with an ending, which puts the copy in the same folder, for
// instance "….20240307101500-0.safe". The number rises until a name is free, and the archive's own
// name is never returned.
QString uniqueSafetyCopy(const QString& file, const QString& archive)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    for (int n = 0;; ++n) {
        const QString name = QStringLiteral("%1.%2-%3.safe").arg(file, stamp, QString::number(n));
        if (!QFileInfo::exists(name) && QFileInfo(name) != QFileInfo(archive))
            return name;
    }
}

// The restore proper, under the exclusive use of the file. The archive layer
// replaces the file in one rename only when the whole archive went in, so a
// failure leaves the file as it was and the safety copy is merely removed.
RestoreResult restoreHeld(Database* pDb, const QString& file, const QString& strPath,
                          const QkBakIdentity& identity, const std::function<void(Database*)>& createTables,
                          const CFileVersion& program)
{
    // The archive chosen may itself be one of the leftovers; deleting it would destroy the source
    // of the restore.
    for (const QString& leftover : LeftoverFiles(file))
        if (QFileInfo(leftover) != QFileInfo(strPath))
            QFile::remove(leftover);
    const QString safety = uniqueSafetyCopy(file, strPath);
    // Without a safety copy the restore does not begin; pDb is still open from Restore.
    if (!QFile::copy(file, safety)) {
        ShowMessage(safetyCopyFailedMessage(file, safety), Msg::IconError);
        return RestoreResult::Failed;
    }
    CQkMDBBak bak(pDb, identity, createTables);
    bak.SetPasswords(ArchivePasswords());
    // Passwords and check have to be set before the restoring load. The lambda holds references,
    // which is sound because the load ends within this function.
    bak.SetRestoredCheck([&](Database* pNew) { return RestoredFileRefusal(pNew, identity.nYear, program); });
    const bool restored = bak.LoadArchive(strPath, BAK_MODE_RESTORE);
    QFile::remove(safety);
    // Reopened after success and failure alike: after a success the path names a new file, which a
    // connection opened earlier would not see.
    if (!OpenDatabase(pDb, file)) {
        ShowMessage(QStringLiteral("打开当前数据文件“%1”失败！").arg(file), Msg::IconError);
        return RestoreResult::FileLost;
    }
    if (restored) {
        // Tables whose rows the operator let go are named, not passed over.
        if (bak.m_notRestored.isEmpty())
            ShowMessage(QStringLiteral("数据恢复成功！\n  请退出重新注册。"), Msg::IconInformation);
        else
            ShowMessage(QStringLiteral("数据恢复成功！\n  请退出重新注册。") +
                            QStringLiteral("\n  下列表的数据未能全部恢复：") +
                            bak.m_notRestored.join(QStringLiteral("、")),
                        Msg::IconWarning);
        CQkLogTask(23, QStringLiteral("成功地进行了数据恢复"));
        return RestoreResult::Restored;
    }
    // Declined before anything was built; any later failure is logged.
    if (bak.m_bDeclined)
        return RestoreResult::Declined;
    CQkLogTask(23, QStringLiteral("数据恢复失败。"));
    ShowMessage(QStringLiteral("数据恢复失败！\n  当前数据文件没有改变。"), Msg::IconError);
    return RestoreResult::Failed;
}
} // namespace

RestoreResult Restore(Database* pDb, const QString& strPath, const QkBakIdentity& identity,
                      const std::function<void(Database*)>& createTables, const CFileVersion& program)
{
    // Kept before the close, as every later step works from this path.
    const QString file = pDb->path();
    pDb->close();
    // Lives until the function returns, so the exclusive use covers the whole of restoreHeld.
    ExclusiveFileUse use(file);
    // Opened again under the exclusive use: the archive layer reads it.
    if (!OpenDatabase(pDb, file)) {
        ShowMessage(QStringLiteral("打开当前数据文件“%1”失败！").arg(file), Msg::IconError);
        return RestoreResult::FileLost;
    }
    // Asked only after the reopening, so that a refusal leaves the caller with an open database.
    if (!use.isHeld()) {
        // Without a lock file (a folder nothing can be written in) no safety
        // copy can be made either; nobody else need have the file.
        ShowMessage(use.isInUse() ? FileInUseMessage(file)
                                  : safetyCopyFailedMessage(file, uniqueSafetyCopy(file, strPath)),
                    Msg::IconError);
        return RestoreResult::Failed;
    }
    return restoreHeld(pDb, file, strPath, identity, createTables, program);
}

} // namespace BackupRestore
