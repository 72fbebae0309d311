/*
 * Lists the months found by GzMenRecord, one selectable at a time, for choosing only. The same
 * kItemCommands drives both the menu clean-up and IsCommandAllowed, so a command added there is
 * removed from the menu and refused together.
 */
#include "payroll/ui/GzMonthList.h"

#include "common/QkCommandIds.h"
#include "payroll/GzMenRecord.h"
#include "payroll/ui/GzSettingsList.h"
#include "platform/CommandIds.h"
#include "platform/ErrorBoundary.h"

#include <QMenu>

namespace {
const QList<int> kItemCommands = {QkCmd::NewItem, QkCmd::OpenItem, QkCmd::ModifyItem, QkCmd::DeleteItem,
                                  Cmd::EditPaste, Cmd::EditCut,    Cmd::EditCopy};
} // namespace

CGzMonthList::CGzMonthList(Database* pDb, QWidget* pParent) : CQkListCtrl(pParent), m_pDb(pDb)
{
    SetSingleSelection(true);
}

void CGzMonthList::Reload()
{
    DeleteAllItems();
    QStringList months;
    RunAtBoundary([&] { GzMenRecord::LoadMonths(months, m_pDb); });
    for (const QString& strMonth : std::as_const(months))
        AddRow({strMonth}, 0);
}

void CGzMonthList::GetIconIDs(QList<int>& ids) const
{
    ids.append(620);
}

void CGzMonthList::PrepareContextMenu(QMenu* pPopup)
{
    CGzSettingsList::RemoveMenuCommands(pPopup, kItemCommands);
    // Removed entries can leave separators at the top; actions() is read anew on each pass, and
    // the empty test must precede first().
    while (!pPopup->actions().isEmpty() && pPopup->actions().first()->isSeparator())
        pPopup->removeAction(pPopup->actions().first());
}

bool CGzMonthList::IsCommandAllowed(int nId) const
{
    return !kItemCommands.contains(nId);
}
