#pragma once

#include <QList>
#include <QString>

#include <span>

// Each folder declares its command ids once, in one list macro of its ids
// header:
//
//     #define QK_COMMANDS(X) X(Calculator, 43002) X(NewItem, 43004)
//     namespace QkCmd {
//     enum : int { QK_COMMANDS(VODI_COMMAND_ENUMERATOR) };
//     inline constexpr CommandIdEntry kAll[] = {QK_COMMANDS(VODI_COMMAND_ENTRY)};
//     }
//
// so that the enumerators the code uses and the table the uniqueness check
// reads cannot drift apart.
struct CommandIdEntry
{
    const char* name;
    int id;
};

#define VODI_COMMAND_ENUMERATOR(name, number) name = number,
#define VODI_COMMAND_ENTRY(name, number) CommandIdEntry{#name, number},

// One list of a folder, with the namespace its names live in.
struct CommandIdGroup
{
    const char* space;
    std::span<const CommandIdEntry> entries;
};

// "Space::Name and Space::Other share 43002" for every number that two
// different names of the groups share; empty when every number has one name.
QList<QString> SharedCommandIds(std::initializer_list<CommandIdGroup> groups);
