/*
 * Shows a template's columns as rows and applies the operator's actions to that same template. A
 * row's number is the column's index in m_arrColumns, so OnDefaults and RemoveItem rebuild the
 * rows through Fill after changing the columns. A check box takes another path: the model's
 * itemChanged signal reaches onItemChanged, which stores the new state or puts the old one back.
 */
#include "forms/ui/ColumnListCtrl.h"

#include "common/QkCommandIds.h"
#include "forms/QkDoc.h"
#include "forms/TemplateItemEdits.h"
#include "forms/ui/ColumnEditDlg.h"
#include "platform/CommandIds.h"

#include <QStandardItemModel>

CColumnListCtrl::CColumnListCtrl(CQkDoc* pDoc, CQkFormTemplate* pTemplate, CDlgPlacementStore* pStore,
                                 QWidget* pParent)
    : CTemplateItemListCtrl(pDoc, pTemplate, pStore, pParent)
{
    setObjectName(QStringLiteral("1007"));
    Initialize();
    SetSingleSelection(true);
    AddExtendedStyle(ExCheckBoxes);
    InsertColumns({50, 100, 100, 50, 50, 60, 60, 60, 75, 75, 75, 70},
                  {QStringLiteral("栏序"), QStringLiteral("栏名称"), QStringLiteral("栏公式"),
                   QStringLiteral("栏类型"), QStringLiteral("值类型"), QStringLiteral("对齐方式"),
                   QStringLiteral("显示宽度"), QStringLiteral("编辑宽度"), QStringLiteral("至少小数位"),
                   QStringLiteral("至多小数位"), QStringLiteral("放缩因子"), QStringLiteral("合计栏")});
    connect(model(), &QStandardItemModel::itemChanged, this, &CColumnListCtrl::onItemChanged);
    Fill();
}

void CColumnListCtrl::Fill()
{
    m_bFilling = true;
    DeleteAllItems();
    QList<CQkFormColumn>& columns = m_pTemplate->m_arrColumns;
    for (int i = 0; i < columns.size(); ++i) {
        // Filling also updates the template. With code 5, a use of 1 stores 105 in nType and a use
        // of 0 stores 5; any other answer leaves nType alone.
        if (const int nCode = columns[i].KindCode(); nCode != 0) {
            const int nUse = m_pDoc->GetColumnUse(m_pTemplate, i);
            if (nUse == 0 || nUse == 1)
                columns[i].nType = nCode + (nUse == 1 ? 100 : 0);
        }
        AddRow(TemplateItems::ColumnRowTexts(columns[i], i), 0);
        SetItemCheck(i, columns[i].IsShown());
    }
    // 栏序 beside its check box and icon: "4" and "15" stand apart from them.
    WidenColumnToContents(0);
    m_bFilling = false;
}

void CColumnListCtrl::onItemChanged(QStandardItem* pItem)
{
    // Only the first cell carries the check box; the row test guards the index used below.
    if (m_bFilling || pItem->column() != 0 || pItem->row() >= m_pTemplate->m_arrColumns.size())
        return;
    const int nRow = pItem->row();
    CQkFormColumn& column = m_pTemplate->m_arrColumns[nRow];
    const bool bChecked = GetItemCheck(nRow);
    // The signal comes for any change of an item, such as its text, so an unchanged check ends
    // here.
    if (bChecked == column.IsShown())
        return;
    if (column.KindCode() != 0 && m_pDoc->GetColumnUse(m_pTemplate, nRow) != 2) {
        // Putting the check back raises the same signal again; the flag keeps that call from being
        // handled as the operator's.
        m_bFilling = true;
        SetItemCheck(nRow, column.IsShown());
        m_bFilling = false;
        return;
    }
    TemplateItems::SetColumnShown(m_pTemplate, nRow, bChecked);
}

void CColumnListCtrl::OnDefaults()
{
    m_pDoc->CreateDefaultColumns(m_pTemplate);
    Fill();
}

void CColumnListCtrl::PrepareContextMenu(QMenu* pPopup)
{
    PrepareMenu(pPopup, {QkCmd::OpenItem, Cmd::EditCut, Cmd::EditCopy, Cmd::EditPaste, Cmd::EditSelectAll,
                         QkCmd::InvertSelection});
}

// Cut, copy and paste stand in the popup menu but are refused here; modifying needs a selected
// row, and deleting follows the base class.
bool CColumnListCtrl::IsCommandAllowed(int nId) const
{
    switch (nId) {
    case QkCmd::ModifyItem:
        return SelectedRow() >= 0;
    case QkCmd::DeleteItem:
        return CTemplateItemListCtrl::IsCommandAllowed(nId);
    case Cmd::EditCopy:
    case Cmd::EditCut:
    case Cmd::EditPaste:
        return false;
    default:
        return true;
    }
}

int CColumnListCtrl::GetColumnFormat(int nColumn) const
{
    return nColumn <= 2 ? AlignLeft : AlignCenter;
}

void CColumnListCtrl::GetIconIDs(QList<int>& ids) const
{
    ids = {626};
}

// With no row selected nRow may be -1, and 0 is used instead. Returns the row the column was
// stored at, or -1 if the dialog was cancelled.
int CColumnListCtrl::EditItem(int nRow, bool bNew)
{
    CColumnEditDlg dlg(m_pDoc, m_pTemplate, std::max(nRow, 0), bNew, m_pStore, this);
    return dlg.exec() == QDialog::Accepted ? dlg.m_nPosition - 1 : -1;
}

bool CColumnListCtrl::CanDeleteItem(int nRow) const
{
    return m_pTemplate->m_arrColumns[nRow].KindCode() == 0;
}

void CColumnListCtrl::RemoveItem(int nRow)
{
    TemplateItems::RemoveColumn(m_pTemplate, nRow);
    Fill();
    // After deleting row 4 of five, min(4, 3) selects the new last row.
    SelectOnly(std::min(nRow, GetItemCount() - 1));
}
