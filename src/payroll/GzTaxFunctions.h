#pragma once

#include <QString>

class CCaculateChild;

// The payroll's individual income tax functions, rows of the payroll
// functions' table (GzFormulaFunctions.cpp). Rates and the monthly deduction
// are the year file's setting (CGzTaxRates).
//
//   gs(income[, tax-free[, special[, special additional[, other]]]])
//       this month's withholding by the cumulative method, in an item formula
//       of a salary table: each argument summed over the year up to the row
//       (see lj), less 5,000 a month employed (months with a GzMen row, this
//       one included), taxed by the cumulative table, less the item's own
//       values of the earlier months; 0 when that is negative.
//   lj(expression)
//       the expression with every #c<n> standing for item n summed over
//       months 1 to the table's month: the employee's stored values of the
//       format in the earlier months and the row as it stands. Exact for
//       sums and differences of items and their multiples; a number alone
//       counts once.
//   nzj(bonus)
//       the tax of a year-end bonus taxed on its own: the step of the monthly
//       table that holds bonus / 12, bonus × rate − quick deduction.
//
// Results are rounded half up to the fen. gs and lj outside an item formula
// of a salary table fail with the function error (-7).
namespace GzTaxFunctions {
int Withholding(CCaculateChild* pEval, const QString& strArgs, QString* pResult, int* pType, int nVariant);
int YearToDate(CCaculateChild* pEval, const QString& strArgs, QString* pResult, int* pType, int nVariant);
int Bonus(CCaculateChild* pEval, const QString& strArgs, QString* pResult, int* pType, int nVariant);
} // namespace GzTaxFunctions
