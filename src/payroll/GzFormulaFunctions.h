#pragma once

#include <QString>

class CCaculateChild;

// The payroll's formula functions, declared in one table (name, function,
// variant) as the evaluator's built-ins are (formula/FormulaFunctions.cpp).
// gzb and gzz are sums of stored salary values:
//   gzb(departments, items[, months[, data file]])  by department (DW)
//   gzz(employees, items[, months[, data file]])    by employee (KNO)
// Codes, items and months are ";"-separated lists whose entries may be
// expressions; items and months take ranges "a-b" (or "a:b"). Months default
// to #y, the data file to #z. Every code and number reaches the query as a
// bound value. gs, lj and nzj, the income tax functions, are described in
// GzTaxFunctions.h.
namespace GzFormulaFunctions {
// Runs the payroll function strName (exact, case-sensitive name): 1 with its
// result and type (a sum: the number text, empty for 0, and type 4), -1 with
// the evaluator's error code set, 0 when strName is no payroll function.
int Call(CCaculateChild* pEval, const QString& strName, const QString& strArgs, QString* pResult, int* pType);
} // namespace GzFormulaFunctions
