/*
 * Defines the shell's command ids in two macro lists and turns each list into code twice. Expanded
 * with VODI_COMMAND_ENUMERATOR, a list fills an enum; expanded with VODI_COMMAND_ENTRY, it fills
 * the constexpr table kAll. Names and tables therefore stay in step: a command is added, removed
 * or renumbered in its list alone. The two namespaces keep the enumerators and the two kAll tables
 * apart.
 */
#pragma once

#include "platform/CommandIdList.h"

// Command ids of the application shell: the administration commands of the
// main menu (AdminCmd) and the main window's own commands, its bars, the
// template box and the lists of the administration dialogs (ShellCmd). The
// calculator and the background picture are the common library's commands.
#define VODI_ADMIN_COMMANDS(X)                                                                               \
    X(Login, 43100)                                                                                          \
    X(Operators, 43104)                                                                                      \
    X(ChangePassword, 43105)                                                                                 \
    X(NewYearFile, 43107)                                                                                    \
    X(YearInfo, 43108)                                                                                       \
    X(YearEndTransfer, 43109)                                                                                \
    X(MonthStart, 43110)                                                                                     \
    X(CompactData, 43113)                                                                                    \
    X(CompactLog, 43114)                                                                                     \
    X(ViewLog, 43115)                                                                                        \
    X(Backup, 43117)                                                                                         \
    X(Restore, 43118)                                                                                        \
    X(DataCheck, 43123)                                                                                      \
    X(SpecialPrint, 43124)                                                                                   \
    X(SqlMaintenance, 43130)                                                                                 \
    X(ExportInterface, 43132)

#define VODI_SHELL_COMMANDS(X)                                                                               \
    X(TemplateBox, 43101)                                                                                    \
    X(RefreshTree, 43112)                                                                                    \
    X(ToggleRights, 43116) /* 收授操作权 */                                                             \
    X(ToolBar, 43120)                                                                                        \
    X(StatusBar, 43121)                                                                                      \
    X(RenameModule, 43122)

namespace AdminCmd {
// Unscoped inside its namespace, so AdminCmd::Login converts to int without a cast.
enum : int
{
    VODI_ADMIN_COMMANDS(VODI_COMMAND_ENUMERATOR)
};
// Rows keep the order of the list; inline gives the files that include this header one shared
// table.
inline constexpr CommandIdEntry kAll[] = {VODI_ADMIN_COMMANDS(VODI_COMMAND_ENTRY)};
} // namespace AdminCmd

namespace ShellCmd {
enum : int
{
    VODI_SHELL_COMMANDS(VODI_COMMAND_ENUMERATOR)
};
inline constexpr CommandIdEntry kAll[] = {VODI_SHELL_COMMANDS(VODI_COMMAND_ENTRY)};
} // namespace ShellCmd
