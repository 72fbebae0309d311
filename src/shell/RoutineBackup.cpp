#include "shell/RoutineBackup.h"

#include "common/QkDate.h"
#include "common/QkMDBBak.h"
#include "common/QkNumber.h"
#include "common/QkPath.h"
#include "common/QkRegistry.h"
#include "common/QkShell.h"
#include "common/QkString.h"
#include "common/SysCsTabRow.h"
#include "platform/FileNameOfTitle.h"
#include "platform/EngineError.h"
#include "platform/Message.h"
#include "platform/SettingsKey.h"
#include "shell/BackupRestore.h"
#include "module/QkEnvironment.h"

#include <QDate>
#include <QDateTime>
#include <QDir>

namespace {
QString stripTrailingSeparators(QString path)
{
    while (path.size() > 1 && (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'))))
        path.chop(1);
    return path;
}

void tellIfDamaged(Database* pDb)
{
    try {
        if (!pDb->checkIntegrity(true, 1).isEmpty())
            ShowMessage(DamagedFileMessage(pDb->path()), Msg::IconWarning);
    } catch (const DatabaseError&) {
        // Busy with another's write: the failure was told.
    }
}

// A last-backup date that reads as a day not after today; any other (a date
// typed wrong, or one a wrong clock left in the future, which would hold the
// backups back until that day) is replaced by today.
bool isKnownPastDate(const QString& strDate, const QString& strToday)
{
    return strDate.size() == 8 && QDate::fromString(strDate, QStringLiteral("yyyyMMdd")).isValid() &&
           strDate <= strToday;
}

bool isDue(int nTime, int nDays)
{
    switch (nTime) {
    case 0:
        return nDays >= 1;
    case 1:
        return nDays >= 7;
    case 2:
        return nDays >= 30;
    default:
        return true;
    }
}
} // namespace

QString CRoutineBackup::DefaultFolder()
{
    return GetDefaultDataFolder() + QStringLiteral("/备份");
}

void CRoutineBackup::ReadSettings(int* pMode, int* pTime, QString* pPath) const
{
    *pMode = 1;
    *pTime = 1;
    pPath->clear();
    CQkRegistry reg;
    QString value;
    if (reg.ReadString(SettingsRoot::CurrentUser, m_strKey, QStringLiteral("BakMode"), value))
        *pMode = StrToIntDef(value, 0);
    if (reg.ReadString(SettingsRoot::CurrentUser, m_strKey, QStringLiteral("BakTime"), value))
        *pTime = StrToIntDef(value, 0);
    if (reg.ReadString(SettingsRoot::CurrentUser, m_strKey, QStringLiteral("BakPath"), value))
        *pPath = TrimChars(value, kWhiteSpace);
    // A folder named without its root lies in the data folder, not in the
    // account set the program happens to be in.
    *pPath = pPath->isEmpty() ? DefaultFolder() : QDir(GetDefaultDataFolder()).absoluteFilePath(*pPath);
}

void CRoutineBackup::WriteSettings(int nMode, int nTime, const QString& strPath) const
{
    CQkRegistry reg;
    for (const char* name : {"BakMode", "BakTime", "BakPath"})
        reg.DeleteValue(SettingsRoot::CurrentUser, m_strKey, QLatin1String(name));
    if (nMode == 0)
        reg.WriteString(SettingsRoot::CurrentUser, m_strKey, QStringLiteral("BakMode"), QStringLiteral("0"));
    if (nTime != 1)
        reg.WriteString(SettingsRoot::CurrentUser, m_strKey, QStringLiteral("BakTime"),
                        QString::number(nTime));
    const QString path = stripTrailingSeparators(strPath);
    if (path.compare(DefaultFolder(), Qt::CaseInsensitive) != 0)
        reg.WriteString(SettingsRoot::CurrentUser, m_strKey, QStringLiteral("BakPath"), path);
}

bool CRoutineBackup::BackupData(CQkEnvironment& env, const QkBakIdentity& identity, const QString& strExt,
                                const QString& strToday) const
{
    int mode = 1, time = 1;
    QString folder;
    ReadSettings(&mode, &time, &folder);
    if (mode == 0)
        return false;
    Database* pDb = env.GetDatabase();
    const QString today =
        strToday.isEmpty() ? QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) : strToday;
    bool bMade = false;
    try {
        CSysCsTabRow row(pDb), last;
        row.Read(CS_GENERAL, 1, &last);
        if (isKnownPastDate(last.m_strCsVal, today)) {
            if (!isDue(time, GetDateDiff(last.m_strCsVal, today, false)))
                return false;
            folder = stripTrailingSeparators(folder);
            CQkPath().CreateFolder(folder);
            const QString archive =
                QStringLiteral("%1/%2%3_%4_%5.bak")
                    .arg(folder, FileNameOfTitle(env.GetUnitName()),
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")),
                         QString::number(env.GetYear()), strExt);
            CQkMDBBak bak(pDb, identity);
            bak.SetPasswords(BackupRestore::ArchivePasswords());
            // The archive reads every row, so a damaged page fails it and no
            // archive is left; the backups made before stay as they were.
            if (!bak.SaveArchive(archive)) {
                ShowMessage(QStringLiteral("按例执行备份失败！"), Msg::IconError);
                tellIfDamaged(pDb);
                return false;
            }
            ShowMessage(QStringLiteral("按例执行备份成功，备件：\n%1").arg(archive), Msg::IconInformation);
            bMade = true;
        }
    } catch (const DatabaseError&) {
        ShowMessage(QStringLiteral("按例执行备份失败！"), Msg::IconError);
        return false;
    }
    // The date alone may find the file busy with another program's write: the
    // backup stands all the same, and the next login simply backs up again.
    try {
        CSysCsTabRow stamp;
        stamp.Set(CS_GENERAL, 1, QStringLiteral("最近一次数据备份时间"), today);
        CSysCsTabRow(pDb).Replace(stamp);
        return true;
    } catch (const DatabaseError&) {
        return bMade;
    }
}
