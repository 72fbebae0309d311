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
                    [&gz](const QString& name) { return gz.HasFunction(name); },
                    {}});
}

// The payroll module's functions installed for the life of a test's scope.
struct PayrollFunctionScope
{
    PayrollFunctionScope() { InstallPayrollFunctions(gz); }
    ~PayrollFunctionScope() { SetFormulaHost({}); }
    PayrollFunctionScope(const PayrollFunctionScope&) = delete;
    PayrollFunctionScope& operator=(const PayrollFunctionScope&) = delete;

    CGzDataType gz;
};
