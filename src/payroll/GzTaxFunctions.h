#pragma once

#include <QString>

class CCaculateChild;

// The payroll's individual income tax functions, rows of the payroll
// functions' table (GzFormulaFunctions.cpp). Rates and the monthly deduction
// are the year file's setting (CGzTaxRates).
//
//   gs(income[, tax-free[, special[, special additional[, other]]]])
//       this month's withholding by the cumulative method, in an item formula
//       of a salary table: each argument (a sum or difference of items and
//       their multiples) with every #c<n> standing for item n summed over
//       the year up to the row (the employee's stored values of the format
//       in the earlier months and the row as it stands), less 5,000 a month
//       employed in the format (months with a GzMen row of it, this one
//       included), taxed by the cumulative table, less the item's own values
//       of the earlier months; 0 when that is negative. A number alone in an
//       argument counts once.
//   lj(expression)
//       the expression evaluated on each month of the year up to the row in
//       which the employee was employed in the format (the earlier months'
//       stored values, then the row as it stands) and summed: lj(1) counts
//       those months.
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
