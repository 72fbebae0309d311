/*
 * Shows the calendar held in m_rows and passes date changes on to it. Reload reads the rows and
 * rebuilds the list, while ChangeMonthStart rewrites only the date column. List index and m_rows
 * index are the same, so rows must be added in calendar order. Opening or modifying an item
 * changes nothing here but emits modifyRequested for the owner to act on.
 */
#include "shell/ui/MonthStartListCtrl.h"

#include "common/QkCommandIds.h"
#include "platform/CommandIds.h"
#include "platform/Database.h"
#include "platform/ui/CommandTable.h"

#include <QMenu>

namespace {
const int kMaxRows = 13;
}

CMonthStartListCtrl::CMonthStartListCtrl(QWidget* pParent) : CQkListCtrl(pParent)
{
    setObjectName(QStringLiteral("1011"));
}

void CMonthStartListCtrl::Reload()
{
    m_rows.Load(m_pDb);
    DeleteAllItems();
    for (int i = 0; i < m_rows.size() && i < kMaxRows; ++i)
        AddRow({m_rows[i].m_strName, m_rows[i].m_strDate}, 0);
}

bool CMonthStartListCtrl::ChangeMonthStart(CQkApp& app, int nRow, const QString& strDate)
{
    // The dialog's selected row starts at -1, so a call before any row was selected ends here as
    // "not changed".
    if (nRow < 0 || nRow >= m_rows.size())
        return false;
    const bool bChanged = m_rows.ChangeMonthStart(app, m_pDb, nRow, strDate, m_nYear);
    // The rows as the file holds them, another program's dates too.
    for (int i = 0; i < m_rows.size() && i < kMaxRows; ++i)
        SetItemText(i, 1, m_rows[i].m_strDate);
    return bChanged;
}

void CMonthStartListCtrl::PrepareContextMenu(QMenu* pPopup)
{
    const QList<QAction*> actions = pPopup->actions();
    for (qsizetype i = 0; i < actions.size(); ++i) {
        const int nId = CommandTable::commandId(actions[i]);
        if (nId == QkCmd::ModifyItem && i + 1 < actions.size() && actions[i + 1]->isSeparator())
            delete actions[i + 1];
        if (nId == QkCmd::NewItem || nId == QkCmd::OpenItem || nId == QkCmd::DeleteItem ||
            nId == Cmd::EditCopy || nId == Cmd::EditCut || nId == Cmd::EditPaste)
            delete actions[i];
    }
}

bool CMonthStartListCtrl::IsCommandAllowed(int nId) const
{
    // Both commands act on one row: with none or several selected they are not allowed.
    if (nId == QkCmd::OpenItem || nId == QkCmd::ModifyItem)
        return GetSelectedCount() == 1;
    return true;
}

QString CMonthStartListCtrl::GetDatabaseName() const
{
    return m_pDb ? m_pDb->path() : QString();
}

void CMonthStartListCtrl::GetIconIDs(QList<int>& ids) const
{
    ids = {609};
}

void CMonthStartListCtrl::OnOpenItem()
{
    // Opening a row has no view of its own and takes the same path as modifying it.
    OnModifyItem();
}

void CMonthStartListCtrl::OnModifyItem()
{
    emit modifyRequested();
}
