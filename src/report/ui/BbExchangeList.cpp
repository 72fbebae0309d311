/*
 * Keeps the reports to transfer as rows of target number, source number and name, of which the
 * target can be edited in place. m_targets repeats the accepted targets row by row, so that an
 * edit can be recognized, checked and taken back; code that adds or removes rows has to change
 * both. m_bFilling is set while the code itself writes to the model, which keeps itemChanged from
 * treating that as an edit. The owner hears of selections, deletions and new targets through
 * callbacks.
 */
#include "report/ui/BbExchangeList.h"

#include "common/QkCommandIds.h"
#include "common/ui/MenuCommand.h"
#include "platform/CommandIds.h"
#include "platform/Message.h"
#include "report/QkbbData.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QScopedValueRollback>
#include <QStandardItemModel>

CBbExchangeList::CBbExchangeList(bool bExport, QWidget* pParent) : CQkListCtrl(pParent), m_bExport(bExport)
{
    setObjectName(QStringLiteral("1095"));
    SetSingleSelection(true);
    InsertColumns({100, 100, 160},
                  {QStringLiteral("上报表号"), QStringLiteral("原表号"), QStringLiteral("原表名")});
    // The label (column 0) is edited in place, as with 编辑上报表号.
    currentView()->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    // itemChanged also fires for icons and flags, so the text is compared with the accepted
    // target. The size test covers a row that is in the model but not yet in m_targets.
    connect(model(), &QStandardItemModel::itemChanged, this, [this](QStandardItem* pItem) {
        if (!m_bFilling && pItem->column() == 0 && pItem->row() < m_targets.size() &&
            pItem->text() != m_targets[pItem->row()])
            EndLabelEdit(pItem->row(), pItem->text());
    });
    connect(currentView()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& index) {
                // The key is the source number on export, where the tree shows the current
                // reports, and the target on import, where it shows the preview.
                if (m_selected && index.isValid())
                    m_selected(GetItemText(index.row(), m_bExport ? 1 : 0));
            });
}

QList<BbExchangeRow> CBbExchangeList::Rows() const
{
    QList<BbExchangeRow> rows;
    for (int i = 0; i < GetItemCount(); ++i)
        rows.append({GetItemText(i, 0), GetItemText(i, 1), GetItemText(i, 2)});
    return rows;
}

// Replaces all rows without calling m_rowsChanged, so the caller refreshes what depends on them.
// AppendRow sets m_bFilling too, but its rollback restores true, and the guard holds until the end
// here.
void CBbExchangeList::SetRows(const QList<BbExchangeRow>& rows)
{
    const QScopedValueRollback filling(m_bFilling, true);
    DeleteAllItems();
    m_targets.clear();
    for (const BbExchangeRow& row : rows)
        AppendRow(row);
}

int CBbExchangeList::AppendRow(const BbExchangeRow& row)
{
    const QScopedValueRollback filling(m_bFilling, true);
    const int nItem = CQkListCtrl::AddRow({row.strTarget, row.strSource, row.strName});
    model()->item(nItem, 0)->setEditable(true);
    // Keeps the index in m_targets equal to the row number.
    m_targets.append(row.strTarget);
    return nItem;
}

// A report is listed once, judged by its source number; a second attempt returns false and changes
// nothing. A new row becomes the only selected one.
bool CBbExchangeList::AddRow(const BbExchangeRow& row)
{
    for (int i = 0; i < GetItemCount(); ++i)
        if (GetItemText(i, 1) == row.strSource)
            return false;
    const int nItem = AppendRow(row);
    for (int i = 0; i < GetItemCount(); ++i)
        SetItemSelected(i, i == nItem);
    return true;
}

void CBbExchangeList::UpdateImages(const CBbCatalogArray& current)
{
    const QScopedValueRollback filling(m_bFilling, true);
    const QList<BbExchangeRow> rows = Rows();
    // The rows extend the catalogue first, so each row is checked together with the others and not
    // against the data file alone.
    const CBbCatalogArray known = CBbImportPlan::WithIncomingMothers(rows, current);
    for (int i = 0; i < rows.size(); ++i)
        if (QStandardItem* pItem = model()->item(i, 0))
            pItem->setIcon(m_images.value(CBbImportPlan::CheckMapping(rows[i], known) ? 0 : 1));
}

void CBbExchangeList::EndLabelEdit(int nItem, const QString& strText)
{
    const QString strOld = m_targets.value(nItem).trimmed();
    const QString strNew = strText.trimmed();
    // SetItemText below fires itemChanged again; the guard keeps that from leading back into this
    // method.
    const QScopedValueRollback filling(m_bFilling, true);
    if (!CBbImportPlan::IsValidTarget(strNew)) {
        // The length is taken of all that follows the first backslash: for "12\3\1" that is "3\1",
        // three characters with the separator.
        ShowMessage(strNew.section(u'\\', 1).size() > kMaxSubNo
                        ? QStringLiteral("子表号超长（最多%1个字符）！").arg(kMaxSubNo)
                        : QStringLiteral("上报表号中有非法字符！"),
                    Msg::IconError);
        SetItemText(nItem, 0, m_targets.value(nItem));
        return;
    }
    // Written back even if nothing else changed: " 12 " typed over "12" shows as "12" again,
    // without a callback.
    SetItemText(nItem, 0, strNew);
    if (strNew == strOld)
        return;
    // Stored before the callback, so the owner finds row and m_targets in agreement.
    m_targets[nItem] = strNew;
    if (m_targetChanged)
        m_targetChanged(nItem);
}

void CBbExchangeList::SelectKey(const QString& strKey)
{
    const int nColumn = m_bExport ? 1 : 0;
    for (int i = 0; i < GetItemCount(); ++i) {
        if (GetItemText(i, nColumn) != strKey)
            continue;
        // Skipping a row that is already selected ends the exchange of selections with the tree.
        // An unknown key leaves the selection as it is.
        if (GetFirstSelectedItem() != i) {
            for (int k = 0; k < GetItemCount(); ++k)
                SetItemSelected(k, k == i);
            const QModelIndex index = model()->index(i, 0);
            // NoUpdate moves the current index without touching the selection made just above.
            currentView()->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
            currentView()->scrollTo(index);
        }
        return;
    }
}

void CBbExchangeList::PrepareContextMenu(QMenu* pPopup)
{
    for (const int nId : {int(QkCmd::NewItem), int(QkCmd::OpenItem), int(Cmd::EditCut), int(Cmd::EditCopy),
                          int(Cmd::EditPaste), int(Cmd::EditSelectAll)})
        delete FindMenuCommand(pPopup, nId);
    if (QAction* pModify = FindMenuCommand(pPopup, QkCmd::ModifyItem))
        pModify->setText(QStringLiteral("编辑上报表号(&M)\tCtrl+M"));
}

bool CBbExchangeList::IsCommandAllowed(int nId) const
{
    return nId != Cmd::EditPaste && nId != QkCmd::NewItem && nId != Cmd::EditCopy && nId != Cmd::EditCut &&
           nId != Cmd::EditSelectAll;
}

// A row that loads shows the report's picture, one that will not the cross
// of a failed check (700 is the tick of a check passed).
void CBbExchangeList::GetIconIDs(QList<int>& ids) const
{
    // The order matters: UpdateImages uses index 0 for a row that passes the check and index 1 for
    // one that fails.
    ids = {625, 701};
}

void CBbExchangeList::OnModifyItem()
{
    const int nItem = GetFirstSelectedItem();
    if (nItem < 0)
        return;
    // Only opens the editor; the finished text arrives through itemChanged and is checked in
    // EndLabelEdit.
    currentView()->edit(model()->index(nItem, 0));
}

void CBbExchangeList::OnDeleteItem()
{
    const int nItem = GetFirstSelectedItem();
    if (nItem < 0)
        return;
    DeleteItem(nItem);
    // Removed before m_rowsChanged, as the owner reads the rows again in that call.
    m_targets.removeAt(nItem);
    if (m_rowsChanged)
        m_rowsChanged();
    // Selects the row that moved up, or the new last one: deleting row 2 of rows 0 to 2 selects
    // row 1. Deleting the only row gives -1, and nothing is selected.
    const int nNext = qMin(nItem, GetItemCount() - 1);
    if (nNext >= 0)
        SetItemSelected(nNext, true);
}
