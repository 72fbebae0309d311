/*
 * Shows the departments and runs the commands on them. Reload adds the rows in the order of
 * m_departments, so a row number is also an index into that array, and the handlers rely on this
 * to turn a selection into records. Input goes through CGzDeptEditDlg; deleting, clearing and
 * logging go through GzDeptEmployeeRules. The permission flags are tested again in the handlers,
 * not only when a menu is built.
 */
#include "payroll/ui/GzDeptList.h"

#include "common/QkCommandIds.h"
#include "payroll/GzDeptEmployeeRules.h"
#include "payroll/PayrollCommandIds.h"
#include "payroll/ui/GzDeptEditDlg.h"
#include "platform/CommandIds.h"
#include "platform/ErrorBoundary.h"
#include "platform/Message.h"

CGzDeptList::CGzDeptList(Database* pDb, CDlgPlacementStore* pStore, QWidget* pParent)
    : CGzSettingsList(pDb, pStore, pParent)
{
    addCommand(PayrollCmd::ClearValues, [this] { OnClearValues(); });
}

void CGzDeptList::Reload()
{
    DeleteAllItems();
    m_departments.clear();
    RunAtBoundary([this] { GzDwRecord::LoadAll(m_departments, {}, {}, m_pDb); });
    // Rows are made from the array after the boundary, so even after a failed read they match what
    // the array holds.
    for (const GzDwRecord& d : std::as_const(m_departments))
        AddRow({d.strCode, d.strName}, 0);
}

void CGzDeptList::GetIconIDs(QList<int>& ids) const
{
    ids.append(600);
}

void CGzDeptList::PrepareContextMenu(QMenu* pPopup)
{
    InsertClearValues(pPopup, QStringLiteral("清空所选部门和格式的月数据"));
    RemoveMenuCommands(pPopup, {Cmd::EditPaste, Cmd::EditCut, Cmd::EditCopy});
}

// For modify and delete the flag only narrows the base class's answer; the cases for New, Open and
// clearing decide without asking it.
bool CGzDeptList::IsCommandAllowed(int nId) const
{
    const int nSelected = GetSelectedCount();
    switch (nId) {
    case QkCmd::NewItem:
        // Code 00 is no department: with 99 rows no code is left.
        return m_bMayChangeDepartments && GetItemCount() < GzDeptEmployeeRules::kMaxDepartments;
    case QkCmd::ModifyItem:
    case QkCmd::DeleteItem:
        return m_bMayChangeDepartments && CGzSettingsList::IsCommandAllowed(nId);
    case QkCmd::OpenItem:
        return m_bMultiOpen ? nSelected > 0 : nSelected == 1;
    case PayrollCmd::ClearValues:
        // Dialog 910 sets no month and format: there is nothing to clear.
        return m_bMayClearValues && nSelected > 0 && !m_strMonth.isEmpty() && !m_strFormat.isEmpty();
    case Cmd::EditCopy:
    case Cmd::EditPaste:
        return false;
    default:
        return CGzSettingsList::IsCommandAllowed(nId);
    }
}

void CGzDeptList::OnNewItem()
{
    if (!IsCommandAllowed(QkCmd::NewItem))
        return;
    // value() gives an empty record when the start row is out of range, as in an empty list.
    CGzDeptEditDlg dlg(m_pDb, m_departments.value(StartRow()), true, m_pStore, window());
    QStringList added;
    // One dialog object serves the whole run. Each acceptance has already stored a department; the
    // loop ends on cancel or once New is no longer allowed, as when the 99th row has been added.
    while (dlg.exec() == QDialog::Accepted) {
        ShowSaved(dlg.Record().strCode);
        added.append(dlg.Record().strCode);
        if (!IsCommandAllowed(QkCmd::NewItem))
            break;
    }
    // Logged once for the run, after the last dialog; the list is empty if the first one was
    // cancelled.
    GzDeptEmployeeRules::LogNewDepartments(added);
}

void CGzDeptList::OnModifyItem()
{
    if (GetSelectedCount() == 0 || !m_bMayChangeDepartments)
        return;
    const GzDwRecord before = m_departments.value(GetFirstSelectedItem());
    CGzDeptEditDlg dlg(m_pDb, before, false, m_pStore, window());
    // Confirming without a change leaves neither a log entry nor a refresh.
    if (dlg.exec() != QDialog::Accepted || dlg.Record() == before)
        return;
    GzDeptEmployeeRules::LogDepartmentChange(before, dlg.Record());
    ShowSaved(dlg.Record().strCode);
}

void CGzDeptList::OnDeleteItem()
{
    const GzDwRecordArray departments = selectedDepartments();
    if (!m_bMayChangeDepartments || departments.isEmpty())
        return;
    // Noted before the deletion, while the selection still exists, to place the list afterwards.
    const int nFirst = GetFirstSelectedItem();
    GzDeptEmployeeRules(m_pDb).DeleteDepartments(departments);
    ShowAfterDelete(nFirst);
}

void CGzDeptList::OnClearValues()
{
    const GzDwRecordArray departments = selectedDepartments();
    if (departments.isEmpty() || !IsCommandAllowed(PayrollCmd::ClearValues))
        return;
    // The command test above ensures that month and format are set, so no gap appears in the text.
    // Three departments, format 2 and month 05 read 这3个部门的2格式05月份.
    const QString question =
        QStringLiteral("数据被清空后，不能恢复！\n\n真的要清空这%1个部门的%2格式%3月份的工资数据吗？")
            .arg(QString::number(departments.size()), m_strFormat, m_strMonth);
    if (ShowMessage(question, Msg::YesNo | Msg::IconQuestion) != Msg::IdYes)
        return;
    // The rows show code and name, not salary values, so a successful clearing needs no refresh.
    if (!GzDeptEmployeeRules(m_pDb).ClearDepartmentValues(departments, m_strFormat, m_strMonth))
        Reload();
}

// The selected departments as the list read them.
GzDwRecordArray CGzDeptList::selectedDepartments() const
{
    GzDwRecordArray departments;
    for (int i = 0; i < m_departments.size(); ++i)
        if (IsItemSelected(i))
            departments.append(m_departments[i]);
    return departments;
}
