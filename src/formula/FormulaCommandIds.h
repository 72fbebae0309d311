#pragma once

#include "platform/CommandIdList.h"

// Command ids of the formula engine's windows.
#define VODI_FORMULA_COMMANDS(X) X(VariableDefaults, 43204, "取默认值") /* of a variable list */

namespace FormulaCmd {
VODI_COMMAND_TABLE(VODI_FORMULA_COMMANDS);
} // namespace FormulaCmd
