#pragma once

#include "common/ui/QkListCtrl.h"
#include "shell/MonthStartArray.h"

class CQkApp;
class Database;

// The list of the business-month dialog: one row per calendar row, its
// caption and its date. Its Modify (and Open) asks the dialog for the date
// edit (modifyRequested).
class CMonthStartListCtrl : public CQkListCtrl
{
    Q_OBJECT

public:
    explicit CMonthStartListCtrl(QWidget* pParent = nullptr);

    // Reads the calendar and shows at most its first 13 rows. Errors throw.
    void Reload();
    // Checks, stores and logs a new date of row nRow (the modules asked
    // first); true when stored. A refused date shows why. Errors throw.
    bool ChangeMonthStart(CQkApp& app, int nRow, const QString& strDate);

    void PrepareContextMenu(QMenu* pPopup) override;
    bool IsCommandAllowed(int nId) const override;
    QString GetDatabaseName() const override;
    void GetIconIDs(QList<int>& ids) const override;
    void OnOpenItem() override;
    void OnModifyItem() override;

    int m_nYear = 0;
    Database* m_pDb = nullptr; // the year data file; not owned
    CMonthStartArray m_rows;

signals:
    void modifyRequested();
};
