#include "forms/ui/TopWordListCtrl.h"

#include "common/QkCommandIds.h"
#include "common/ui/QkClipboard.h"
#include "forms/QkDoc.h"
#include "forms/TemplateItemEdits.h"
#include "forms/ui/HeaderCellEditDlg.h"
#include "platform/CommandIds.h"

namespace {
constexpr int kClipTopWords = kClipPrivateFirst + 29;

QString corner(int nCol, int nRow)
{
    return QStringLiteral("(%1,%2)").arg(nCol).arg(nRow);
}
} // namespace

CTopWordListCtrl::CTopWordListCtrl(CQkDoc* pDoc, CQkFormTemplate* pTemplate, CDlgPlacementStore* pStore,
                                   QWidget* pParent)
    : CTemplateItemListCtrl(pDoc, pTemplate, pStore, pParent)
{
    setObjectName(QStringLiteral("1008"));
    Initialize();
    InsertColumns({250, 100, 100},
                  {QStringLiteral("栏名"), QStringLiteral("左上角(栏,行)"), QStringLiteral("右下角(栏,行)")});
    Fill();
}

void CTopWordListCtrl::Fill()
{
    DeleteAllItems();
    for (const CQkFormTopWord& b : std::as_const(m_pTemplate->m_arrTopWords))
        AddRow({b.sWords, corner(b.nCol1, b.nRow1), corner(b.nCol2, b.nRow2)}, 0);
}

void CTopWordListCtrl::OnDefaults()
{
    m_pDoc->BuildDefaultTopWords(m_pTemplate);
    Fill();
}

void CTopWordListCtrl::PrepareContextMenu(QMenu* pPopup)
{
    PrepareMenu(pPopup, {QkCmd::OpenItem, Cmd::EditCut});
}

bool CTopWordListCtrl::IsCommandAllowed(int nId) const
{
    if (nId >= QkCmd::OpenItem && nId <= QkCmd::DeleteItem)
        return SelectedRow() >= 0;
    return nId != Cmd::EditCut;
}

int CTopWordListCtrl::GetClipboardFormat() const
{
    return kClipTopWords;
}

void CTopWordListCtrl::CopySelection(bool)
{
    QList<CQkFormTopWord> blocks;
    for (int nRow = 0; nRow < GetItemCount(); ++nRow)
        if (IsItemSelected(nRow))
            blocks.append(m_pTemplate->m_arrTopWords[nRow]);
    if (!blocks.isEmpty())
        SetClipboardText(TemplateItems::BlocksClipText(blocks), kClipTopWords);
}

int CTopWordListCtrl::GetClipboardKeys(QStringList& keys, bool* pbCut)
{
    QString text;
    keys = GetClipboardText(text, kClipTopWords) ? TemplateItems::ClipLines(text) : QStringList();
    if (pbCut)
        *pbCut = false;
    return int(keys.size());
}

int CTopWordListCtrl::GetColumnFormat(int nColumn) const
{
    return nColumn == 0 ? AlignLeft : AlignCenter;
}

void CTopWordListCtrl::GetIconIDs(QList<int>& ids) const
{
    ids = {627};
}

void CTopWordListCtrl::OnNewItem()
{
    CHeaderCellEditDlg dlg(m_pTemplate, -1, m_pStore, this);
    if (!dlg.m_bReady || dlg.exec() != QDialog::Accepted)
        return;
    Fill();
    SelectOnly(GetItemCount() - 1);
}

void CTopWordListCtrl::OnModifyItem()
{
    const int nRow = SelectedRow();
    if (nRow < 0)
        return;
    CHeaderCellEditDlg dlg(m_pTemplate, nRow, m_pStore, this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    Fill();
    SelectOnly(nRow);
}

void CTopWordListCtrl::OnDeleteItem()
{
    const int nRow = SelectedRow();
    if (nRow < 0)
        return;
    m_pTemplate->m_arrTopWords.removeAt(nRow);
    DeleteItem(nRow);
}

void CTopWordListCtrl::OnPaste()
{
    QStringList lines;
    GetClipboardKeys(lines, nullptr);
    const QList<CQkFormTopWord> blocks = TemplateItems::BlocksFromClipLines(lines);
    if (blocks.isEmpty())
        return;
    const int nFirst = GetItemCount();
    m_pTemplate->m_arrTopWords += blocks;
    FillAndSelect(nFirst, nFirst + int(blocks.size()) - 1);
}
