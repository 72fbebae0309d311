#pragma once

#include <QList>
#include <QString>

// Lines of the command tables from which menus, toolbars, context menus and
// shortcut tables are built, so that each command is declared once by its id.

// One menu item or toolbar button. Id 0 is a separator. A menu shows text as
// written: "保存(&S)\tCtrl+S" shows the key after the tab. A toolbar button
// takes the text, without its key, as its tooltip.
struct CommandItem
{
    CommandItem(int nId = 0, const QString& strText = {}, bool bCheckable = false)
        : id(nId), text(strText), checkable(bCheckable)
    {
    }

    int id;
    QString text;
    bool checkable = false; // a toggle: shows a check mark from the start
};

// One key of a shortcut table, in QKeySequence's portable text ("Ctrl+Enter", "F2").
struct ShortcutItem
{
    QString keys;
    int id = 0;
};

// The place of a menu in the main window's menu bar. A document type's menu of a
// role takes the place of the main window's menu of that role while one of its
// windows is active; Other menus have no counterpart and simply come along.
enum class MenuRole
{
    File,     // 文件
    Edit,     // 编辑
    Settings, // 设置
    View,     // 查看
    Window,   // 窗口
    Help,     // 帮助
    Other,
};

// A menu as declared in a command table.
struct MenuSpec
{
    MenuRole role = MenuRole::Other;
    QString title;
    QList<CommandItem> items;
};

// A toolbar as declared in a command table.
struct ToolBarSpec
{
    QString title;
    QList<CommandItem> items;
};
