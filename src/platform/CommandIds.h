/*
 * Holds one list of names and numbers that is expanded twice, into the enumerators of Cmd and into
 * the table Cmd::kAll, so a command is added or renumbered in one place. Each line of the list but
 * the last must end in a backslash, and a remark inside it must be a block comment, because a line
 * comment would swallow the lines joined after it. Zero must stay unused, since the menu and
 * toolbar builders read it as a separator. The compiler accepts the same number twice, so a clash
 * shows up only when SharedCommandIds is run over the tables.
 */
#pragma once

#include "platform/CommandIdList.h"

// Command ids of the framework's own commands. The program's menus, toolbars
// and shortcut tables use these numbers; every other folder keeps its ids in
// its own ids header.
#define VODI_PLATFORM_COMMANDS(X)                                                                            \
    X(FileNew, 57600)                                                                                        \
    X(FileOpen, 57601)                                                                                       \
    X(FileClose, 57602)                                                                                      \
    X(FileSave, 57603)                                                                                       \
    X(FileSaveAs, 57604)                                                                                     \
    X(FilePageSetup, 57605)                                                                                  \
    X(FilePrintSetup, 57606)                                                                                 \
    X(FilePrint, 57607)                                                                                      \
    X(FilePrintDirect, 57608)                                                                                \
    X(FilePrintPreview, 57609)                                                                               \
    X(EditCopy, 57634)                                                                                       \
    X(EditCut, 57635)                                                                                        \
    X(EditFind, 57636)                                                                                       \
    X(EditPaste, 57637)                                                                                      \
    X(EditRepeat, 57640) /* find next */                                                                     \
    X(EditReplace, 57641)                                                                                    \
    X(EditSelectAll, 57642)                                                                                  \
    X(EditUndo, 57643)                                                                                       \
    X(EditRedo, 57644)                                                                                       \
    X(WindowNew, 57648)                                                                                      \
    X(WindowArrange, 57649)                                                                                  \
    X(WindowCascade, 57650)                                                                                  \
    X(WindowTileHorz, 57651)                                                                                 \
    X(WindowTileVert, 57652)                                                                                 \
    X(AppAbout, 57664)                                                                                       \
    X(AppExit, 57665)                                                                                        \
    X(HelpFinder, 57667)                                                                                     \
    X(ContextHelp, 57669)                                                                                    \
    X(Help, 57670)                                                                                           \
    X(DefaultHelp, 57671)                                                                                    \
    X(NextPane, 57680)                                                                                       \
    X(PrevPane, 57681)                                                                                       \
    X(ViewToolBar, 59392)                                                                                    \
    X(ViewStatusBar, 59393)

namespace Cmd {
// X(FileSave, 57603) becomes the enumerator FileSave = 57603 and the table entry {"FileSave",
// 57603}. The entries stop after the number, so text, tooltip, image and keys stay empty and
// checkable stays false. A catalog takes the first entry it finds, so this table placed ahead of
// one that gives texts for the same ids would yield blank items. The enumeration is unscoped with
// int beneath it, which lets Cmd::FileSave be passed as an int id without a cast while its name
// stays inside Cmd.
VODI_COMMAND_TABLE(VODI_PLATFORM_COMMANDS);
} // namespace Cmd
