/*
 * Decides which list and tree commands are available and which command a key press stands for. The
 * functions keep no state: the answer depends on the arguments alone. The key functions return 0
 * for a key without a command and do not check whether the command is enabled, so that is a
 * separate question to IsListCommandEnabled or IsTreeCommandEnabled.
 */
#include "common/ListCommandRules.h"

#include "common/QkCommandIds.h"
#include "platform/CommandIds.h"

#include <Qt>

bool IsListCommandEnabled(int nId, const ListCommandContext& context)
{
    switch (nId) {
    case QkCmd::OpenItem:
    case QkCmd::ModifyItem:
    case QkCmd::DeleteItem:
    case Cmd::EditCopy:
    case Cmd::EditCut:
        return context.nSelected > 0;
    case QkCmd::NextItem:
        return context.nSelected == 1;
    case Cmd::EditSelectAll:
    case QkCmd::InvertSelection:
        // Both commands can select several rows, which a single-selection list does not allow.
        return context.nItems > 0 && !context.bSingleSelection;
    case Cmd::FilePrint:
    case Cmd::FilePageSetup:
        return context.bCanPrint;
    case Cmd::EditPaste:
        return context.bClipboardHasFormat;
    case Cmd::EditFind:
        return context.nItems > 0;
    case Cmd::EditRepeat:
        return context.bHasFindText && context.nItems > 0;
    case Cmd::Help:
        return false; // no help file: greyed, as in the main window
    // Ids not named above count as enabled, so a new command that depends on the selection needs
    // its own case.
    default:
        return true;
    }
}

bool IsTreeCommandEnabled(int nId, bool bSelected, bool bClipboardHasFormat)
{
    switch (nId) {
    case QkCmd::OpenItem:
    case QkCmd::ModifyItem:
    case QkCmd::DeleteItem:
    case Cmd::EditCopy:
    case Cmd::EditCut:
        return bSelected;
    case Cmd::EditPaste:
        return bClipboardHasFormat;
    case Cmd::Help:
        return false; // no help file: greyed, as in the main window
    default:
        return true;
    }
}

int ListKeyCommand(int nKey, bool bCtrl, bool bShift)
{
    switch (nKey) {
    case Qt::Key_Home:
        // Shift first: Ctrl+Shift+Home pastes.
        return bShift ? int(Cmd::EditPaste) : bCtrl ? int(Cmd::EditCopy) : 0;
    case Qt::Key_Delete:
        // Ctrl is not looked at here: Ctrl+Delete deletes like Delete alone.
        return bShift ? int(Cmd::EditCut) : int(QkCmd::DeleteItem);
    case Qt::Key_Left:
        // Ctrl with an arrow returns 0 at once and never reaches the Ctrl switch below.
        return bCtrl ? 0 : int(QkCmd::PreviousItem);
    case Qt::Key_Right:
        return bCtrl ? 0 : int(QkCmd::NextItem);
    case Qt::Key_F3:
        return Cmd::EditRepeat;
    case Qt::Key_F12:
        return QkCmd::Calculator;
    default:
        break;
    }
    // From here on only Ctrl combinations count, so plain letters give 0. Shift is ignored:
    // Ctrl+Shift+C copies like Ctrl+C.
    if (!bCtrl)
        return 0;
    switch (nKey) {
    case Qt::Key_A:
        return Cmd::EditSelectAll;
    case Qt::Key_C:
        return Cmd::EditCopy;
    case Qt::Key_F:
        return Cmd::EditFind;
    case Qt::Key_M:
        return QkCmd::ModifyItem;
    case Qt::Key_N:
        return QkCmd::NewItem;
    case Qt::Key_O:
        return QkCmd::OpenItem;
    case Qt::Key_P:
        return Cmd::FilePrint;
    case Qt::Key_R:
        return QkCmd::InvertSelection;
    case Qt::Key_V:
        return Cmd::EditPaste;
    case Qt::Key_X:
        return Cmd::EditCut;
    default:
        return 0;
    }
}

int TreeKeyCommand(int nKey, bool bCtrl, bool bShift)
{
    // Trees share the list's key table and let through only the commands named below; Ctrl+A or
    // F3, for example, gives 0 here.
    const int nId = ListKeyCommand(nKey, bCtrl, bShift);
    switch (nId) {
    case QkCmd::NewItem:
    case QkCmd::OpenItem:
    case QkCmd::ModifyItem:
    case QkCmd::DeleteItem:
    case Cmd::EditCut:
    case Cmd::EditCopy:
    case Cmd::EditPaste:
    case QkCmd::Calculator:
        return nId;
    default:
        return 0;
    }
}
