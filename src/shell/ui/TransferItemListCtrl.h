#pragma once

#include "common/ui/QkListCtrl.h"

#include <functional>

// The year-end transfer items, shown as icons; 结转 (open, double-click,
// Enter) transfers the selected items.
class CTransferItemListCtrl : public CQkListCtrl
{
    Q_OBJECT

public:
    // onTransfer carries out 结转.
    explicit CTransferItemListCtrl(std::function<void()> onTransfer, QWidget* pParent = nullptr);

    void PrepareContextMenu(QMenu* pPopup) override;
    // 612: the open file holds no data of the item yet; 613: it does.
    void GetIconIDs(QList<int>& ids) const override;
    void OnOpenItem() override;

private:
    std::function<void()> m_onTransfer;
};
