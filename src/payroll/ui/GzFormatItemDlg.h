#pragma once

#include "common/ui/QkDlg.h"

class CDlgPlacementStore;
class CGzFormatList;
class CGzItemList;
class Database;

// Dialog 904 "工资表格式和工资项目": the formats of the year data file on the
// left, the items of the one selected format on the right; every change is a
// command of one of the lists. It has no OK button: Enter modifies the
// selected row of the list with the focus and never closes the dialog.
class CGzFormatItemDlg : public CQkDlg
{
    Q_OBJECT

public:
    CGzFormatItemDlg(Database* pDb, CDlgPlacementStore* pStore, QWidget* pParent = nullptr);

    CGzFormatList* formatList() const { return m_pFormats; }
    CGzItemList* itemList() const { return m_pItems; }

protected:
    bool CheckOK() override;

private:
    // The item list follows the format selection: the one selected format, or none.
    void followFormatSelection();

    CGzFormatList* m_pFormats; // 1000
    CGzItemList* m_pItems;     // 1001
};
