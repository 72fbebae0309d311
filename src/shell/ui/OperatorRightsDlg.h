#pragma once

#include "common/ui/QkDlg.h"

class CDlgPlacementStore;
class COperatorListCtrl;
class CQkApp;
class CRightListCtrl;
class Database;
class QLabel;
class QTabBar;

// Dialog 810 "操作员及其操作权限表": the operators of the year data file and,
// one tab per module, the rights of the selected operator. Every change is
// written at once. Enter modifies the selected operator; only 关闭 or Esc
// close the dialog.
class COperatorRightsDlg : public CQkDlg
{
    Q_OBJECT

public:
    COperatorRightsDlg(CQkApp& app, Database* pDb, CDlgPlacementStore* pStore, QWidget* pParent = nullptr);

    COperatorListCtrl* operatorList() const { return m_pOperators; }
    CRightListCtrl* rightList() const { return m_pRights; }
    QTabBar* tabBar() const { return m_pTabs; }
    QLabel* rightsLabel() const { return m_pLabel; }

    // The rights list follows the selected operator and the selected tab.
    void OnOperatorChanged();
    void OnTabChanged(int nTab);

protected:
    bool CheckOK() override;

private:
    COperatorListCtrl* m_pOperators; // 1044
    QTabBar* m_pTabs;                // 1045
    CRightListCtrl* m_pRights;       // 1046
    QLabel* m_pLabel;                // 1047
};
