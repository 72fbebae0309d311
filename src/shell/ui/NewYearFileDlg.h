#pragma once

#include "common/ui/QkDlg.h"

#include <QStringList>

class CQkApp;
class CQkEdit;
class Database;
class QListWidget;
class QPushButton;

// Dialog 813 "建立新年度数据文件": the year data files of an account-set
// folder; 新建 makes the file of a new year, filled from the nearest year of
// the folder (or with the default rows when there is none) and offers the
// year-end transfer from it at once; Delete on the list deletes a year file
// after the system manager's password. The dialog stays open after each
// creation; m_strCreatedFolder and m_strCreatedYear name the last file made.
class CNewYearFileDlg : public CQkDlg
{
    Q_OBJECT

public:
    CNewYearFileDlg(CQkApp& app, const QString& strFolder, QWidget* pParent = nullptr);

    // Refills the list from the folder now typed.
    void OnFolderChanged();
    // A folder text the edit refused; one over the limit is named as such.
    void OnFolderRefused(const QString& strText);
    void OnYearChanged();
    // Deletes the year selected in the list, after 101's password and a question.
    void OnDeleteYear();

    CQkEdit* folderEdit() const { return m_pFolder; }
    CQkEdit* yearEdit() const { return m_pYear; }
    QListWidget* yearList() const { return m_pList; }
    QPushButton* newButton() const { return m_pNew; }

    static constexpr int kFolderBytes = 260; // of the folder edit, in GBK bytes

    QString m_strCreatedFolder; // with a trailing "/"; "" until a file is made
    QString m_strCreatedYear;

protected:
    // Creates the file of the typed year; always false, so the dialog stays.
    bool CheckOK() override;
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    bool CreateYearFile(const QString& strFolder, int nYear);
    // The quick year-end transfer of every item; the names of those that failed.
    QStringList Transfer(Database* pSrc, Database* pDst);
    void OnBrowse();
    void Refill();
    QStringList Years() const;
    // The folder typed, without outer blanks: the one listed and made in.
    QString Folder() const;

    CQkApp& m_app;
    CQkEdit* m_pFolder;   // 1155
    CQkEdit* m_pYear;     // 1105
    QListWidget* m_pList; // 1157
    QPushButton* m_pNew;  // IDOK
};
