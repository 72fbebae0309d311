#include "forms/ui/HeadNoteListCtrl.h"

#include "common/QkCommandIds.h"
#include "common/ui/QkClipboard.h"
#include "forms/QkDoc.h"
#include "forms/TemplateItemEdits.h"
#include "forms/ui/NoteEditDlg.h"
#include "platform/CommandIds.h"

namespace {
constexpr int kClipNotes = kClipPrivateFirst + 30;
}

CHeadNoteListCtrl::CHeadNoteListCtrl(CQkDoc* pDoc, CQkFormTemplate* pTemplate, CDlgPlacementStore* pStore,
                                     QWidget* pParent)
    : CTemplateItemListCtrl(pDoc, pTemplate, pStore, pParent)
{
    setObjectName(QStringLiteral("1009"));
    Initialize();
    InsertColumns({100, 75, 50, 40, 50, 75, 50},
                  {QStringLiteral("字域提示"), QStringLiteral("显示内容"), QStringLiteral("头或尾"),
                   QStringLiteral("行次"), QStringLiteral("栏位置"), QStringLiteral("编辑框长度"),
                   QStringLiteral("套打吗")});
    Fill();
}

void CHeadNoteListCtrl::Fill()
{
    DeleteAllItems();
    for (const CQkFormHeadNote& n : std::as_const(m_pTemplate->m_arrNotes))
        AddRow({n.sNote, n.sWords, n.bIsTail ? QStringLiteral("表尾") : QStringLiteral("表头"),
                QString::number(n.nRow + 1), QStringLiteral("%1％").arg(n.nColPecent % 100),
                QString::number(n.nColPecent / 100),
                n.bIsUse ? QStringLiteral("套打") : QStringLiteral("不套打")},
               0);
}

void CHeadNoteListCtrl::OnDefaults()
{
    m_pTemplate->m_arrNotes.clear();
    m_pDoc->CreateDefaultNotes(m_pTemplate);
    Fill();
}

void CHeadNoteListCtrl::PrepareContextMenu(QMenu* pPopup)
{
    PrepareMenu(pPopup, {QkCmd::OpenItem, Cmd::EditCut});
}

bool CHeadNoteListCtrl::IsCommandAllowed(int nId) const
{
    const int nRow = SelectedRow();
    if (nId >= QkCmd::OpenItem && nId <= QkCmd::ModifyItem)
        return nRow >= 0;
    if (nId == QkCmd::DeleteItem)
        return nRow >= 0 && !m_pTemplate->m_arrNotes[nRow].bIsSystem;
    return nId != Cmd::EditCut;
}

int CHeadNoteListCtrl::GetClipboardFormat() const
{
    return kClipNotes;
}

void CHeadNoteListCtrl::CopySelection(bool)
{
    QList<CQkFormHeadNote> notes;
    for (int nRow = 0; nRow < GetItemCount(); ++nRow)
        if (IsItemSelected(nRow))
            notes.append(m_pTemplate->m_arrNotes[nRow]);
    if (!notes.isEmpty())
        SetClipboardText(TemplateItems::NotesClipText(notes), kClipNotes);
}

int CHeadNoteListCtrl::GetClipboardKeys(QStringList& keys, bool* pbCut)
{
    QString text;
    keys = GetClipboardText(text, kClipNotes) ? TemplateItems::ClipLines(text) : QStringList();
    if (pbCut)
        *pbCut = false;
    return int(keys.size());
}

int CHeadNoteListCtrl::GetColumnFormat(int nColumn) const
{
    return nColumn >= 3 && nColumn <= 5 ? AlignRight : AlignLeft;
}

void CHeadNoteListCtrl::GetIconIDs(QList<int>& ids) const
{
    ids = {628};
}

void CHeadNoteListCtrl::OnNewItem()
{
    CNoteEditDlg dlg(m_pDoc, m_pTemplate, -1, m_pStore, this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    Fill();
    SelectOnly(GetItemCount() - 1);
}

void CHeadNoteListCtrl::OnModifyItem()
{
    const int nRow = SelectedRow();
    if (nRow < 0)
        return;
    CNoteEditDlg dlg(m_pDoc, m_pTemplate, nRow, m_pStore, this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    Fill();
    SelectOnly(nRow);
}

void CHeadNoteListCtrl::OnDeleteItem()
{
    const int nRow = SelectedRow();
    if (nRow < 0 || m_pTemplate->m_arrNotes[nRow].bIsSystem)
        return;
    m_pTemplate->m_arrNotes.removeAt(nRow);
    DeleteItem(nRow);
}

void CHeadNoteListCtrl::OnPaste()
{
    QStringList lines;
    GetClipboardKeys(lines, nullptr);
    const QList<CQkFormHeadNote> notes = TemplateItems::NotesFromClipLines(lines);
    if (notes.isEmpty())
        return;
    const int nFirst = GetItemCount();
    m_pTemplate->m_arrNotes += notes;
    FillAndSelect(nFirst, nFirst + int(notes.size()) - 1);
}
