/*
 * Adjusts context menus by command number and takes a list's print identity from the dialog around
 * it.
 */
#include "payroll/ui/PayrollListParts.h"

#include "common/ui/QkDlg.h"
#include "common/ui/QkListCtrl.h"
#include "platform/ui/CommandTable.h"

#include <QMenu>

void RemoveMenuCommands(QMenu* pPopup, const QList<int>& nIds)
{
    // actions() returns a copy of the list, so removing items does not disturb the loop.
    for (QAction* pAction : pPopup->actions())
        if (nIds.contains(CommandTable::commandId(pAction))) {
            pPopup->removeAction(pAction);
            // removeAction only detaches the action and does not free it.
            delete pAction;
        }
}

void InsertMenuCommand(QMenu* pPopup, QAction* pAction, int nBefore)
{
    // Without an item nBefore, neither the action nor the separator is inserted.
    for (QAction* pAt : pPopup->actions())
        if (CommandTable::commandId(pAt) == nBefore) {
            pPopup->insertAction(pAt, pAction);
            pPopup->insertSeparator(pAt);
            return;
        }
}

bool PayrollPrintInfo(const CQkListCtrl* pList, int* pnPrintID, QString& strTitle)
{
    const auto* pDlg = qobject_cast<const CQkDlg*>(pList->window());
    if (!pDlg)
        return false;
    if (pnPrintID)
        *pnPrintID = pDlg->m_nIDD;
    strTitle = pDlg->windowTitle();
    return true;
}
