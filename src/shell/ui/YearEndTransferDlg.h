#pragma once

#include "common/ui/QkPlacementDlg.h"
#include "platform/Database.h"

#include <QList>
#include <QStringList>

class CQkApp;
class CTransferItemListCtrl;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

// Dialog 809 "年末转账": carries the chosen items of the nearest earlier year
// file of the account set into the open one. 结转 runs the selected items
// and leaves the dialog open; the icons then show which items hold data.
// Items that fail are named, and the transfer is then not announced as done.
class CYearEndTransferDlg : public CQkPlacementDlg
{
    Q_OBJECT

public:
    CYearEndTransferDlg(CQkApp& app, CDlgPlacementStore* pStore, QWidget* pParent = nullptr);

    // Finds and opens the previous year's file and lists the items; false,
    // after "无最近十年内的年度数据文件，无法结转!", when there is none.
    bool InitDialog();
    // InitDialog, then the modal run; Rejected at once without a previous year.
    int exec() override;

    // Lists the items, each with the icon that tells whether the open file
    // already holds its data.
    void FillItems();
    // The icon of each row: 612 empty, 613 holding data.
    const QList<int>& ItemIcons() const { return m_aIcons; }
    QString PreviousYear() const;

    CTransferItemListCtrl* itemList() const { return m_pList; }
    QProgressBar* progressBar() const { return m_pProgress; }
    QPushButton* okButton() const { return m_pOk; }

protected:
    bool CheckOK() override;

private:
    // Runs the selected items; the names of those that failed.
    QStringList Transfer();
    void OnTimer();
    void showStatus(const QString& strText);

    CQkApp& m_app;
    Database m_dbPrevious; // the previous year's file while the dialog runs
    QString m_strPreviousPath;
    QList<int> m_aCodes; // item codes of the rows
    QStringList m_aNames;
    QList<int> m_aIcons;
    CTransferItemListCtrl* m_pList; // 1026
    QProgressBar* m_pProgress;      // 1101, shown while a transfer runs
    QLabel* m_pUnit;                // 1089
    QLabel* m_pFromYear;            // 1090
    QLabel* m_pArrow;               // 1062
    QLabel* m_pToYear;              // 1091
    QLabel* m_pStatus;              // 1092, the modules' progress texts
    QPushButton* m_pOk;
    QTimer* m_pTimer;
};
