#pragma once

#include "common/ui/QkListCtrl.h"

class Database;

// The months that have employees, ascending, one selectable at a time; a
// list to choose from, without item commands.
class CGzMonthList : public CQkListCtrl
{
    Q_OBJECT

public:
    explicit CGzMonthList(Database* pDb, QWidget* pParent = nullptr);

    void Reload();

    void GetIconIDs(QList<int>& ids) const override;
    void PrepareContextMenu(QMenu* pPopup) override;
    bool IsCommandAllowed(int nId) const override;

private:
    Database* m_pDb;
};
