#pragma once

#include <QString>

// Checks a file or folder name, splits it into its root and the rest, and
// creates a folder level by level. Reports through m_nStatus, never throws;
// callers show GetStatusText with ShowMessage.
//
// "/" separates levels, and a "\" is read as one. A path beginning with "/" has
// the root "/"; ".", "./", ".." and "../" are roots of relative paths, and any
// other relative path has the root "./". A name with a drive ("X:...") keeps
// its meaning as a drive, and since no drive exists here it gives status 4.
// "//server/share/..." is a network name, valid when mounted at that path.
// Existing files and folders are found without regard to case.
class CQkPath
{
public:
    enum Status
    {
        StatusEmpty = 0,
        StatusOk = 1,
        StatusFileExists = 2,
        StatusNotLocal = 3,
        StatusBadDrive = 4,
        StatusNoDrive = 5,
        StatusFolderExists = 6,
        StatusBadChar = -1,
        StatusNoCurrentPath = -2,
        StatusNoParent = -3,
        StatusSyntax = -4,
        StatusDiskFull = -5,
        StatusIsFile = -20,
        StatusCreateFailed = -21,
    };

    CQkPath() = default;
    explicit CQkPath(const QString& strPath);
    virtual ~CQkPath() = default;

    // Status 1, or 0 for an empty name, -1 for a name holding one of
    // : ? * | < > " after its root, 4 for a drive or share that does not
    // exist, 5 for a network name without a share.
    void SetPath(const QString& strPath);
    // Fills strRoot and strRest (and m_strDrive, m_strServer); may set the
    // status to 0, -1, 4 or 5.
    void SplitRoot(const QString& strPath, QString& strRoot, QString& strRest);
    // Status 1 becomes 2 when the path names an existing file that is not a
    // folder.
    void CheckExisting();
    // Creates every missing level of strPath, keeping existing ones. Status 1
    // when the folder exists at the end; 2, creating nothing, when a level is
    // an existing file; -21 when a level cannot be created.
    void CreateFolder(const QString& strPath);
    // The message of the status (empty for an unknown code); returns the status.
    int GetStatusText(QString& strText) const;

    QString m_strPath;   // as given to SetPath or CreateFolder
    QString m_strDrive;  // drive letter of "X:...", or the share of a network name
    QString m_strServer; // server of a network name
    int m_nStatus = StatusEmpty;
};
