#pragma once

class QAction;
class QMenu;

// The item of pMenu that carries command nId (made by a CommandTable); null
// when there is none. Derived lists and trees rename or remove items of their
// context menus through it.
QAction* FindMenuCommand(const QMenu* pMenu, int nId);
