#pragma once

#include "platform/CommandIdList.h"

// Command ids of the formula engine's windows.
#define VODI_FORMULA_COMMANDS(X) X(VariableDefaults, 43204) /* 取默认值 of a variable list */

namespace FormulaCmd {
enum : int
{
    VODI_FORMULA_COMMANDS(VODI_COMMAND_ENUMERATOR)
};
inline constexpr CommandIdEntry kAll[] = {VODI_FORMULA_COMMANDS(VODI_COMMAND_ENTRY)};
} // namespace FormulaCmd
