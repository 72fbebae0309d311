#pragma once

#include "platform/CommandIdList.h"

// Command ids of the common library's lists, trees, docking bars and base
// dialog. The framework's own commands (copy, paste, find, print ...) are in
// platform/CommandIds.h.
#define VODI_COMMON_COMMANDS(X)                                                                              \
    X(Calculator, 43002)                                                                                     \
    X(NewItem, 43004)                                                                                        \
    X(OpenItem, 43005)                                                                                       \
    X(ModifyItem, 43006)                                                                                     \
    X(DeleteItem, 43007)                                                                                     \
    X(ViewLargeIcon, 43008)                                                                                  \
    X(ViewSmallIcon, 43009)                                                                                  \
    X(ViewList, 43010)                                                                                       \
    X(ViewDetails, 43011)                                                                                    \
    X(PreviousItem, 43012)                                                                                   \
    X(NextItem, 43013)                                                                                       \
    X(HideBar, 43020)                                                                                        \
    X(MinimizeBar, 43021)                                                                                    \
    X(ChangeBackground, 43022) /* a dialog's, or the main window's, background picture */                    \
    X(InvertSelection, 43025)

namespace QkCmd {
VODI_COMMAND_TABLE(VODI_COMMON_COMMANDS);
} // namespace QkCmd
