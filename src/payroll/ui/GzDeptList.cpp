#include "payroll/ui/GzDeptList.h"

#include "common/QkCommandIds.h"
#include "payroll/GzDeptEmployeeRules.h"
#include "payroll/PayrollCommandIds.h"
#include "payroll/ui/GzDeptEditDlg.h"
#include "payroll/ui/PayrollListParts.h"
#include "platform/CommandIds.h"
#include "platform/Database.h"
#include "platform/ErrorBoundary.h"
#include "platform/Message.h"
#include "platform/ui/CommandTable.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QMenu>

CGzDeptList::CGzDeptList(Database* pDb, CDlgPlacementStore* pStore, QWidget* pParent)
    : CQkListCtrl(pParent), m_pDb(pDb), m_pStore(pStore)
{
    addCommand(PayrollCmd::ClearValues, [this] { OnClearValues(); });
}

void CGzDeptList::Reload()
{
    DeleteAllItems();
    m_departments.clear();
    RunAtBoundary([this] { GzDwRecord::LoadAll(m_departments, {}, {}, m_pDb); });
    for (const GzDwRecord& d : std::as_const(m_departments))
        AddRow({d.strCode, d.strName}, 0);
}

void CGzDeptList::SelectOnly(const QStringList& codes)
{
    currentView()->clearSelection();
    SelectItemsByText(codes);
}

QString CGzDeptList::GetDatabaseName() const
{
    return m_pDb->path();
}

void CGzDeptList::GetIconIDs(QList<int>& ids) const
{
    ids.append(600);
}

bool CGzDeptList::GetPrintInfo(int* pnPrintID, QString& strTitle) const
{
    return PayrollPrintInfo(this, pnPrintID, strTitle);
}

void CGzDeptList::PrepareContextMenu(QMenu* pPopup)
{
    InsertMenuCommand(pPopup,
                      commandTable()->createAction(
                          {PayrollCmd::ClearValues, QStringLiteral("清空所选部门和格式的月数据")}, pPopup),
                      Cmd::EditCopy);
    RemoveMenuCommands(pPopup, {Cmd::EditPaste, Cmd::EditCut, Cmd::EditCopy});
}

bool CGzDeptList::IsCommandAllowed(int nId) const
{
    const int nSelected = GetSelectedCount();
    switch (nId) {
    case QkCmd::NewItem:
        // Code 00 is no department: with 99 rows no code is left.
        return GetItemCount() < GzDeptEmployeeRules::kMaxDepartments;
    case QkCmd::OpenItem:
        return m_bMultiOpen ? nSelected > 0 : nSelected == 1;
    case QkCmd::ModifyItem:
        return nSelected == 1;
    case QkCmd::DeleteItem:
    case PayrollCmd::ClearValues:
        return nSelected > 0;
    case Cmd::EditCopy:
    case Cmd::EditCut:
    case Cmd::EditPaste:
        return false;
    default:
        return true;
    }
}

void CGzDeptList::OnNewItem()
{
    if (!IsCommandAllowed(QkCmd::NewItem))
        return;
    const int nRow = GetSelectedCount() > 0 ? GetFirstSelectedItem() : GetItemCount() - 1;
    CGzDeptEditDlg dlg(m_pDb, m_departments.value(nRow), true, m_pStore, window());
    QStringList added;
    while (dlg.exec() == QDialog::Accepted) {
        Reload();
        SelectOnly({dlg.Record().strCode});
        added.append(dlg.Record().strCode);
        if (!IsCommandAllowed(QkCmd::NewItem))
            break;
    }
    GzDeptEmployeeRules::LogNewDepartments(added);
}

void CGzDeptList::OnOpenItem()
{
    if (!IsCommandAllowed(QkCmd::OpenItem))
        return;
    if (auto* pDlg = qobject_cast<QDialog*>(window()))
        pDlg->accept();
}

void CGzDeptList::OnModifyItem()
{
    if (GetSelectedCount() == 0)
        return;
    const GzDwRecord before = m_departments.value(GetFirstSelectedItem());
    CGzDeptEditDlg dlg(m_pDb, before, false, m_pStore, window());
    if (dlg.exec() != QDialog::Accepted || dlg.Record() == before)
        return;
    GzDeptEmployeeRules::LogDepartmentChange(before, dlg.Record());
    Reload();
    SelectOnly({dlg.Record().strCode});
}

void CGzDeptList::OnDeleteItem()
{
    QStringList codes;
    if (GetSelectedKeys(codes) == 0)
        return;
    const int nFirst = GetFirstSelectedItem();
    GzDeptEmployeeRules(m_pDb).DeleteDepartments(codes);
    Reload();
    if (GetItemCount() > 0)
        SelectOnly({GetItemText(std::min(nFirst, GetItemCount() - 1), 0)});
}

void CGzDeptList::OnClearValues()
{
    QStringList codes;
    const int nCount = GetSelectedKeys(codes);
    if (nCount == 0)
        return;
    const QString question =
        QStringLiteral("数据被清空后，不能恢复！\n\n真的要清空这%1个部门的%2格式%3月份的工资数据吗？")
            .arg(QString::number(nCount), m_strFormat, m_strMonth);
    if (ShowMessage(question, Msg::YesNo | Msg::IconQuestion) != Msg::IdYes)
        return;
    GzDeptEmployeeRules(m_pDb).ClearDepartmentValues(codes, m_strFormat, m_strMonth);
}
