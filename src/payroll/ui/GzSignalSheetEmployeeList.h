#pragma once

#include "common/ui/QkListCtrl.h"

// The employees of dialog 951, one row per employee with his name. Open
// (Enter, double click) confirms the dialog; it has no other item commands
// and no printing.
class CGzSignalSheetEmployeeList : public CQkListCtrl
{
    Q_OBJECT

public:
    explicit CGzSignalSheetEmployeeList(QWidget* pParent = nullptr);

    void GetIconIDs(QList<int>& ids) const override;
    void PrepareContextMenu(QMenu* pPopup) override;
    bool IsCommandAllowed(int nId) const override;
    void OnOpenItem() override;
};
