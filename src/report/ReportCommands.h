#pragma once

class CommandCatalog;

// The tables the report module's menus, bars, context menus and keys are
// built from: its own commands, how its window shows those of the folders
// below, and how the main window shows them.
const CommandCatalog& ReportCommands();
