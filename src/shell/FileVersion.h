#pragma once

#include <QString>

class Database;

// The data version a year data file is stamped with (SysCsTab 9133/1 and
// 9133/2): a format code, the major and minor numbers and the name of the
// program that last opened it. Without the row every number is -1.
struct CFileVersion
{
    int m_nFormat = -1;
    int m_nMajor = -1;
    int m_nMinor = -1;
    QString m_strCreator;

    enum Compare
    {
        Same,
        Older,
        Newer
    };
    // How the file stands against a program of the given version.
    Compare CompareWith(int nMajor, int nMinor) const;
    // Why a newer file is refused.
    QString NewerFileMessage() const
    {
        return QStringLiteral("这是高版本软件“%1”创建的数据文件,不能打开！").arg(m_strCreator);
    }
};

// Reads the stamp; database errors throw.
CFileVersion ReadFileVersion(Database* pDb);
