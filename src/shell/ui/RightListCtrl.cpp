/*
 * Lists an operator's rights as check boxes and writes a change to the database as soon as a box
 * is turned. SetRightList, SetTab and SetOperator only store what to show, so Reload must follow
 * them before the rows agree. m_aShown and m_aChecked run parallel to the rows: one gives the
 * right's code, the other the state last known to be in the file. OnItemChanged compares against
 * that state, writes the difference through COperatorAdmin and puts the box back when the write is
 * refused.
 */
#include "shell/ui/RightListCtrl.h"

#include "common/QkCommandIds.h"
#include "platform/CommandCatalog.h"
#include "platform/CommandIds.h"
#include "platform/Database.h"
#include "platform/ErrorBoundary.h"
#include "platform/Message.h"
#include "platform/ui/CommandTable.h"
#include "shell/OperatorAdmin.h"
#include "shell/OperatorRecord.h"
#include "module/ShellCommandIds.h"
#include "shell/ShellCommands.h"

#include <QKeyEvent>
#include <QMenu>
#include <QStandardItem>
#include <QStandardItemModel>

CRightListCtrl::CRightListCtrl(CQkApp& app, Database* pDb, QWidget* pParent)
    : CQkListCtrl(pParent), m_app(app), m_pDb(pDb)
{
    addCommand(ShellCmd::ToggleRights, [this] { OnToggleRights(); });
    connect(model(), &QStandardItemModel::itemChanged, this, &CRightListCtrl::OnItemChanged);
}

void CRightListCtrl::SetRightList(const QStringList& modules, const QStringList& codes,
                                  const QStringList& names)
{
    m_aModules = modules;
    m_aCodes = codes;
    m_aNames = names;
}

void CRightListCtrl::Reload()
{
    // Filling rows and setting their boxes raises itemChanged too. While the flag is set these
    // signals are ignored, otherwise loading would write rights back to the file.
    m_bLoading = true;
    DeleteAllItems();
    m_aShown.clear();
    m_aChecked.clear();
    if (m_strOperator == kSystemManagerCode) {
        // The manager's row comes from entry 0 of the rights list and is shown checked without
        // asking the database.
        if (!m_aCodes.isEmpty()) {
            SetItemCheck(AddRow({m_aNames.value(0)}, 0), true);
            m_aShown.append(m_aCodes.first());
            m_aChecked.append(true);
        }
    } else {
        const QString module = m_aModules.value(m_nTab);
        RunAtBoundary([&] {
            // Entry 0 is the manager's own right, so other operators start at 1. A right belongs
            // to the tab when its code begins with the module number: on tab 0 the prefix is "00",
            // so a code such as "0003" is shown and "0103" is skipped.
            for (qsizetype i = 1; i < m_aCodes.size(); ++i) {
                if (!m_aCodes[i].startsWith(module))
                    continue;
                const bool bGranted = CountOperatorRight(m_strOperator, m_aCodes[i], m_pDb) > 0;
                SetItemCheck(AddRow({m_aNames.value(i)}, 0), bGranted);
                m_aShown.append(m_aCodes[i]);
                m_aChecked.append(bGranted);
            }
        });
    }
    m_bLoading = false;
}

void CRightListCtrl::setCheckQuietly(int nRow, bool bCheck)
{
    m_bLoading = true;
    SetItemCheck(nRow, bCheck);
    m_bLoading = false;
}

void CRightListCtrl::OnItemChanged(QStandardItem* pItem)
{
    // itemChanged reports any change to an item, not just its check box, so the handler goes on
    // only when column 0 differs from the recorded state.
    if (m_bLoading || pItem->column() != 0)
        return;
    const int nRow = pItem->row();
    const bool bCheck = pItem->checkState() == Qt::Checked;
    if (nRow >= m_aChecked.size() || bCheck == m_aChecked[nRow])
        return;
    // The manager's right is fixed, and a change the file refuses is put back.
    if (m_strOperator == kSystemManagerCode ||
        !COperatorAdmin(m_app, m_pDb)
             .SetRight(m_strOperator, m_aShown[nRow], pItem->text(), bCheck, m_strOperatorName)) {
        // The recorded state is still the old one here, so it serves to undo the click. Setting it
        // quietly keeps the undo from being taken for another change.
        setCheckQuietly(nRow, m_aChecked[nRow]);
        if (m_strOperator != kSystemManagerCode && !operatorStillListed())
            emit operatorGone();
        return;
    }
    m_aChecked[nRow] = bCheck;
}

// Whether the operator shown still holds his code; a file that cannot tell
// (busy) counts as yes, its refusal already said.
bool CRightListCtrl::operatorStillListed() const
{
    bool bListed = true;
    RunAtBoundary(
        [&] {
            COperatorRecord record;
            // Both code and name must match: if the code now belongs to someone with another name,
            // the operator shown counts as gone.
            bListed = ReadOperator(record, m_strOperator, m_pDb) && record.m_strName == m_strOperatorName;
        },
        false);
    return bListed;
}

bool CRightListCtrl::OnKeyDown(QKeyEvent* pEvent)
{
    // Enter belongs to the dialog, which modifies the chosen operator.
    if ((pEvent->key() == Qt::Key_Return || pEvent->key() == Qt::Key_Enter) &&
        (pEvent->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier)
        return false;
    return CQkListCtrl::OnKeyDown(pEvent);
}

// The boxes are not set quietly, so each selected row passes through OnItemChanged and is written
// on its own. One refused row flips back while the others keep their new state.
void CRightListCtrl::OnToggleRights()
{
    for (int i = 0; i < GetItemCount(); ++i)
        if (IsItemSelected(i))
            SetItemCheck(i, !GetItemCheck(i));
}

void CRightListCtrl::PrepareContextMenu(QMenu* pPopup)
{
    QAction* pCut = nullptr;
    for (QAction* pAction : pPopup->actions())
        if (CommandTable::commandId(pAction) == Cmd::EditCut)
            pCut = pAction;
    // The toggle command goes just before the cut command. With no cut command in the menu pCut
    // stays null, and insertAction then appends it at the end.
    pPopup->insertAction(
        pCut, commandTable()->createAction(MainWindowCommands().item(ShellCmd::ToggleRights), pPopup));
    bool bSeparatorRemoved = false;
    // actions() returns a copy of the list, so removing entries from the menu does not disturb the
    // loop. Only the first separator met is dropped; later ones stay.
    for (QAction* pAction : pPopup->actions()) {
        switch (CommandTable::commandId(pAction)) {
        case QkCmd::OpenItem:
        case QkCmd::NewItem:
        case QkCmd::DeleteItem:
        case QkCmd::ModifyItem:
        case Cmd::EditCut:
        case Cmd::EditCopy:
        case Cmd::EditPaste:
            pPopup->removeAction(pAction);
            break;
        default:
            if (pAction->isSeparator() && !bSeparatorRemoved) {
                pPopup->removeAction(pAction);
                bSeparatorRemoved = true;
            }
            break;
        }
    }
}

bool CRightListCtrl::IsCommandAllowed(int nId) const
{
    // Only the toggle command is restricted here, and it needs at least one selected row.
    return nId != ShellCmd::ToggleRights || GetSelectedCount() > 0;
}

QString CRightListCtrl::GetDatabaseName() const
{
    return m_pDb->path();
}

void CRightListCtrl::GetIconIDs(QList<int>& ids) const
{
    ids = {615};
}
