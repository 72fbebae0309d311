#pragma once

class CommandCatalog;

// The tables a form document window's menus, bar, keys and the template
// list's context menu are built from: the form framework's own commands, how
// the window shows those of the folders below, and how the main window does.
const CommandCatalog& FormWindowCommands();
