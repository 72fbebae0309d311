#pragma once

#include <QList>
#include <QString>

#include <span>

// Each folder declares its commands once, in one list macro of its ids
// header:
//
//     #define QK_COMMANDS(X) X(Calculator, 43002, "计算器(D)...\tF12", "计算器", "", "F12")
//     namespace QkCmd {
//     enum : int { QK_COMMANDS(VODI_COMMAND_ENUMERATOR) };
//     inline constexpr CommandIdEntry kAll[] = {QK_COMMANDS(VODI_COMMAND_ENTRY)};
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

// One list of a folder, with the namespace its names live in.
struct CommandIdGroup
{
    const char* space;
    std::span<const CommandIdEntry> entries;
};

// "Space::Name and Space::Other share 43002" for every number that two
// different names of the groups share; empty when every number has one name.
QList<QString> SharedCommandIds(std::initializer_list<CommandIdGroup> groups);
