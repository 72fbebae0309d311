/*
 * Lists the salary formats and carries out adding, modifying, deleting and pasting on them. Reload
 * fills m_formats and the rows together in the same order, and the commands rely on this by using
 * a row number as an index into m_formats. After a change the list is refreshed and the formats
 * concerned are selected.
 */
#include "payroll/ui/GzFormatList.h"

#include "common/ListClipText.h"
#include "payroll/GzFormatItemRules.h"
#include "payroll/GzSettingsTexts.h"
#include "payroll/ui/GzFormatEditDlg.h"
#include "platform/ErrorBoundary.h"

CGzFormatList::CGzFormatList(Database* pDb, CDlgPlacementStore* pStore, QWidget* pParent)
    : CGzSettingsList(pDb, pStore, pParent)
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

int CGzFormatList::GetClipboardFormat() const
{
    return CLIP_PAYROLL_FORMATS;
}

void CGzFormatList::GetIconIDs(QList<int>& ids) const
{
    ids.append(600);
}

void CGzFormatList::OnNewItem()
{
    // A start row outside the array yields an empty record, so adding also works in an empty list.
    CGzFormatEditDlg dlg(m_pDb, m_formats.value(StartRow()), true, m_pStore, window());
    QStringList added;
    while (dlg.exec() == QDialog::Accepted) {
        ShowSaved(dlg.Record().strCode);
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
    // An OK without a change is neither logged nor shown anew.
    if (dlg.exec() != QDialog::Accepted || dlg.Record() == before)
        return;
    GzFormatItemRules::LogFormatChange(before, dlg.Record());
    ShowSaved(dlg.Record().strCode);
}

void CGzFormatList::OnDeleteItem()
{
    QStringList codes;
    if (GetSelectedKeys(codes) == 0)
        return;
    // Taken before the deletion, while the selection still exists, so that ShowAfterDelete knows
    // where the removed rows began.
    const int nFirst = GetFirstSelectedItem();
    GzFormatItemRules(m_pDb).DeleteFormats(codes);
    ShowAfterDelete(nFirst);
}

void CGzFormatList::OnPaste()
{
    ListClipContent clip;
    if (GetClipboardKeys(clip.keys, &clip.bCut) == 0)
        return;
    clip.strSource = m_strClipSource;
    if (!GzFormatItemRules(m_pDb).PasteFormats(clip))
        return;
    // The rows must exist before they can be selected, and the signal comes last because its
    // receiver looks at the new rows and the selection.
    Reload();
    SelectOnly(clip.keys);
    emit formatsPasted();
}
