#pragma once

#include "common/ui/QkDlg.h"
#include "formula/QkVarList.h"

class CDlgPlacementStore;
class CVariableListCtrl;
class QPushButton;

// Dialog 820 "变量的增加、修改及删除": edits a copy of a variable list. The
// caller loads the list, runs the dialog and, after OK, saves m_result when
// it differs from what it loaded; Cancel drops every edit. The dialog itself
// neither reads nor writes the table.
class CVariablesDlg : public CQkDlg
{
    Q_OBJECT

public:
    // pStore remembers where dialog 822 was left; may be null.
    CVariablesDlg(const CQkVarList& list, CDlgPlacementStore* pStore, QWidget* pParent = nullptr);

    CVariableListCtrl* List() const { return m_pList; }
    // 修改 with exactly one selected variable, 删除 with at least one.
    void RefreshButtons();

    CQkVarList m_result; // the edited list, after OK

protected:
    bool CheckOK() override;

private:
    CVariableListCtrl* m_pList; // 1057
    QPushButton* m_pModify;     // 1003
    QPushButton* m_pDelete;     // 1004
};
