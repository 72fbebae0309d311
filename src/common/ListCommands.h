#pragma once

class CommandCatalog;

// The tables the context menus of the lists, trees and dialogs are built
// from: the common library's commands and how they show the framework's.
const CommandCatalog& ListCommands();
