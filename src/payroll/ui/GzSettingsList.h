#pragma once

#include "common/ui/QkListCtrl.h"

class CDlgPlacementStore;
class Database;

// What the payroll settings lists (formats, items, departments, employees)
// share: rows of one year data file keyed by the code in column 0, printed
// under their dialog's number and caption; no cut; open and modify need
// exactly one selected row, clearing values one or more. A derived list
// loads its rows in Reload and narrows the commands further.
class CGzSettingsList : public CQkListCtrl
{
    Q_OBJECT

public:
    CGzSettingsList(Database* pDb, CDlgPlacementStore* pStore, QWidget* pParent);

    virtual void Reload() = 0;
    // Makes the rows of codes the only selected rows.
    void SelectOnly(const QStringList& codes);

    QString GetDatabaseName() const override;
    // Takes Cut out of the menu.
    void PrepareContextMenu(QMenu* pPopup) override;
    bool IsCommandAllowed(int nId) const override;
    // Takes the items of the commands nIds out of a list's menu (the payroll
    // documents' lists use it too).
    static void RemoveMenuCommands(QMenu* pPopup, const QList<int>& nIds);

protected:
    // Puts the command that clears values, named strText, and a separator
    // before Copy.
    void InsertClearValues(QMenu* pPopup, const QString& strText);
    // The row a new record starts from: the first selected, else the last.
    int StartRow() const;
    // After an add or a change: the rows re-read, the record's row selected.
    void ShowSaved(const QString& strCode);
    // After deleting rows from nFirst on: the rows re-read, the row now at
    // nFirst (or the last) selected.
    void ShowAfterDelete(int nFirst);
    // Open when allowed: confirms the dialog the list sits in.
    void ConfirmDialog();

    Database* m_pDb;
    CDlgPlacementStore* m_pStore;
};
