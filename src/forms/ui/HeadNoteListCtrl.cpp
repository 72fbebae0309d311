/*
 * Shows the head and foot notes of a template as list rows and carries out the edits made on them.
 * Row n of the list stands for element n of m_arrNotes, and the methods here use the row directly
 * as the array index, so the two must be kept in the same order. Changes go straight into the
 * template passed to the constructor; clipboard text is built and read by TemplateItems.
 */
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
    // The rows are rebuilt from nothing, so a refill cannot double them. nColPecent packs two
    // values: 1230 shows as position 30％ and edit box length 12. nRow counts from 0 and is shown
    // from 1.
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
    // This clears system notes too, without asking CanDeleteItem.
    m_pTemplate->m_arrNotes.clear();
    m_pDoc->CreateDefaultNotes(m_pTemplate);
    Fill();
}

void CHeadNoteListCtrl::PrepareContextMenu(QMenu* pPopup)
{
    PrepareMenu(pPopup, {QkCmd::OpenItem, Cmd::EditCut});
}

int CHeadNoteListCtrl::GetClipboardFormat() const
{
    return kClipNotes;
}

int CHeadNoteListCtrl::GetColumnFormat(int nColumn) const
{
    // Columns 3 to 5 hold the numbers: line, position and box length.
    return nColumn >= 3 && nColumn <= 5 ? AlignRight : AlignLeft;
}

void CHeadNoteListCtrl::GetIconIDs(QList<int>& ids) const
{
    ids = {628};
}

int CHeadNoteListCtrl::EditItem(int nRow, bool bNew)
{
    CNoteEditDlg dlg(m_pDoc, m_pTemplate, bNew ? -1 : nRow, m_pStore, this);
    if (dlg.exec() != QDialog::Accepted)
        return -1;
    // A new note is expected at the end of the array, so its row is the last index; -1 above means
    // cancelled.
    return bNew ? int(m_pTemplate->m_arrNotes.size()) - 1 : nRow;
}

bool CHeadNoteListCtrl::CanDeleteItem(int nRow) const
{
    return !m_pTemplate->m_arrNotes[nRow].bIsSystem;
}

void CHeadNoteListCtrl::RemoveItem(int nRow)
{
    // Array element and list row go together, or later rows would point at the wrong notes.
    m_pTemplate->m_arrNotes.removeAt(nRow);
    DeleteItem(nRow);
}

QString CHeadNoteListCtrl::ClipText(const QList<int>& rows) const
{
    QList<CQkFormHeadNote> notes;
    for (int nRow : rows)
        notes.append(m_pTemplate->m_arrNotes[nRow]);
    return TemplateItems::NotesClipText(notes);
}

int CHeadNoteListCtrl::AppendClipLines(const QStringList& lines)
{
    const QList<CQkFormHeadNote> notes = TemplateItems::NotesFromClipLines(lines);
    // Only the array grows here; the count returned tells the caller how many notes were added at
    // its end.
    m_pTemplate->m_arrNotes += notes;
    return int(notes.size());
}
