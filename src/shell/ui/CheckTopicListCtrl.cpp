/*
 * Lists the check topics of the open year file and carries out the edit commands on them. The
 * database holds the topics: each change is written there first, then Reload() rebuilds the rows
 * and the touched topic is selected by its number. m_aStates and m_aNumbers run parallel to the
 * rows, so they must be filled and cleared together with them. The check itself is not run here;
 * opening an item only emits a signal.
 */
#include "shell/ui/CheckTopicListCtrl.h"

#include "common/QkCommandIds.h"
#include "common/QkNumber.h"
#include "common/ui/QkClipboard.h"
#include "platform/CommandIds.h"
#include "platform/ErrorBoundary.h"
#include "platform/Message.h"
#include "platform/ui/CommandTable.h"
#include "shell/QkApp.h"
#include "shell/ui/CheckTopicDlg.h"

#include <QAbstractItemView>
#include <QHash>
#include <QMenu>

CCheckTopicListCtrl::CCheckTopicListCtrl(CQkApp& app, QWidget* pParent) : CQkListCtrl(pParent), m_app(app)
{
    setObjectName(QStringLiteral("1068"));
}

void CCheckTopicListCtrl::Reload(bool bKeepSelection)
{
    // Selection and states are taken before anything is cleared, since the rows and arrays below
    // are their only source.
    QStringList selected;
    GetSelectedKeys(selected);
    QHash<int, CCheckTopics::State> previous;
    for (qsizetype i = 0; i < m_aNumbers.size() && i < m_aStates.size(); ++i)
        previous.insert(m_aNumbers[i], m_aStates[i]);

    DeleteAllItems();
    m_aStates.clear();
    m_aNumbers.clear();
    QList<CCheckTopic> topics;
    RunAtBoundary([&] { topics = CCheckTopics::Load(m_app.YearFile().GetDatabase()); });
    for (const CCheckTopic& topic : topics) {
        // States are looked up by number, not by row: when topic 2 of topics 1, 2 and 3 is
        // deleted, topic 3 moves up a row and keeps its state. A number not listed before starts
        // as NotChecked.
        const CCheckTopics::State state = previous.value(topic.m_nNumber, CCheckTopics::NotChecked);
        AddRow({QString::number(topic.m_nNumber), topic.m_strTopic, topic.m_strFormula}, state);
        m_aStates.append(state);
        m_aNumbers.append(topic.m_nNumber);
    }
    if (bKeepSelection)
        SelectItemsByText(selected);
}

void CCheckTopicListCtrl::PrepareContextMenu(QMenu* pPopup)
{
    // actions() returns its list by value, so deleting an action, which also takes it out of the
    // menu, does not disturb the loop.
    for (QAction* pAction : pPopup->actions()) {
        const int nId = CommandTable::commandId(pAction);
        if (nId == Cmd::EditCut)
            delete pAction;
        else if (nId == QkCmd::OpenItem)
            pAction->setText(QStringLiteral("检测"));
    }
}

bool CCheckTopicListCtrl::IsCommandAllowed(int nId) const
{
    switch (nId) {
    case QkCmd::NewItem:
    case Cmd::EditPaste:
        return m_app.HasRight(QStringLiteral("0004"));
    case QkCmd::OpenItem:
        // No selection is required here, because a check without one covers all the topics.
        return m_app.HasRight(QStringLiteral("0003"));
    case QkCmd::ModifyItem:
    case QkCmd::DeleteItem:
        // Exactly one row must be selected, as OnModifyItem and OnDeleteItem act on the first
        // selected row alone.
        return GetSelectedCount() == 1 && m_app.HasRight(QStringLiteral("0004"));
    case Cmd::EditCut:
        return false;
    default:
        return true;
    }
}

int CCheckTopicListCtrl::GetClipboardFormat() const
{
    return kClipPrivateFirst + 25;
}

QString CCheckTopicListCtrl::GetDatabaseName() const
{
    return m_app.YearFile().GetFileName();
}

void CCheckTopicListCtrl::GetIconIDs(QList<int>& ids) const
{
    // Indexed by the states: not checked, error, passed, failed.
    ids = {703, 702, 700, 701};
}

void CCheckTopicListCtrl::OnNewItem()
{
    // Topics are added one after another until the dialog is cancelled. Each round builds a new
    // dialog, so the proposed number takes the topic just stored into account.
    for (;;) {
        CCheckTopicDlg dlg(m_app.YearFile().GetDatabase(), &m_app.Placements(), true, 0);
        if (dlg.exec() != QDialog::Accepted)
            break;
        Reload(false);
        SelectItemByText(QString::number(dlg.Number()), false);
    }
    FocusList();
}

void CCheckTopicListCtrl::OnOpenItem()
{
    emit checkRequested();
}

void CCheckTopicListCtrl::OnModifyItem()
{
    const int nItem = GetFirstSelectedItem();
    if (nItem < 0)
        return;
    CCheckTopicDlg dlg(m_app.YearFile().GetDatabase(), &m_app.Placements(), false,
                       StrToIntDef(GetItemText(nItem, 0), 0));
    if (dlg.exec() == QDialog::Accepted) {
        Reload(false);
        // The dialog is asked for the number because the user may have changed it; the old one
        // might select nothing.
        SelectItemByText(QString::number(dlg.Number()), false);
    }
    FocusList();
}

void CCheckTopicListCtrl::OnDeleteItem()
{
    const int nItem = GetFirstSelectedItem();
    if (nItem < 0)
        return;
    if (ShowMessage(QStringLiteral("真的以删除此主题吗？"), Msg::YesNo | Msg::IconQuestion) != Msg::IdYes)
        return;
    if (!RunAtBoundary([&] {
            CCheckTopics::Delete(m_app.YearFile().GetDatabase(), StrToIntDef(GetItemText(nItem, 0), 0));
        }))
        return;
    Reload(false);
    // After the deletion, nItem is the row of the topic that followed. If the last of five rows
    // (index 4) was deleted, SelectRow falls back to index 3.
    SelectRow(nItem);
}

void CCheckTopicListCtrl::OnCopy()
{
    QList<CCheckTopic> topics;
    // Topics are collected in row order, whatever order they were selected in.
    for (int i = 0; i < GetItemCount(); ++i)
        if (IsItemSelected(i))
            topics.append({m_aNumbers.value(i), GetItemText(i, 1), GetItemText(i, 2)});
    if (!topics.isEmpty())
        SetClipboardText(CCheckTopics::CopyText(topics), m_nClipFormat);
}

void CCheckTopicListCtrl::OnPaste()
{
    QString text;
    if (!GetClipboardText(text, m_nClipFormat))
        return;
    QList<int> numbers;
    QString refusal;
    if (!RunAtBoundary(
            [&] { numbers = CCheckTopics::Paste(m_app.YearFile().GetDatabase(), text, &refusal); }))
        return;
    // A refused paste returns before the reload, so rows and selection stay as they were.
    if (!refusal.isEmpty()) {
        ShowMessage(refusal, Msg::IconError);
        return;
    }
    Reload(false);
    // The pasted topics are selected by the numbers Paste reports, not by those in the copied
    // text.
    QStringList keys;
    for (int nNumber : numbers)
        keys.append(QString::number(nNumber));
    SelectItemsByText(keys);
}

void CCheckTopicListCtrl::SelectRow(int nRow)
{
    if (GetItemCount() == 0)
        return;
    SelectItemByText(GetItemText(std::min(nRow, GetItemCount() - 1), 0), false);
}

void CCheckTopicListCtrl::FocusList()
{
    currentView()->setFocus();
}
