/*
 * Carries out the list commands on a template's working copy, while the derived lists supply the
 * item dialog, the clip text and the removal. After an edit or a paste the rows are rebuilt with
 * Fill and selected again, since the old selection belongs to the old rows. Row numbers are the
 * link between list and working copy, so they are taken before a refill and used after it.
 */
#include "forms/ui/TemplateItemListCtrl.h"

#include "common/QkCommandIds.h"
#include "common/ui/QkClipboard.h"
#include "forms/FormCommandIds.h"
#include "forms/FormCommands.h"
#include "forms/TemplateItemEdits.h"
#include "platform/CommandCatalog.h"
#include "platform/CommandIds.h"
#include "platform/ui/CommandTable.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QStandardItemModel>

CTemplateItemListCtrl::CTemplateItemListCtrl(CQkDoc* pDoc, CQkFormTemplate* pTemplate,
                                             CDlgPlacementStore* pStore, QWidget* pParent)
    : CQkListCtrl(pParent), m_pDoc(pDoc), m_pTemplate(pTemplate), m_pStore(pStore)
{
    addCommand(FormCmd::Defaults, [this] { OnDefaults(); });
}

int CTemplateItemListCtrl::SelectedRow() const
{
    return GetSelectedCount() == 1 ? GetFirstSelectedItem() : -1;
}

// The old selection is cleared before nRow is checked, so a row outside the list leaves nothing
// selected.
void CTemplateItemListCtrl::SelectOnly(int nRow)
{
    currentView()->clearSelection();
    const QModelIndex index = model()->index(nRow, 0);
    if (!index.isValid())
        return;
    QItemSelectionModel* pSelection = currentView()->selectionModel();
    pSelection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    currentView()->scrollTo(index);
}

// The first row goes through SelectOnly, which drops any older selection and sets the focus; the
// others are added to it. With nLast below nFirst the list is only refilled.
void CTemplateItemListCtrl::FillAndSelect(int nFirst, int nLast)
{
    Fill();
    for (int nRow = nFirst; nRow <= nLast; ++nRow)
        if (nRow == nFirst)
            SelectOnly(nRow);
        else
            SetItemSelected(nRow, true);
}

void CTemplateItemListCtrl::PrepareMenu(QMenu* pPopup, const QList<int>& ids)
{
    // actions() returns a copy of the list, so deleting an action, which also takes it out of the
    // popup, does not disturb the loop.
    for (QAction* pAction : pPopup->actions())
        if (ids.contains(CommandTable::commandId(pAction)))
            delete pAction;
    QAction* pDefaults = commandTable()->createAction(FormWindowCommands().item(FormCmd::Defaults), pPopup);
    const QList<QAction*> actions = pPopup->actions();
    // Inserting before the present second entry makes this one the second; with fewer than two
    // entries the null pointer appends it.
    pPopup->insertAction(actions.size() > 1 ? actions[1] : nullptr, pDefaults);
}

// Commands from OpenItem to ModifyItem and the deletion need exactly one selected row, so
// selecting two disables them. Cut is refused, and other commands are allowed.
bool CTemplateItemListCtrl::IsCommandAllowed(int nId) const
{
    const int nRow = SelectedRow();
    if (nId >= QkCmd::OpenItem && nId <= QkCmd::ModifyItem)
        return nRow >= 0;
    if (nId == QkCmd::DeleteItem)
        return nRow >= 0 && CanDeleteItem(nRow);
    return nId != Cmd::EditCut;
}

// The cut flag is ignored: rows are copied in list order and stay in the list. An empty selection
// leaves the clipboard alone.
void CTemplateItemListCtrl::CopySelection(bool)
{
    QList<int> rows;
    for (int nRow = 0; nRow < GetItemCount(); ++nRow)
        if (IsItemSelected(nRow))
            rows.append(nRow);
    if (!rows.isEmpty())
        SetClipboardText(ClipText(rows), GetClipboardFormat());
}

int CTemplateItemListCtrl::GetClipboardKeys(QStringList& keys, bool* pbCut)
{
    QString text;
    keys = GetClipboardText(text, GetClipboardFormat()) ? TemplateItems::ClipLines(text) : QStringList();
    if (pbCut)
        *pbCut = false;
    return int(keys.size());
}

// A new item needs no single selection; the first selected row is only handed to EditItem, which
// may get -1.
void CTemplateItemListCtrl::OnNewItem()
{
    showEdited(EditItem(GetFirstSelectedItem(), true));
}

void CTemplateItemListCtrl::OnModifyItem()
{
    if (const int nRow = SelectedRow(); nRow >= 0)
        showEdited(EditItem(nRow, false));
}

void CTemplateItemListCtrl::showEdited(int nRow)
{
    if (nRow < 0)
        return;
    Fill();
    SelectOnly(nRow);
}

// There is no refill here, because RemoveItem also takes the row out of the list.
void CTemplateItemListCtrl::OnDeleteItem()
{
    const int nRow = SelectedRow();
    if (nRow >= 0 && CanDeleteItem(nRow))
        RemoveItem(nRow);
}

void CTemplateItemListCtrl::OnPaste()
{
    QStringList lines;
    GetClipboardKeys(lines, nullptr);
    // The count is taken before appending, so it is the row of the first new item: with 5 rows and
    // 2 items added, rows 5 to 6 are selected. This needs AppendClipLines to add at the end and
    // Fill to keep that order.
    const int nFirst = GetItemCount();
    if (const int nAdded = AppendClipLines(lines); nAdded > 0)
        FillAndSelect(nFirst, nFirst + nAdded - 1);
}
