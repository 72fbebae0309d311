/*
 * Shows the operators of one year data file and runs the commands that add, modify and delete
 * them. Reload fills m_aOperators and the visible rows together, so one row number serves for
 * both. A command takes the selected row, leaves the writing to COperatorEditDlg or
 * COperatorAdmin, then reads the file again and restores a selection through ShowRow.
 */
#include "shell/ui/OperatorListCtrl.h"

#include "shell/OperatorRecord.h"
#include "common/QkCommandIds.h"
#include "platform/CommandIds.h"
#include "platform/Database.h"
#include "platform/ErrorBoundary.h"
#include "platform/Message.h"
#include "platform/ui/CommandTable.h"
#include "shell/OperatorAdmin.h"
#include "shell/QkApp.h"
#include "shell/ui/OperatorEditDlg.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QMenu>

namespace {
} // namespace

COperatorListCtrl::COperatorListCtrl(CQkApp& app, Database* pDb, CDlgPlacementStore* pStore, QWidget* pParent)
    : CQkListCtrl(pParent), m_app(app), m_pDb(pDb), m_pStore(pStore)
{
}

void COperatorListCtrl::Reload()
{
    // Emptying the rows takes the selection with them, so a caller that needs one has to call
    // ShowRow afterwards.
    DeleteAllItems();
    m_aOperators.clear();
    RunAtBoundary([&] { LoadOperators(m_aOperators, m_pDb, true); });
    for (const COperatorRecord& record : m_aOperators)
        AddRow({record.m_strCode, record.m_strName}, 0);
}

void COperatorListCtrl::ReloadShowing(const QString& strCode)
{
    Reload();
    ShowRow(FindOperatorIndex(strCode, m_aOperators));
}

void COperatorListCtrl::ShowRow(int nRow)
{
    // Callers pass the result of a search or of a subtraction unchecked; a row outside the list
    // leaves the selection as it is.
    if (nRow < 0 || nRow >= GetItemCount())
        return;
    currentView()->selectionModel()->clearSelection();
    SelectItemByText(GetItemText(nRow, 0), false);
}

int COperatorListCtrl::selectedRow() const
{
    // Two selected rows give -1 just as none does, so modifying and deleting act on exactly one
    // row.
    return GetSelectedCount() == 1 ? GetFirstSelectedItem() : -1;
}

void COperatorListCtrl::PrepareContextMenu(QMenu* pPopup)
{
    // actions() returns a list of its own, so removing an action from the menu does not disturb
    // the loop.
    for (QAction* pAction : pPopup->actions()) {
        const int nId = CommandTable::commandId(pAction);
        if (nId == Cmd::EditCut || nId == Cmd::EditCopy || nId == Cmd::EditPaste)
            pPopup->removeAction(pAction);
    }
}

bool COperatorListCtrl::IsCommandAllowed(int nId) const
{
    switch (nId) {
    case QkCmd::OpenItem:
    case QkCmd::ModifyItem:
        return selectedRow() >= 0;
    case QkCmd::DeleteItem:
        // The first test guards the second: without a single selected row there is no code to
        // compare.
        return selectedRow() >= 0 && GetItemText(selectedRow(), 0) != kSystemManagerCode;
    default:
        return true;
    }
}

QString COperatorListCtrl::GetDatabaseName() const
{
    return m_pDb->path();
}

void COperatorListCtrl::GetIconIDs(QList<int>& ids) const
{
    ids = {614};
}

void COperatorListCtrl::OnNewItem()
{
    int nRow = GetFirstSelectedItem();
    // With nothing selected the last row is the model for the new operator; an empty list leaves
    // nRow at -1 and gives an empty record.
    if (nRow < 0)
        nRow = GetItemCount() - 1;
    m_current = nRow >= 0 ? m_aOperators.value(nRow) : COperatorRecord();
    COperatorEditDlg dlg(m_app, m_pDb, m_current.m_strCode, m_current.m_strName, true, m_pStore, window());
    QString strName = m_current.m_strName;
    for (;;) {
        // Each round proposes a code from the list as last reloaded and offers the name accepted
        // last; only a cancelled dialog ends the loop.
        dlg.SetValues(COperatorAdmin::ProposeCode(m_aOperators), strName);
        if (dlg.exec() != QDialog::Accepted)
            return;
        Reload();
        ShowRow(FindOperatorIndex(dlg.Code(), m_aOperators));
        m_current = m_aOperators.value(FindOperatorIndex(dlg.Code(), m_aOperators));
        strName = dlg.Name();
    }
}

void COperatorListCtrl::OnOpenItem()
{
    OnModifyItem();
}

void COperatorListCtrl::OnModifyItem()
{
    const int nRow = selectedRow();
    if (nRow < 0)
        return;
    m_current = m_aOperators.value(nRow);
    COperatorEditDlg dlg(m_app, m_pDb, m_current.m_strCode, m_current.m_strName, false, m_pStore, window());
    if (dlg.exec() != QDialog::Accepted) {
        // A change refused as another program's meanwhile: the list shows the file.
        ReloadShowing(m_current.m_strCode);
        return;
    }
    if (dlg.Code() == m_current.m_strCode && dlg.Name() == m_current.m_strName)
        return;
    // The open year file keeps the name of the operator logged in, so a new name has to be set
    // there too.
    if (m_current.m_strCode == m_app.YearFile().GetOperatorNo())
        m_app.YearFile().SetOperatorName(dlg.Name());
    ReloadShowing(dlg.Code());
}

void COperatorListCtrl::OnDeleteItem()
{
    const int nRow = selectedRow();
    if (nRow <= 0)
        return;
    const COperatorRecord record = m_aOperators.value(nRow);
    if (record.m_strCode == kSystemManagerCode)
        return;
    const COperatorAdmin::DeleteResult result =
        COperatorAdmin(m_app, m_pDb).DeleteOperator(record.m_strCode, record.m_strName);
    if (result == COperatorAdmin::DeleteResult::Refused)
        return;
    // Failed too may be another program's change meanwhile: the list shows the file.
    Reload();
    // The selection stays at the same place: of five rows, deleting row 2 selects the new row 2,
    // deleting row 4 gives min(4, 3) = 3.
    ShowRow(std::min(nRow, GetItemCount() - 1));
}
