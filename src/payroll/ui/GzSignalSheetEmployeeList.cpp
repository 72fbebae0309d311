/*
 * Cuts the list down to picking people. One set of refused commands serves both the context menu
 * and the command check, so the two cannot drift apart.
 */
#include "payroll/ui/GzSignalSheetEmployeeList.h"

#include "common/QkCommandIds.h"
#include "payroll/ui/GzSettingsList.h"
#include "platform/CommandIds.h"

#include <QDialog>

namespace {
const QList<int> kRefused = {QkCmd::NewItem, QkCmd::ModifyItem, QkCmd::DeleteItem,
                             Cmd::EditCopy,  Cmd::EditCut,      Cmd::EditPaste};
} // namespace

CGzSignalSheetEmployeeList::CGzSignalSheetEmployeeList(QWidget* pParent) : CQkListCtrl(pParent) {}

void CGzSignalSheetEmployeeList::GetIconIDs(QList<int>& ids) const
{
    ids.append(611);
}

void CGzSignalSheetEmployeeList::PrepareContextMenu(QMenu* pPopup)
{
    CGzSettingsList::RemoveMenuCommands(pPopup, kRefused);
}

bool CGzSignalSheetEmployeeList::IsCommandAllowed(int nId) const
{
    return !kRefused.contains(nId);
}

void CGzSignalSheetEmployeeList::OnOpenItem()
{
    // The dialog is found through window(), so opening a row does nothing when the list stands
    // outside a QDialog.
    if (auto* pDlg = qobject_cast<QDialog*>(window()))
        pDlg->accept();
}
