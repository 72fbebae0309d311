#pragma once

#include <QString>

class CCaculateChild;

// The payroll's formula functions, sums of stored salary values:
//   gzb(departments, items[, months[, data file]])  by department (DW)
//   gzz(employees, items[, months[, data file]])    by employee (KNO)
// Codes, items and months are ";"-separated lists whose entries may be
// expressions; items and months take ranges "a-b" (or "a:b"). Months default
// to #y, the data file to #z. Every code and number reaches the query as a
// bound value.
namespace GzFormulaFunctions {
// 1 with the sum as a number text (empty for 0) and type 4; -1 with the
// evaluator's error code set.
int SumValues(bool bEmployees, CCaculateChild* pEval, const QString& strArgs, QString* pResult, int* pType);
} // namespace GzFormulaFunctions
