#pragma once

#include "payroll/GzDwRecord.h"
#include "payroll/ui/GzSettingsList.h"

// The departments of a year data file in code order: adding and modifying
// through dialog 908, deleting without a question, and clearing a month's
// values of the selected departments in one format (once a month and a
// format are set). Open (double click,
// Enter on a row) confirms the dialog the list sits in. New is disabled once
// the 99 department codes are used.
class CGzDeptList : public CGzSettingsList
{
    Q_OBJECT

public:
    CGzDeptList(Database* pDb, CDlgPlacementStore* pStore, QWidget* pParent = nullptr);

    void Reload() override;
    const GzDwRecordArray& Departments() const { return m_departments; }

    void GetIconIDs(QList<int>& ids) const override;
    void PrepareContextMenu(QMenu* pPopup) override;
    bool IsCommandAllowed(int nId) const override;

    void OnNewItem() override;
    void OnOpenItem() override { ConfirmDialog(); }
    void OnModifyItem() override;
    void OnDeleteItem() override;
    // 44105: after a question, deletes the month's values of the selected
    // departments in the list's format.
    void OnClearValues();

    QString m_strMonth;        // "01" to "12", for clearing
    QString m_strFormat;       // one digit, for clearing
    bool m_bMultiOpen = false; // Open needs one selected row, or with this flag one or more
    // In a document's dialog the operator's rights decide: departments are
    // changed with the right of 部门和员工, values cleared with that of editing.
    bool m_bMayChangeDepartments = true;
    bool m_bMayClearValues = true;

private:
    GzDwRecordArray selectedDepartments() const;

    GzDwRecordArray m_departments; // the rows shown
};
