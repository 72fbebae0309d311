/*
 * Keeps command numbers, texts and shortcuts in three X-macro lists, which table macros at the end
 * expand inside two namespaces. An entry is positional: empty strings only hold the places before
 * a later argument, as in Login, where two of them precede the shortcut. The entries have no
 * commas between them, so the macro passed as X must supply any punctuation. A // comment inside a
 * list would swallow the entries after it, because each backslash joins the next line to it.
 */
#pragma once

#include "common/QkCommandIds.h"
#include "platform/CommandIdList.h"
#include "platform/CommandIds.h"

// Command ids of the application shell: the administration commands of the
// main menu (AdminCmd) and the main window's own commands, its bars, the
// template box and the lists of the administration dialogs (ShellCmd). The
// calculator and the background picture are the common library's commands.
#define VODI_ADMIN_COMMANDS(X)                                                                               \
    X(Login, 43100, "操作环境注册 ...\tAlt+1", "", "", "Alt+1")                                              \
    X(Operators, 43104, "操作员及操作权限 ...")                                                              \
    X(ChangePassword, 43105, "设置或更改口令")                                                               \
    X(NewYearFile, 43107, "建立新年度数据文件 ...")                                                          \
    X(YearInfo, 43108, "年度文件信息 ...")                                                                   \
    X(YearEndTransfer, 43109, "年末转账...")                                                                 \
    X(MonthStart, 43110, "设置业务月 ...")                                                                   \
    X(CompactData, 43113, "整理当前年度数据文件")                                                            \
    X(CompactLog, 43114, "整理当前年度日志文件")                                                             \
    X(ViewLog, 43115, "查看日志 ...")                                                                        \
    X(Backup, 43117, "数据备份 ...")                                                                         \
    X(Restore, 43118, "数据恢复 ...")                                                                        \
    X(DataCheck, 43123, "数据关系检测...")                                                                   \
    X(SpecialPrint, 43124, "特殊打印设置 ...")                                                               \
    X(SqlMaintenance, 43130, "SQL语言数据维护 ...")                                                          \
    X(ExportInterface, 43132, "导出标准接口数据 ...")

// These numbers interleave with those of the administration list: 43101 lies between Login (43100)
// and Operators (43104), and 43112 between MonthStart (43110) and CompactData (43113). A new
// command in either list therefore needs a number that is free in both. A shortcut is written
// twice, after the tab in the menu text and again as an argument of its own, as with Alt+2 here,
// so both places must change together.
#define VODI_SHELL_COMMANDS(X)                                                                               \
    X(TemplateBox, 43101, "模板框(&G)\tAlt+2", "", "", "Alt+2", true)                                        \
    X(RefreshTree, 43112, "刷新")                                                                            \
    X(ToggleRights, 43116, "收授操作权")                                                                     \
    X(ToolBar, 43120, "工具栏(&T)", "", "", "", true)                                                        \
    X(StatusBar, 43121, "状态栏(&S)", "", "", "", true)                                                      \
    X(RenameModule, 43122, "修改模块标签标题 ...")

// How the main window and the document windows show the commands of the
// folders below, where a window's own table says nothing else.
#define VODI_SHELL_SHOWN_COMMANDS(X)                                                                         \
    X(Cmd::FileNew, "新建(&N)\tCtrl+N", "新建", "", "Ctrl+N")                                                \
    X(Cmd::FileOpen, "打开(&O)...\tCtrl+O", "打开", "", "Ctrl+O")                                            \
    X(Cmd::FileSave, "保存(&S)\tCtrl+S", "保存", "", "Ctrl+S")                                               \
    X(Cmd::FileSaveAs, "另存为(&A)...")                                                                      \
    X(Cmd::FilePrint, "打印(&P)...\tCtrl+P", "打印", "", "Ctrl+P")                                           \
    X(Cmd::FilePrintSetup, "打印设置(&R)...")                                                                \
    X(Cmd::AppExit, "退出(&X)")                                                                              \
    X(Cmd::EditCopy, "复制(&C)\tCtrl+C", "复制", "", "Ctrl+C")                                               \
    X(Cmd::EditPaste, "粘贴(&P)\tCtrl+V", "粘贴", "", "Ctrl+V")                                              \
    X(Cmd::ViewStatusBar, "状态栏(&S)", "", "", "", true)                                                    \
    X(Cmd::Help, "帮助主题(&H)\tF1", "", "", "F1")                                                           \
    X(Cmd::ContextHelp, "", "帮助")                                                                          \
    X(Cmd::AppAbout, "关于本软件(&A)...", "关于")                                                            \
    X(QkCmd::Calculator, "计算器(D)...\tF12", "计算器", "", "F12")                                           \
    X(QkCmd::ChangeBackground, "改变框架背景图案...")

namespace AdminCmd {
// The namespace is part of how callers spell a command, for example AdminCmd::Login, so moving an
// entry to the other list changes its qualified name even when its number stays the same.
VODI_COMMAND_TABLE(VODI_ADMIN_COMMANDS);
} // namespace AdminCmd

namespace ShellCmd {
// Expands the same table macro as AdminCmd does; the separate namespace keeps the names declared
// by the two expansions from colliding.
VODI_COMMAND_TABLE(VODI_SHELL_COMMANDS);
// Entries of this list start with an id that already exists in Cmd or QkCmd and carry no number,
// so they have a different shape from the other two lists and go through a different macro.
// ShellCmd::StatusBar and Cmd::ViewStatusBar are separate commands with the same text; rewording
// one leaves the other as it was.
VODI_SHOWN_TABLE(VODI_SHELL_SHOWN_COMMANDS);
} // namespace ShellCmd
