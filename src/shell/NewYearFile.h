#pragma once

#include <QString>
#include <QStringList>

class CQkApp;
class Database;

// Rules of the new-year-file dialog: the account-set folder, the years it
// holds, the year a new file is filled from and the filling itself.

// The account-set folder as an absolute path with a trailing "/", its
// missing levels created; "" when it is no valid folder name (relative, a
// part holding one of \ * : ? " < > |, an empty part) or cannot be created.
QString NormalizeAccountFolder(const QString& strFolder);

// The years (four-character titles, ascending) of the files in strFolder
// that open as year data files of extension strExt for operator 101.
QStringList ListYearFiles(const QString& strFolder, const QString& strExt);

// The year a new file of nNewYear is filled from: the latest listed year
// below it, else the earliest listed one; "" for an empty list.
QString ChooseSourceYear(const QStringList& years, int nNewYear);

// Fills the new year file pDst (its tables made) from the earlier year file
// pSrc: the unit row with the new year, the operators, rights, forms,
// parameters, variables and every module's tables, the business-month
// calendar moved by the difference of the years. False, with *pFailed naming
// what failed, when the source has no unit row or a table could not be
// copied. Database errors throw.
bool CopyFromYear(CQkApp& app, Database* pSrc, Database* pDst, int nNewYear, QString* pFailed);

// What BuildYearFile did.
enum class NewYearResult
{
    Created,
    CreateFailed, // the new file could not be made or filled; *pDetail says why
    CopyFailed,   // CopyFromYear failed; *pDetail names what
    Busy,         // another instance is making or using a file of that name
    PathTooLong,  // the path is too long for the database engine; nothing was made
};

// Whether the engine takes the year file strFile and the name it is built
// under.
bool YearFileFitsEngine(const QString& strFile);

// Makes the year file strFile whole or not at all: it is built beside its
// name as "<strFile>.new", its tables made and filled in one transaction
// (from pSrc when given, else with the first year's defaults), and takes its
// name only when complete, never over an existing file. A ".new" left by an
// interrupted run is removed first; a failed build leaves no file behind,
// not even the lock file it took when there is no year file to guard.
NewYearResult BuildYearFile(CQkApp& app, const QString& strFile, int nYear, Database* pSrc, QString* pDetail);
