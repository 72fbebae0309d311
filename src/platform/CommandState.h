#pragma once

#include <QString>

#include <optional>

// What the update step of one command decides: whether its menu items and
// toolbar buttons are enabled, whether they show a check mark and which text
// they show. A handler leaves unset what it does not decide.
struct CommandState
{
    int id = 0;
    bool enabled = true;
    std::optional<bool> checked; // set: the item is checkable and shows this mark
    std::optional<QString> text; // set: the item shows this text
};
