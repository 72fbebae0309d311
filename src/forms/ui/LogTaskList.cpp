/*
 * Lists log tasks in a table and lets the owning dialog act on them. The task number shown in
 * column 0 is the key of a row: selections are read from it and rows are found by it. Filling the
 * list again therefore reads the selected numbers first and marks the same tasks afterwards.
 * Opening and deleting change nothing here; they are passed on through the two callbacks.
 */
#include "forms/ui/LogTaskList.h"

#include "common/QkCommandIds.h"
#include "platform/CommandIds.h"
#include "platform/ui/CommandTable.h"

#include <QMenu>
#include <QStyle>

#include <algorithm>
#include <iterator>
#include <numeric>

namespace {
constexpr int kTaskIcon = 130;
// Read by both PrepareContextMenu and IsCommandAllowed, so a command taken out of the menu is also
// refused when it arrives another way.
constexpr int kNotOffered[] = {QkCmd::NewItem, QkCmd::ModifyItem, Cmd::EditCut, Cmd::EditCopy,
                               Cmd::EditPaste};

// Cuts the text by fixed positions, so it must be laid out as yyyyMMddhhmmss: "20240305143000"
// becomes "2024.03.05 14:30:00". Parts beyond the end of a shorter text come out empty while the
// separators stay.
QString startText(const QString& s)
{
    return s.mid(0, 4) + u'.' + s.mid(4, 2) + u'.' + s.mid(6, 2) + u' ' + s.mid(8, 2) + u':' + s.mid(10, 2) +
           u':' + s.mid(12, 2);
}
} // namespace

CLogTaskList::CLogTaskList(QWidget* pParent) : CQkListCtrl(pParent)
{
    Initialize();
    // The task number beside its icon: five digits in the list's own font,
    // as a year of several clerks' logins reaches four.
    const int nNumber = fontMetrics().horizontalAdvance(QStringLiteral("99999")) +
                        style()->pixelMetric(QStyle::PM_SmallIconSize) +
                        4 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
    const QList<int> widths = {std::max(50, nNumber), 170, 160, 150};
    InsertColumns(widths, {QStringLiteral("任务号"), QStringLiteral("开始时间"), QStringLiteral("机器名"),
                           QStringLiteral("用户名")});
    // The dialog takes the list's width: every column shows without scrolling.
    setMinimumWidth(std::accumulate(widths.begin(), widths.end(), 0) +
                    style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                    2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
}

void CLogTaskList::SetTasks(const CQkLogTaskArray& tasks)
{
    // Must be read before the rows are deleted, as the selection lives in them. A selected task
    // that is not in the new array drops out.
    const QList<int> selected = SelectedTasks();
    DeleteAllItems();
    for (const CQkLogTask& t : tasks) {
        const int nRow = AddRow({QString::number(t.nTask), startText(t.sT1), t.sComputer, t.sUser}, 0);
        SetItemSelected(nRow, selected.contains(t.nTask));
    }
}

QList<int> CLogTaskList::SelectedTasks() const
{
    QList<int> tasks;
    for (int i = 0; i < GetItemCount(); ++i)
        if (IsItemSelected(i))
            tasks.append(GetItemText(i, 0).toInt());
    return tasks;
}

bool CLogTaskList::SelectTask(int nTask)
{
    return SelectItemByText(QString::number(nTask), false) >= 0;
}

void CLogTaskList::PrepareContextMenu(QMenu* pPopup)
{
    // actions() returns its list by value, so deleting an action, which also takes it out of the
    // menu, does not disturb the loop.
    for (QAction* pAction : pPopup->actions())
        if (std::find(std::begin(kNotOffered), std::end(kNotOffered), CommandTable::commandId(pAction)) !=
            std::end(kNotOffered))
            delete pAction;
}

bool CLogTaskList::IsCommandAllowed(int nId) const
{
    switch (nId) {
    case QkCmd::OpenItem:
        return GetSelectedCount() == 1;
    case QkCmd::DeleteItem:
        // Needs a listed task, not a selected one; what is deleted is left to the callback.
        return GetItemCount() > 0;
    default:
        return std::find(std::begin(kNotOffered), std::end(kNotOffered), nId) == std::end(kNotOffered);
    }
}

void CLogTaskList::GetIconIDs(QList<int>& ids) const
{
    ids = {kTaskIcon};
}

void CLogTaskList::OnOpenItem()
{
    // Calling an empty std::function throws, so a callback that was not set is passed over.
    if (m_onOpen)
        m_onOpen();
}

void CLogTaskList::OnDeleteItem()
{
    if (m_onDelete)
        m_onDelete();
}
