#pragma once

#include <QString>

// Background pictures of dialogs: .bmp files named after the program,
// "<program>_Dlg<n>.bmp" for the dialogs of template n and "<program>_Dlg.bmp"
// for every dialog. Pictures shipped with the program lie beside it; a picture
// the operator chooses is copied into the user's data folder, since the
// program's folder is usually read-only, and there wins over the shipped one.
class CDlgPictureFiles
{
public:
    // The running program and the user's data folder (QStandardPaths::AppDataLocation).
    CDlgPictureFiles();
    CDlgPictureFiles(const QString& strProgramPath, const QString& strDataFolder);

    // The picture of a dialog of template nIDD: the first file that exists of
    // its own picture in the data folder, its own beside the program, the
    // shared one in the data folder, the shared one beside the program. ""
    // when there is none.
    QString Find(int nIDD) const;

    // Where a picture chosen for template nIDD goes; "" when the program's
    // path is unknown.
    QString Target(int nIDD) const;

    enum class Change
    {
        Unchanged, // the chosen file is the target itself
        Copied,
        Failed // the target is as it was
    };
    // Copies strChosen over Target(nIDD). The copy replaces the target whole
    // or not at all, so a failure never leaves half a picture.
    Change Install(int nIDD, const QString& strChosen) const;

private:
    QString FileName(int nIDD) const; // nIDD < 0: the shared picture

    QString m_strName;          // the program's file name without its suffix
    QString m_strProgramFolder; // absolute
    QString m_strDataFolder;    // absolute
};
