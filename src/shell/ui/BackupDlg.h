#pragma once

#include "common/ui/QkDlg.h"
#include "platform/ui/DropDownList.h"

class CQkApp;
class CQkEdit;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// Dialog 817, in two modes. Backup (0) packs the open year data file into an
// archive beside it (stage 0), then copies the archive onto a medium folder
// once or several times (stages 1 and 2). Restore (1) lists the archives of
// this product and year found under a chosen folder (stage 10) and restores
// the selected one over the data file (stage 11, after which only
// "重新注册" is left). OK carries out the step of the stage and keeps the
// dialog open, except in stage 11 and after a failed restore that left no
// data file open: the dialog then ends with OK, and a login must follow.
class CBackupDlg : public CQkDlg
{
    Q_OBJECT

public:
    CBackupDlg(CQkApp& app, int nMode, QWidget* pParent = nullptr);

    // 浏览: the folder browser, then ChooseMedium.
    void OnBrowse();
    // The medium folder is strFolder: it is remembered and, in a restore,
    // searched for archives.
    void ChooseMedium(const QString& strFolder);
    // 文件框: a file dialog on the medium folder, to look around only.
    void OnFileBox();
    // Shows the header of the archive selected in the source list.
    void OnSourceCloseUp();

    int Stage() const { return m_nState; }
    QString Hint() const { return m_strHint; }
    QString Medium() const { return m_strMedium; }
    QString ArchivePath() const { return m_strArchivePath; }
    QString TargetName() const { return m_strTargetName; }
    CQkEdit* targetEdit() const { return m_pTarget; }
    QComboBox* sourceBox() const { return m_pSource; }
    QPushButton* okButton() const { return m_pOk; }
    QPushButton* cancelButton() const { return m_pCancel; }
    QPushButton* browseButton() const { return m_pBrowse; }
    QPushButton* fileBoxButton() const { return m_pFileBox; }

    void reject() override;

protected:
    bool CheckOK() override;

private:
    bool WriteArchive();
    bool CopyToMedium();
    bool Restore();
    void setHint(const QString& strHint);
    QString archiveKilobytes(const QString& strPath) const;

    CQkApp& m_app;
    int m_nMode;              // 0 backup, 1 restore
    int m_nState;             // stage: 0, 1, 2 backup; 10, 11 restore
    QString m_strHint;        // edit 1058
    QString m_strMedium;      // static 1061, ends with "/"
    QString m_strArchivePath; // the archive beside the data file
    QString m_strTargetName;  // proposed name of the copy on the medium
    QPlainTextEdit* m_pHint;  // 1058
    CQkEdit* m_pTarget;       // 1059: full path of the copy on the medium
    DropDownList* m_pSource;  // 1060
    QLabel* m_pMedium;        // 1061
    QPushButton* m_pBrowse;   // 3
    QPushButton* m_pOk;       // 1
    QPushButton* m_pCancel;   // 2
    QPushButton* m_pFileBox;  // 4
};
