#pragma once

#include "payroll/GzColRecord.h"
#include "payroll/ui/GzSettingsList.h"

// The salary items of one format (dialog 904's right list; empty without a
// format): adding and modifying through dialog 907, deleting without a
// question, clearing their values of the whole year, copying and pasting
// within and between data files (clipboard format 535).
class CGzItemList : public CGzSettingsList
{
    Q_OBJECT

public:
    CGzItemList(Database* pDb, CDlgPlacementStore* pStore, QWidget* pParent = nullptr);

    // Shows the items of strFormat ("" none).
    void SetFormat(const QString& strFormat);
    const QString& Format() const { return m_strFormat; }
    void Reload() override;
    const GzColRecordArray& Items() const { return m_items; }

    int GetClipboardFormat() const override;
    void GetIconIDs(QList<int>& ids) const override;
    void PrepareContextMenu(QMenu* pPopup) override;
    bool IsCommandAllowed(int nId) const override;

    void OnNewItem() override;
    void OnOpenItem() override { OnModifyItem(); }
    void OnModifyItem() override;
    void OnDeleteItem() override;
    void CopySelection(bool bCut) override;
    void OnPaste() override;
    // 44105: after a question, deletes the selected items' values of every month.
    void OnClearValues();

private:
    QList<GzColRecord> selectedItems() const;

    QString m_strFormat;      // "" no format
    GzColRecordArray m_items; // the rows shown
};
