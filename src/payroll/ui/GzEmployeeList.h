#pragma once

#include "payroll/ui/GzSettingsList.h"

#include <functional>

struct GzMenRecord;

// The employees of one month, department and format (dialog 905's right
// list; empty without a department): adding and modifying through dialog
// 909, deleting those without values in the month, clearing their month's
// values, and copying and pasting them between months and data files
// (clipboard format 534). Open confirms the dialog the list sits in.
class CGzEmployeeList : public CGzSettingsList
{
    Q_OBJECT

public:
    CGzEmployeeList(Database* pDb, CDlgPlacementStore* pStore, QWidget* pParent = nullptr);

    void Reload() override;

    int GetClipboardFormat() const override;
    void GetIconIDs(QList<int>& ids) const override;
    void PrepareContextMenu(QMenu* pPopup) override;
    bool IsCommandAllowed(int nId) const override;

    void OnNewItem() override;
    void OnOpenItem() override { ConfirmDialog(); }
    void OnModifyItem() override;
    void OnDeleteItem() override;
    void CopySelection(bool bCut) override;
    void OnPaste() override;
    // 44105: after a question, deletes the month's values of the selected
    // employees in the list's format.
    void OnClearValues();

    QString m_strDept;   // two digits; "" none, the list is empty
    QString m_strMonth;  // "01" to "12"
    QString m_strFormat; // one digit
    // After an employee was added or changed (before, after): the dialog
    // brings its boxes and lists onto him.
    std::function<void(const GzMenRecord&, const GzMenRecord&)> m_syncAfterEdit;
    // Clearing the month's values takes the right of editing salary tables.
    bool m_bMayClearValues = true;

private:
    void syncAfterEdit(const GzMenRecord& before, const GzMenRecord& after);
    // The employee of a row as stored; false when he is gone.
    bool loadRow(int nRow, GzMenRecord& record) const;
    QList<GzMenRecord> selectedPeople() const;
};
