/*
 * Defines the common library's commands and the menu texts for the framework's, each as a list
 * macro that takes another macro X and applies it to every entry. The two table macros at the end
 * expand the lists inside QkCmd, and ListCommands() builds its catalog from that namespace's
 * tables. Each list is one logical line, so every row but the last must end in a backslash, and a
 * remark inside must be a block comment: a // comment would swallow the rows after it.
 */
#pragma once

#include "platform/CommandIdList.h"
#include "platform/CommandIds.h"

// Command ids of the common library's lists, trees, docking bars and base
// dialog. The framework's own commands (copy, paste, find, print ...) are in
// platform/CommandIds.h.
#define VODI_COMMON_COMMANDS(X)                                                                              \
    X(Calculator, 43002, "计算器(&B)\tF12")                                                                  \
    X(NewItem, 43004, "新增(&N)...\tCtrl+N")                                                                 \
    X(OpenItem, 43005, "打开(&O)...\tCtrl+O")                                                                \
    X(ModifyItem, 43006, "修改(&S)...\tCtrl+M")                                                              \
    X(DeleteItem, 43007, "删除(&R)\tDelete")                                                                 \
    X(ViewLargeIcon, 43008, "大图标(&G)")                                                                    \
    X(ViewSmallIcon, 43009, "小图标(&M)")                                                                    \
    X(ViewList, 43010, "列表(&L)")                                                                           \
    X(ViewDetails, 43011, "详细资料(&D)")                                                                    \
    X(PreviousItem, 43012)                                                                                   \
    X(NextItem, 43013)                                                                                       \
    X(HideBar, 43020)                                                                                        \
    X(MinimizeBar, 43021)                                                                                    \
    X(ChangeBackground, 43022, "改变背景图案...") /* a dialog's, or the main window's, background picture */ \
    X(InvertSelection, 43025, "反向选择(&F)\tCtrl+R")

// How the lists, trees and dialogs show the framework's commands.
#define VODI_COMMON_SHOWN_COMMANDS(X)                                                                        \
    X(Cmd::EditCut, "剪切(&T)\tCtrl+X")                                                                      \
    X(Cmd::EditCopy, "复制(&C)\tCtrl+C")                                                                     \
    X(Cmd::EditPaste, "粘贴(&P)\tCtrl+V")                                                                    \
    X(Cmd::EditSelectAll, "全选(&A)\tCtrl+A")                                                                \
    X(Cmd::EditFind, "查找(&F)\tCtrl+F")                                                                     \
    X(Cmd::EditRepeat, "查找下一个(&E)\tF3")                                                                 \
    X(Cmd::Help, "帮助(&H)\tF1")                                                                             \
    X(Cmd::FilePrint, "打印 ...\tCtrl+P")                                                                    \
    X(Cmd::FilePageSetup, "打印页面设置 ...")                                                                \
    X(Cmd::FilePrintSetup, "打印机设置 ...")

namespace QkCmd {
// An entry gives a name, a number and, for some, a menu text; PreviousItem, NextItem, HideBar and
// MinimizeBar have none. In a text, & marks the access key and the part after the tab shows the
// shortcut. That part is only text: ListKeyCommand and TreeKeyCommand decide which key gives which
// command, so a changed shortcut must be changed there as well.
VODI_COMMAND_TABLE(VODI_COMMON_COMMANDS);
// These entries name ids that already exist in Cmd, so they carry a text but no number.
VODI_SHOWN_TABLE(VODI_COMMON_SHOWN_COMMANDS);
} // namespace QkCmd
