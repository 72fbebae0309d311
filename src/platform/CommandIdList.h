#pragma once

#include <QList>
#include <QString>

#include <span>

// Each folder declares its commands once, in one list macro of its ids
// header:
//
//     #define QK_COMMANDS(X) X(Calculator, 43002, "计算器(D)...\tF12", "计算器", "", "F12")
//     namespace QkCmd {
//     VODI_COMMAND_TABLE(QK_COMMANDS);
//     }
//
// so that the enumerators the code uses, the table the uniqueness check reads
// and the texts, keys and pictures the menus and bars show cannot drift apart.
// After the name and the number every column may be left out, from the right.
struct CommandIdEntry
{
    const char* name;
    int id;
    const char* text = "";  // menu text as shown: "保存(&S)\tCtrl+S" shows its key after the tab
    const char* tip = "";   // toolbar tooltip; empty: the menu text without key and mnemonic
    const char* image = ""; // desktop theme icon name; empty: the program's own picture of the id
    const char* keys = "";  // shortcuts in QKeySequence's portable text, "; " between two
    bool checkable = false; // a toggle: its items show a check mark
};

#define VODI_COMMAND_ENUMERATOR(name, number, ...) name = number,
#define VODI_COMMAND_ENTRY(name, number, ...) CommandIdEntry{#name, number __VA_OPT__(, ) __VA_ARGS__},
// The names of a folder's list and its table kAll.
#define VODI_COMMAND_TABLE(LIST)                                                                             \
    enum : int                                                                                               \
    {                                                                                                        \
        LIST(VODI_COMMAND_ENUMERATOR)                                                                        \
    };                                                                                                       \
    inline constexpr CommandIdEntry kAll[] = {LIST(VODI_COMMAND_ENTRY)}

// A folder's table kShown of how its windows show commands of the folders
// below, each named by its id and followed by the columns after the number:
//
//     #define QK_SHOWN_COMMANDS(X) X(Cmd::FileSave, "保存(&S)\tCtrl+S", "保存", "", "Ctrl+S")
#define VODI_SHOWN_ENTRY(id, ...) CommandIdEntry{#id, id __VA_OPT__(, ) __VA_ARGS__},
#define VODI_SHOWN_TABLE(LIST) inline constexpr CommandIdEntry kShown[] = {LIST(VODI_SHOWN_ENTRY)}

// One list of a folder, with the namespace its names live in.
struct CommandIdGroup
{
    const char* space;
    std::span<const CommandIdEntry> entries;
};

// "Space::Name and Space::Other share 43002" for every number that two
// different names of the groups share; empty when every number has one name.
QList<QString> SharedCommandIds(std::initializer_list<CommandIdGroup> groups);
