#pragma once

#include "common/ui/QkListCtrl.h"
#include "payroll/GzFmtRecord.h"

class CDlgPlacementStore;
class Database;

// The salary formats of a year data file in code order (dialog 904's left
// list): adding and modifying through dialog 906, deleting without a
// question, copying and pasting between data files (clipboard format 533).
class CGzFormatList : public CQkListCtrl
{
    Q_OBJECT

public:
    CGzFormatList(Database* pDb, CDlgPlacementStore* pStore, QWidget* pParent = nullptr);

    void Reload();
    // Makes the row of strCode the only selected row.
    void SelectOnly(const QStringList& codes);
    const GzFmtRecordArray& Formats() const { return m_formats; }

    QString GetDatabaseName() const override;
    int GetClipboardFormat() const override;
    void GetIconIDs(QList<int>& ids) const override;
    bool GetPrintInfo(int* pnPrintID, QString& strTitle) const override;
    void PrepareContextMenu(QMenu* pPopup) override;
    bool IsCommandAllowed(int nId) const override;

    void OnNewItem() override;
    void OnOpenItem() override { OnModifyItem(); }
    void OnModifyItem() override;
    void OnDeleteItem() override;
    void OnPaste() override;

private:
    Database* m_pDb;
    CDlgPlacementStore* m_pStore;
    GzFmtRecordArray m_formats; // the rows shown
};
