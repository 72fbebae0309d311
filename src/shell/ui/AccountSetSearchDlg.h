#pragma once

#include "common/ui/QkDlg.h"

class CQkApp;
class CQkEdit;
class QLabel;
class QListWidget;
class QPushButton;
class QTimer;

// Dialog 808 "建立新账套": finds account sets (folders holding a year data
// file that opens) under a location, or on the home folder and the mounted
// media when the location is empty, and hands back the year file chosen.
// The search keeps the dialog alive: it shows every folder it enters, and
// 取消 stops it (and closes the dialog only when no search runs).
class CAccountSetSearchDlg : public CQkDlg
{
    Q_OBJECT

public:
    // bOpenAllowed: whether 打开 may end the dialog.
    CAccountSetSearchDlg(CQkApp& app, bool bOpenAllowed, QWidget* pParent = nullptr);

    void OnBrowse();
    void OnSearch();
    // The selected account set becomes the location and its years are listed.
    void OnFolderSelected();
    // The years of the folder's year files that open; the last is selected.
    void ListYears(const QString& strFolder);
    // 打开: with a folder and a year selected, the file becomes the result and
    // the dialog ends with OK; otherwise the result is emptied.
    void OnOpen();
    bool IsSearching() const { return m_bSearching; }

    void reject() override;

    CQkEdit* locationEdit() const { return m_pLocation; }
    QListWidget* folderList() const { return m_pFolders; }
    QListWidget* yearList() const { return m_pYears; }
    QPushButton* searchButton() const { return m_pSearch; }
    QPushButton* openButton() const { return m_pOpen; }

    QString m_strResult;   // the chosen year data file after OK
    QString m_strLocation; // the location last shown

private:
    bool OnFolderEntered(const QString& strFolder);
    void OnTimer();
    void setSearching(bool bSearching);

    CQkApp& m_app;
    bool m_bOpenAllowed;
    bool m_bSearching = false;
    bool m_bStop = false; // 取消 during a search
    int m_nTick = 0;      // 0 to 99
    int m_nFrame = 0;     // of the three-frame animation
    CQkEdit* m_pLocation; // 1105
    QLabel* m_pAnimation; // under the location edit
    QPushButton* m_pBrowse;
    QPushButton* m_pSearch;
    QListWidget* m_pFolders; // 1159, full paths
    QListWidget* m_pYears;   // 1162
    QPushButton* m_pOpen;
    QPushButton* m_pCancel;
    QTimer* m_pTimer;
};
