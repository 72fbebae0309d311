#pragma once

#include "payroll/GzFmtRecord.h"
#include "payroll/ui/GzSettingsList.h"

// The salary formats of a year data file in code order (dialog 904's left
// list): adding and modifying through dialog 906, deleting without a
// question, copying and pasting between data files (clipboard format 533).
class CGzFormatList : public CGzSettingsList
{
    Q_OBJECT

public:
    CGzFormatList(Database* pDb, CDlgPlacementStore* pStore, QWidget* pParent = nullptr);

    void Reload() override;
    const GzFmtRecordArray& Formats() const { return m_formats; }

    int GetClipboardFormat() const override;
    void GetIconIDs(QList<int>& ids) const override;

    void OnNewItem() override;
    void OnOpenItem() override { OnModifyItem(); }
    void OnModifyItem() override;
    void OnDeleteItem() override;
    void OnPaste() override;

signals:
    // After a paste that added formats, with the pasted ones selected.
    void formatsPasted();

private:
    GzFmtRecordArray m_formats; // the rows shown
};
