#pragma once

#include "formula/FormulaHost.h"
#include "payroll/GzDataType.h"

// Hands the formula engine's unknown functions to the payroll module, as the
// application does for its modules.
inline void InstallPayrollFunctions(CGzDataType& gz)
{
    SetFormulaHost({{},
                    {},
                    [&gz](CCaculate* pEval, const QString& name, const QString& args, QString* pResult,
                          int* pType) { return gz.CallFunction(pEval, name, args, pResult, pType); },
                    {}});
}
