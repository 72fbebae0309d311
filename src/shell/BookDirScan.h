#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What the account-set tree shows of a folder: its year data files (named by
// a four-digit year with the data-file extension, in any case) and the
// sub-folders that hold year files themselves or further down. Nothing is
// opened: a damaged year file is listed too.
struct CBookDirNode
{
    QString m_strName;           // the folder's name (the root: its path)
    QString m_strPath;           // full path
    QStringList m_years;         // four-digit years, ascending
    QList<CBookDirNode> m_nodes; // sub-folders with year files, ascending by name
};

// Scans strFolder into pNode (name and path are the caller's); true when a
// year file was found in it or below it. Lists compare as GBK bytes.
bool ScanBookDir(const QString& strFolder, const QString& strExt, CBookDirNode* pNode);

// True when strName is a four-digit year, a dot and strExt (in any case).
bool IsYearFileName(const QString& strName, const QString& strExt);

// The tree's item texts from the root down to the year file strFile ("2024 年"
// for 2024.gzd): empty when strFile does not lie below strRoot; the walk stops
// at the first part that does not exist or is no year file.
QStringList BookDirSelectPath(const QString& strFile, const QString& strRoot, const QString& strExt);

// The path the item texts name: joined with "/", a last "2024 年" becoming
// "2024.<ext>" unless bYearFile is false (a folder named so).
QString BookDirItemPath(const QStringList& texts, const QString& strExt, bool bYearFile = true);
