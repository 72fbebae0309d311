#pragma once

#include <QString>

class CQkEnvironment;
struct QkBakIdentity;

// The routine backup at login: the open year data file packed into a table
// archive in the backup folder when the chosen interval has passed. Settings
// live under the program's settings key (BakMode, BakTime, BakPath); the
// date of the last routine backup in the year file (SysCsTab 0/1).
class CRoutineBackup
{
public:
    explicit CRoutineBackup(const QString& strProgramKey) : m_strKey(strProgramKey) {}

    // Mode (0 manual, else automatic), interval (0 daily, 1 weekly, 2 monthly)
    // and folder; missing values give 1, 1 and the default folder.
    void ReadSettings(int* pMode, int* pTime, QString* pPath) const;
    // Keeps only the values that differ from their defaults.
    void WriteSettings(int nMode, int nTime, const QString& strPath) const;
    static QString DefaultFolder();

    // Backs the environment's open file up when due; true when a backup was
    // made or the first date recorded. strToday is "yyyyMMdd" (today's local
    // date unless a test gives another).
    bool BackupData(CQkEnvironment& env, const QkBakIdentity& identity, const QString& strExt,
                    const QString& strToday = {}) const;

private:
    QString m_strKey;
};
