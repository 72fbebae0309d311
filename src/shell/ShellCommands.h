#pragma once

class CommandCatalog;

// The tables the main window's menus, bar, context menu and keys are built
// from: how it shows the commands of the folders below, and the shell's own.
const CommandCatalog& MainWindowCommands();
