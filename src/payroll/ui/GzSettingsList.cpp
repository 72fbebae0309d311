/*
 * Holds the command rules, menu changes and reselection shared by the lists of payroll settings.
 * Rows are found again by the code in column 0, since row numbers do not survive the Reload that a
 * derived list supplies.
 */
#include "payroll/ui/GzSettingsList.h"

#include "common/QkCommandIds.h"
#include "payroll/PayrollCommandIds.h"
#include "platform/CommandIds.h"
#include "platform/Database.h"
#include "platform/ui/CommandTable.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QMenu>

CGzSettingsList::CGzSettingsList(Database* pDb, CDlgPlacementStore* pStore, QWidget* pParent)
    : CQkListCtrl(pParent), m_pDb(pDb), m_pStore(pStore)
{
}

void CGzSettingsList::SelectOnly(const QStringList& codes)
{
    currentView()->clearSelection();
    SelectItemsByText(codes);
}

QString CGzSettingsList::GetDatabaseName() const
{
    return m_pDb->path();
}

void CGzSettingsList::PrepareContextMenu(QMenu* pPopup)
{
    RemoveMenuCommands(pPopup, {Cmd::EditCut});
}

bool CGzSettingsList::IsCommandAllowed(int nId) const
{
    switch (nId) {
    case QkCmd::OpenItem:
    case QkCmd::ModifyItem:
        return GetSelectedCount() == 1;
    case PayrollCmd::ClearValues:
        return GetSelectedCount() > 0;
    case Cmd::EditCut:
        return false;
    default:
        return true;
    }
}

void CGzSettingsList::InsertClearValues(QMenu* pPopup, const QString& strText)
{
    // actions() returns a copy of the list, so the menu may change during the loop. Both
    // insertions go before Copy, giving the clear command, the separator, then Copy; a menu
    // without Copy stays unchanged.
    for (QAction* pAt : pPopup->actions())
        if (CommandTable::commandId(pAt) == Cmd::EditCopy) {
            pPopup->insertAction(pAt,
                                 commandTable()->createAction({PayrollCmd::ClearValues, strText}, pPopup));
            pPopup->insertSeparator(pAt);
            return;
        }
}

void CGzSettingsList::RemoveMenuCommands(QMenu* pPopup, const QList<int>& nIds)
{
    for (QAction* pAction : pPopup->actions())
        if (nIds.contains(CommandTable::commandId(pAction))) {
            pPopup->removeAction(pAction);
            delete pAction;
        }
}

int CGzSettingsList::StartRow() const
{
    // An empty list gives 0 - 1 = -1, which callers must accept as no row.
    return GetSelectedCount() > 0 ? GetFirstSelectedItem() : GetItemCount() - 1;
}

void CGzSettingsList::ShowSaved(const QString& strCode)
{
    Reload();
    SelectOnly({strCode});
}

void CGzSettingsList::ShowAfterDelete(int nFirst)
{
    Reload();
    // With five rows and rows 3 and 4 deleted, nFirst is 3 and three rows remain, so min(3, 2)
    // selects row 2, the last.
    if (GetItemCount() > 0)
        SelectOnly({GetItemText(std::min(nFirst, GetItemCount() - 1), 0)});
}

void CGzSettingsList::ConfirmDialog()
{
    // The call is virtual, so a derived list's narrower rules also decide here.
    if (!IsCommandAllowed(QkCmd::OpenItem))
        return;
    if (auto* pDlg = qobject_cast<QDialog*>(window()))
        pDlg->accept();
}
