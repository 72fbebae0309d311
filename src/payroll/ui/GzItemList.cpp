/*
 * Shows the salary items of one format as rows and runs the commands on them. Reload fills m_items
 * and the rows together in the same order, so the handlers use a row number as index into m_items.
 * Checks and changes of the data go through GzFormatItemRules or CGzItemEditDlg; after a completed
 * add, change, delete or paste the rows are read again and a selection is set. Records taken from
 * m_items get the current format written into strFormat before they are passed on.
 */
#include "payroll/ui/GzItemList.h"

#include "common/ListClipText.h"
#include "common/QkCommandIds.h"
#include "common/ui/QkClipboard.h"
#include "payroll/GzFormatItemRules.h"
#include "payroll/GzSettingsTexts.h"
#include "payroll/PayrollCommandIds.h"
#include "payroll/ui/GzItemEditDlg.h"
#include "platform/CommandIds.h"
#include "platform/Database.h"
#include "platform/ErrorBoundary.h"
#include "platform/Message.h"

CGzItemList::CGzItemList(Database* pDb, CDlgPlacementStore* pStore, QWidget* pParent)
    : CGzSettingsList(pDb, pStore, pParent)
{
    addCommand(PayrollCmd::ClearValues, [this] { OnClearValues(); });
}

void CGzItemList::SetFormat(const QString& strFormat)
{
    m_strFormat = strFormat;
    Reload();
}

void CGzItemList::Reload()
{
    DeleteAllItems();
    m_items.clear();
    // The old rows are already gone here, so without a format the list stays empty.
    if (m_strFormat.isEmpty())
        return;
    RunAtBoundary([this] { GzColRecord::LoadFormat(m_strFormat, m_items, m_pDb); });
    for (const GzColRecord& r : std::as_const(m_items))
        AddRow({r.strCode, r.strName, r.strFormula,
                r.IsText() ? QStringLiteral("文字") : QStringLiteral("数值"),
                r.strCopy == QStringLiteral("1") ? QStringLiteral("复制") : QStringLiteral("不复制")},
               0);
}

int CGzItemList::GetClipboardFormat() const
{
    return CLIP_PAYROLL_ITEMS;
}

void CGzItemList::GetIconIDs(QList<int>& ids) const
{
    ids.append(616);
}

void CGzItemList::PrepareContextMenu(QMenu* pPopup)
{
    InsertClearValues(pPopup, QStringLiteral("清空所选项目的全年数据"));
    CGzSettingsList::PrepareContextMenu(pPopup);
}

bool CGzItemList::IsCommandAllowed(int nId) const
{
    switch (nId) {
    case QkCmd::NewItem:
    case Cmd::EditPaste:
        return !m_strFormat.isEmpty();
    default:
        return CGzSettingsList::IsCommandAllowed(nId);
    }
}

void CGzItemList::OnNewItem()
{
    if (m_strFormat.isEmpty())
        return;
    // StartRow gives -1 on an empty list; value() then returns a default record, and the new item
    // starts with only its format set.
    GzColRecord start = m_items.value(StartRow());
    start.strFormat = m_strFormat;
    CGzItemEditDlg dlg(m_pDb, start, true, m_pStore, window());
    QStringList added;
    // Each accepted round is one saved item and refreshes the list at once; the codes are logged
    // together when the dialog is cancelled.
    while (dlg.exec() == QDialog::Accepted) {
        ShowSaved(dlg.Record().strCode);
        added.append(dlg.Record().strCode);
    }
    GzFormatItemRules::LogNewItems(added);
}

void CGzItemList::OnModifyItem()
{
    if (GetSelectedCount() == 0)
        return;
    GzColRecord before = m_items.value(GetFirstSelectedItem());
    before.strFormat = m_strFormat;
    // The rows may be older than the data, so a record the check refuses opens no dialog and the
    // list is read again.
    if (!GzFormatItemRules(m_pDb).ListedItemsStand({before})) {
        Reload();
        return;
    }
    CGzItemEditDlg dlg(m_pDb, before, false, m_pStore, window());
    // OK without a change neither logs nor reloads.
    if (dlg.exec() != QDialog::Accepted || dlg.Record() == before)
        return;
    GzFormatItemRules::LogItemChange(before, dlg.Record());
    ShowSaved(dlg.Record().strCode);
}

void CGzItemList::OnDeleteItem()
{
    const QList<GzColRecord> items = selectedItems();
    if (items.isEmpty())
        return;
    // Taken before the deletion, because the reload drops the selection.
    const int nFirst = GetFirstSelectedItem();
    GzFormatItemRules(m_pDb).DeleteItems(items);
    ShowAfterDelete(nFirst);
}

void CGzItemList::CopySelection(bool)
{
    QStringList codes;
    if (GetSelectedKeys(codes) == 0)
        return;
    SetClipboardText(BuildItemClipText(m_pDb->path(), m_strFormat, codes), CLIP_PAYROLL_ITEMS);
}

void CGzItemList::OnPaste()
{
    ListClipContent clip;
    if (m_strFormat.isEmpty() || GetClipboardKeys(clip.keys, &clip.bCut) < 2)
        return;
    clip.strSource = m_strClipSource;
    const std::optional<QStringList> pasted = GzFormatItemRules(m_pDb).PasteItems(clip, m_strFormat);
    // Without a result the rows and the selection stay as they are.
    if (!pasted)
        return;
    Reload();
    SelectOnly(*pasted);
}

void CGzItemList::OnClearValues()
{
    QStringList codes;
    const int nCount = GetSelectedKeys(codes);
    if (nCount == 0)
        return;
    const QString question =
        QStringLiteral("数据被清空后，不能恢复！\n\n真的要清空这 %1 项的全年数据吗？").arg(nCount);
    if (ShowMessage(question, Msg::YesNo | Msg::IconQuestion) != Msg::IdYes)
        return;
    // The rows show no values, so a successful clearing needs no reload.
    if (!GzFormatItemRules(m_pDb).ClearItemValues(selectedItems()))
        Reload();
}

// The selected items as the list read them.
QList<GzColRecord> CGzItemList::selectedItems() const
{
    QList<GzColRecord> items;
    for (int i = 0; i < m_items.size(); ++i)
        if (IsItemSelected(i)) {
            items.append(m_items[i]);
            items.last().strFormat = m_strFormat;
        }
    return items;
}
