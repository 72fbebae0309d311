#pragma once

// Command ids of the framework's own commands. The program's menus, toolbars
// and shortcut tables use these numbers; the module commands keep theirs in
// their own folders' headers.
namespace Cmd {
enum : int
{
    FileNew = 57600,
    FileOpen = 57601,
    FileClose = 57602,
    FileSave = 57603,
    FileSaveAs = 57604,
    FilePageSetup = 57605,
    FilePrintSetup = 57606,
    FilePrint = 57607,
    FilePrintDirect = 57608,
    FilePrintPreview = 57609,

    EditCopy = 57634,
    EditCut = 57635,
    EditFind = 57636,
    EditPaste = 57637,
    EditRepeat = 57640, // find next
    EditReplace = 57641,
    EditSelectAll = 57642,
    EditUndo = 57643,
    EditRedo = 57644,

    WindowNew = 57648,
    WindowArrange = 57649,
    WindowCascade = 57650,
    WindowTileHorz = 57651,
    WindowTileVert = 57652,

    AppAbout = 57664,
    AppExit = 57665,
    HelpFinder = 57667,
    ContextHelp = 57669,
    Help = 57670,
    DefaultHelp = 57671,

    NextPane = 57680,
    PrevPane = 57681,

    ViewToolBar = 59392,
    ViewStatusBar = 59393,
};
} // namespace Cmd
