#pragma once

// Command ids of the main window's own commands: its bars, the template box
// and its background. The administration commands are in shell/AdminCommands.h.
namespace ShellCmd {
enum : int
{
    ChangeFrameBackground = 43022,
    TemplateBox = 43101,
    RefreshTree = 43112,
    ToolBar = 43120,
    StatusBar = 43121,
    RenameModule = 43122,
};
} // namespace ShellCmd
