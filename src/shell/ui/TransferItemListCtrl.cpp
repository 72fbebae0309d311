/*
 * An icon list whose context menu is cut down to its open command and whose opening of items runs
 * the callback given at construction.
 */
#include "shell/ui/TransferItemListCtrl.h"

#include "common/QkCommandIds.h"
#include "platform/ui/CommandTable.h"

#include <QMenu>

CTransferItemListCtrl::CTransferItemListCtrl(std::function<void()> onTransfer, QWidget* pParent)
    : CQkListCtrl(pParent), m_onTransfer(std::move(onTransfer))
{
}

void CTransferItemListCtrl::PrepareContextMenu(QMenu* pPopup)
{
    // The popup begins with 结转, a separator and 全选.
    const QList<QAction*> actions = pPopup->actions().mid(0, 8);
    // actions is a copy, so removing from the popup does not disturb the loop.
    for (QAction* pAction : actions) {
        if (CommandTable::commandId(pAction) == QkCmd::OpenItem)
            pAction->setText(QStringLiteral("结转"));
        else if (!pAction->isSeparator())
            pPopup->removeAction(pAction);
    }
}

void CTransferItemListCtrl::GetIconIDs(QList<int>& ids) const
{
    // Position 0 is 612 and position 1 is 613; CYearEndTransferDlg::FillItems passes these
    // positions.
    ids = {612, 613};
}

void CTransferItemListCtrl::OnOpenItem()
{
    m_onTransfer();
}
