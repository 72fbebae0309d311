#include "payroll/ui/GzFormatList.h"

#include "common/ListClipText.h"
#include "common/QkCommandIds.h"
#include "payroll/GzFormatItemRules.h"
#include "payroll/GzSettingsTexts.h"
#include "payroll/ui/GzFormatEditDlg.h"
#include "payroll/ui/PayrollListParts.h"
#include "platform/CommandIds.h"
#include "platform/Database.h"
#include "platform/ErrorBoundary.h"

#include <QAbstractItemView>
#include <QMenu>

CGzFormatList::CGzFormatList(Database* pDb, CDlgPlacementStore* pStore, QWidget* pParent)
    : CQkListCtrl(pParent), m_pDb(pDb), m_pStore(pStore)
{
}

void CGzFormatList::Reload()
{
    DeleteAllItems();
    m_formats.clear();
    RunAtBoundary([this] { GzFmtRecord::LoadAll(m_formats, m_pDb); });
    for (const GzFmtRecord& f : std::as_const(m_formats))
        AddRow({f.strCode, f.strName}, 0);
}

void CGzFormatList::SelectOnly(const QStringList& codes)
{
    currentView()->clearSelection();
    SelectItemsByText(codes);
}

QString CGzFormatList::GetDatabaseName() const
{
    return m_pDb->path();
}

int CGzFormatList::GetClipboardFormat() const
{
    return CLIP_PAYROLL_FORMATS;
}

void CGzFormatList::GetIconIDs(QList<int>& ids) const
{
    ids.append(600);
}

bool CGzFormatList::GetPrintInfo(int* pnPrintID, QString& strTitle) const
{
    return PayrollPrintInfo(this, pnPrintID, strTitle);
}

void CGzFormatList::PrepareContextMenu(QMenu* pPopup)
{
    RemoveMenuCommands(pPopup, {Cmd::EditCut});
}

bool CGzFormatList::IsCommandAllowed(int nId) const
{
    switch (nId) {
    case QkCmd::OpenItem:
    case QkCmd::ModifyItem:
        return GetSelectedCount() == 1;
    case QkCmd::DeleteItem:
    case Cmd::EditCopy:
        return GetSelectedCount() > 0;
    case Cmd::EditCut:
        return false;
    default:
        return true;
    }
}

void CGzFormatList::OnNewItem()
{
    const int nRow = GetSelectedCount() > 0 ? GetFirstSelectedItem() : GetItemCount() - 1;
    CGzFormatEditDlg dlg(m_pDb, m_formats.value(nRow), true, m_pStore, window());
    QStringList added;
    while (dlg.exec() == QDialog::Accepted) {
        Reload();
        SelectOnly({dlg.Record().strCode});
        added.append(dlg.Record().strCode);
    }
    GzFormatItemRules::LogNewFormats(added);
}

void CGzFormatList::OnModifyItem()
{
    if (GetSelectedCount() == 0)
        return;
    const GzFmtRecord before = m_formats.value(GetFirstSelectedItem());
    CGzFormatEditDlg dlg(m_pDb, before, false, m_pStore, window());
    if (dlg.exec() != QDialog::Accepted || dlg.Record() == before)
        return;
    GzFormatItemRules::LogFormatChange(before, dlg.Record());
    Reload();
    SelectOnly({dlg.Record().strCode});
}

void CGzFormatList::OnDeleteItem()
{
    QStringList codes;
    if (GetSelectedKeys(codes) == 0)
        return;
    const int nFirst = GetFirstSelectedItem();
    GzFormatItemRules(m_pDb).DeleteFormats(codes);
    Reload();
    if (GetItemCount() > 0)
        SelectOnly({GetItemText(std::min(nFirst, GetItemCount() - 1), 0)});
}

void CGzFormatList::OnPaste()
{
    ListClipContent clip;
    if (GetClipboardKeys(clip.keys, &clip.bCut) == 0)
        return;
    clip.strSource = m_strClipSource;
    if (!GzFormatItemRules(m_pDb).PasteFormats(clip))
        return;
    Reload();
    SelectOnly(clip.keys);
}
