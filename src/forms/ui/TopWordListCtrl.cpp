/*
 * Shows the template's column-header blocks as list rows and edits the template's array directly.
 * Row n stands for entry n of m_arrTopWords: editing, removing and copying index the array by row,
 * so both must keep the same order. Filling rebuilds every row from the array.
 */
#include "forms/ui/TopWordListCtrl.h"

#include "common/QkCommandIds.h"
#include "common/ui/QkClipboard.h"
#include "forms/QkDoc.h"
#include "forms/TemplateItemEdits.h"
#include "forms/ui/HeaderCellEditDlg.h"
#include "platform/CommandIds.h"

namespace {
constexpr int kClipTopWords = kClipPrivateFirst + 29;

// Column first, then row: column 3, row 1 gives "(3,1)".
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

int CTopWordListCtrl::GetClipboardFormat() const
{
    return kClipTopWords;
}

int CTopWordListCtrl::GetColumnFormat(int nColumn) const
{
    return nColumn == 0 ? AlignLeft : AlignCenter;
}

void CTopWordListCtrl::GetIconIDs(QList<int>& ids) const
{
    ids = {627};
}

// Returns the row edited or added, or -1 when the dialog is not ready or not accepted.
int CTopWordListCtrl::EditItem(int nRow, bool bNew)
{
    CHeaderCellEditDlg dlg(m_pTemplate, bNew ? -1 : nRow, m_pStore, this);
    if (!dlg.m_bReady || dlg.exec() != QDialog::Accepted)
        return -1;
    // A new block is taken to be the last entry: with 4 blocks after the dialog, the result is 3.
    return bNew ? int(m_pTemplate->m_arrTopWords.size()) - 1 : nRow;
}

void CTopWordListCtrl::RemoveItem(int nRow)
{
    // Entry and row go together; dropping just one would shift later rows off their blocks.
    m_pTemplate->m_arrTopWords.removeAt(nRow);
    DeleteItem(nRow);
}

QString CTopWordListCtrl::ClipText(const QList<int>& rows) const
{
    QList<CQkFormTopWord> blocks;
    for (int nRow : rows)
        blocks.append(m_pTemplate->m_arrTopWords[nRow]);
    return TemplateItems::BlocksClipText(blocks);
}

int CTopWordListCtrl::AppendClipLines(const QStringList& lines)
{
    const QList<CQkFormTopWord> blocks = TemplateItems::BlocksFromClipLines(lines);
    // Pasted blocks go after the existing ones, duplicates included; no list rows are added here.
    m_pTemplate->m_arrTopWords += blocks;
    return int(blocks.size());
}
