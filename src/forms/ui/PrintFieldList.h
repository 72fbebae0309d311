#pragma once

#include "common/ui/QkListCtrl.h"

class CQkModuleContext;
class Database;

// The field list of the special print settings (list 1004): the print fields
// of the current item, one row per field in number order. New fields are
// added one after another until the field dialog is cancelled; only the
// operator's own fields (from 1000) can be deleted. Its context menu adds the
// coordinate chart and the item's default fields in place of cut, copy and
// paste. Without a current item every command is refused.
class CPrintFieldList : public CQkListCtrl
{
    Q_OBJECT

public:
    CPrintFieldList(CQkModuleContext& app, Database* pDb, QWidget* pParent = nullptr);

    // Shows the fields of nItem (nothing below 0). An item without fields
    // first lets its module write its default ones. Errors throw.
    void Fill(int nItem);
    int Item() const { return m_nItem; }
    // The number of the field shown in row nRow.
    int FieldNumber(int nRow) const;

    void PrepareContextMenu(QMenu* pPopup) override;
    bool IsCommandAllowed(int nId) const override;
    QString GetDatabaseName() const override;
    int GetColumnFormat(int nColumn) const override;
    void GetIconIDs(QList<int>& ids) const override;
    void OnNewItem() override;
    void OnOpenItem() override { OnModifyItem(); }
    void OnModifyItem() override;
    void OnDeleteItem() override;
    // Prints the chart on the application's printer without the print dialog.
    void OnPrintChart();
    // After the operator agrees, the item's module writes its default fields anew.
    void OnRestoreDefaults();

private:
    // The field dialog for field nNumber (a new one with bNew); the field's
    // number after OK, -1 after Cancel.
    int EditField(int nNumber, bool bNew);
    // Makes row nRow the only one selected and shows it; none below 0.
    void SelectOnly(int nRow);
    int RowOfField(int nNumber) const;

    CQkModuleContext& m_app;
    Database* m_pDb; // the year data file; not owned
    int m_nItem = -1;
};
