#pragma once

#include "common/ui/QkListCtrl.h"
#include "shell/OperatorRecord.h"

class CDlgPlacementStore;
class CQkApp;
class Database;

// The operators of a year data file in code order, with the commands that
// add, modify and delete them through dialog 811.
class COperatorListCtrl : public CQkListCtrl
{
    Q_OBJECT

public:
    COperatorListCtrl(CQkApp& app, Database* pDb, CDlgPlacementStore* pStore, QWidget* pParent = nullptr);

    // Refills the rows from the data file, "101" included.
    void Reload();
    // Makes row nRow the only selected row, focused and visible.
    void ShowRow(int nRow);
    // Reads the operators again and selects the one of strCode, if still there.
    void ReloadShowing(const QString& strCode);
    const COperatorArray& Operators() const { return m_aOperators; }

    void PrepareContextMenu(QMenu* pPopup) override;
    bool IsCommandAllowed(int nId) const override;
    QString GetDatabaseName() const override;
    void GetIconIDs(QList<int>& ids) const override;

    // Adds operators one after another, each with the next code proposed.
    void OnNewItem() override;
    void OnOpenItem() override;
    void OnModifyItem() override;
    // Deletes the selected operator (never "101") without asking.
    void OnDeleteItem() override;

    COperatorRecord m_current; // the row acted on

private:
    int selectedRow() const;

    CQkApp& m_app;
    Database* m_pDb;
    CDlgPlacementStore* m_pStore;
    COperatorArray m_aOperators; // the rows shown
};
