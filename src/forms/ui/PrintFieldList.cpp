/*
 * Lists the print fields of one item and runs the commands that add, change, delete or reset them.
 * Changes are made in the database first, by the field dialog, by a row delete or by the item's
 * module; Fill then reads the rows anew and SelectOnly puts the selection back, which the reload
 * has cleared. The number in column 0 identifies a field, since its row can change with each
 * reload. m_nItem holds the current item, and a negative value switches the commands off.
 */
#include "forms/ui/PrintFieldList.h"

#include "common/QkCommandIds.h"
#include "common/QkPrintField.h"
#include "common/SysCsTabRow.h"
#include "forms/FormCommandIds.h"
#include "forms/FormCommands.h"
#include "forms/SpecialPrintRules.h"
#include "forms/ui/PrintFieldDlg.h"
#include "forms/ui/TestPagePrintJob.h"
#include "platform/CommandCatalog.h"
#include "platform/CommandIds.h"
#include "platform/Database.h"
#include "platform/Message.h"
#include "platform/ui/CommandTable.h"
#include "module/QkModuleContext.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QStandardItemModel>
#include <QTableView>

#include <algorithm>

CPrintFieldList::CPrintFieldList(CQkModuleContext& app, Database* pDb, QWidget* pParent)
    : CQkListCtrl(pParent), m_app(app), m_pDb(pDb)
{
    setObjectName(QStringLiteral("1004"));
    Initialize();
    InsertColumns({60, 150, 120, 60, 60, 60, 60, 120, 150},
                  {QStringLiteral("序号"), QStringLiteral("字域名称"), QStringLiteral("打印坐标"),
                   QStringLiteral("字高"), QStringLiteral("字粗"), QStringLiteral("斜体"),
                   QStringLiteral("下划线"), QStringLiteral("字样"), QStringLiteral("打印宽度")});
    // The cast gives null when the current view is not a table, and the grid is then left alone.
    if (auto* pTable = qobject_cast<QTableView*>(currentView()))
        pTable->setShowGrid(true);
    addCommand(FormCmd::PrintChart, [this] { OnPrintChart(); });
    addCommand(FormCmd::RestoreDefaults, [this] { OnRestoreDefaults(); });
}

void CPrintFieldList::Fill(int nItem)
{
    // Set before the early return, so that a negative item also makes IsCommandAllowed refuse.
    m_nItem = nItem;
    DeleteAllItems();
    if (nItem < 0)
        return;
    CQkPrintFieldArray fields;
    CQkPrintField().LoadAll(nItem, fields, m_pDb);
    // An item without rows gets its defaults written by GetSpecialPrintItems, and the second load
    // picks them up. The ids and names are not used here. If there are still no fields, the list
    // stays empty.
    if (fields.isEmpty()) {
        QList<int> ids;
        QStringList names;
        m_app.GetSpecialPrintItems(0, nItem, &ids, &names, m_pDb);
        CQkPrintField().LoadAll(nItem, fields, m_pDb);
    }
    for (const CQkPrintField& field : fields)
        AddRow(SpecialPrint::FieldRowTexts(field), 0);
}

// Reads the number back from the cell text, so column 0 must go on holding the plain number.
int CPrintFieldList::FieldNumber(int nRow) const
{
    return GetItemText(nRow, 0).toInt();
}

void CPrintFieldList::PrepareContextMenu(QMenu* pPopup)
{
    // Cut is kept for the moment as the place to insert at, because insertAction puts an action
    // before a given one. The chart, the defaults and a separator thus end up in that order where
    // cut stood, and cut is deleted last.
    QAction* pCut = nullptr;
    for (QAction* pAction : pPopup->actions()) {
        const int nId = CommandTable::commandId(pAction);
        if (nId == Cmd::EditCut)
            pCut = pAction;
        else if (nId == Cmd::EditCopy || nId == Cmd::EditPaste)
            delete pAction;
    }
    if (!pCut)
        return;
    pPopup->insertAction(
        pCut, commandTable()->createAction(FormWindowCommands().item(FormCmd::PrintChart), pPopup));
    pPopup->insertAction(
        pCut, commandTable()->createAction(FormWindowCommands().item(FormCmd::RestoreDefaults), pPopup));
    pPopup->insertSeparator(pCut);
    delete pCut;
}

bool CPrintFieldList::IsCommandAllowed(int nId) const
{
    if (m_nItem < 0)
        return false;
    // Deleting needs a single selected row whose number is not below kFirstUserField: with a limit
    // of 1000, field 999 stays and field 1000 can go.
    if (nId == QkCmd::DeleteItem)
        return GetSelectedCount() == 1 &&
               FieldNumber(GetFirstSelectedItem()) >= SpecialPrint::kFirstUserField;
    return true;
}

QString CPrintFieldList::GetDatabaseName() const
{
    return m_pDb ? m_pDb->path() : QString();
}

int CPrintFieldList::GetColumnFormat(int nColumn) const
{
    // 序号, 字高, 字粗 and 打印宽度 are numbers.
    return nColumn == 0 || nColumn == 3 || nColumn == 4 || nColumn == 8 ? AlignRight : AlignLeft;
}

void CPrintFieldList::GetIconIDs(QList<int>& ids) const
{
    ids = {622};
}

void CPrintFieldList::OnNewItem()
{
    // Runs until EditField returns -1 on Cancel. Each round makes a new dialog, which asks for a
    // fresh number after the previous field has been stored.
    for (;;) {
        const int nNumber = EditField(0, true);
        if (nNumber < 0)
            return;
        Fill(m_nItem);
        SelectOnly(RowOfField(nNumber));
    }
}

void CPrintFieldList::OnModifyItem()
{
    const int nRow = GetFirstSelectedItem();
    if (nRow < 0)
        return;
    const int nNumber = EditField(FieldNumber(nRow), false);
    if (nNumber < 0)
        return;
    // The dialog may have changed the number, so the row is looked up by the number it returned: a
    // field renumbered from 1002 to 1005 is found at its new place.
    Fill(m_nItem);
    SelectOnly(RowOfField(nNumber));
}

void CPrintFieldList::OnDeleteItem()
{
    const int nRow = GetFirstSelectedItem();
    if (nRow < 0)
        return;
    CSysCsTabRow(m_pDb).Delete(m_nItem, FieldNumber(nRow));
    Fill(m_nItem);
    // Selects the field that moved up into the gap, or the new last one. Deleting row 4 of five
    // leaves four rows, so min(4, 3) selects row 3; an emptied list gives -1, which selects
    // nothing.
    SelectOnly(std::min(nRow, GetItemCount() - 1));
}

void CPrintFieldList::OnPrintChart()
{
    CTestPagePrintJob job;
    job.DoPrint(Cmd::FilePrintDirect);
}

void CPrintFieldList::OnRestoreDefaults()
{
    // Any answer but yes leaves the fields as they are.
    if (ShowMessage(QStringLiteral("真的要恢复默认值值？"), Msg::IconQuestion | Msg::YesNo) != Msg::IdYes)
        return;
    QList<int> ids;
    QStringList names;
    m_app.GetSpecialPrintItems(0, m_nItem, &ids, &names, m_pDb);
    Fill(m_nItem);
}

// The dialog has already stored the field when it is accepted, so callers need only the number to
// find the row again.
int CPrintFieldList::EditField(int nNumber, bool bNew)
{
    CPrintFieldDlg dlg(m_pDb, m_nItem, nNumber, bNew, &m_app.Placements(), this);
    if (dlg.exec() != QDialog::Accepted)
        return -1;
    return dlg.Field().m_nNumber;
}

void CPrintFieldList::SelectOnly(int nRow)
{
    // Cleared before the test, so that a negative row leaves nothing selected.
    currentView()->clearSelection();
    if (nRow < 0)
        return;
    const QModelIndex index = model()->index(nRow, 0);
    currentView()->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                                QItemSelectionModel::Rows);
    currentView()->scrollTo(index);
}

// Returns -1 for a number that is not listed, which SelectOnly takes as no row.
int CPrintFieldList::RowOfField(int nNumber) const
{
    for (int i = 0; i < GetItemCount(); ++i)
        if (FieldNumber(i) == nNumber)
            return i;
    return -1;
}
