/*
 * Each function checks its argument count, has the evaluator work out the argument values, turns
 * them into one amount and hands it to answer, which rounds and formats it. Success returns 1; a
 * failing path returns -1 and leaves the result and type unwritten. Withholding and YearToDate
 * need the salary table's evaluator standing on an employee's row, while Bonus works with another
 * evaluator too, as long as rates can be found.
 */
#include "payroll/GzTaxFunctions.h"

#include "common/QkNumber.h"
#include "common/QkString.h"
#include "formula/CaculateChild.h"
#include "payroll/GzItemEvaluator.h"
#include "payroll/GzTaxRates.h"
#include "payroll/GzYearToDate.h"

#include <algorithm>

namespace {
constexpr int kFunctionError = -7;

int answer(double dValue, QString* pResult, int* pType)
{
    *pResult = DoubleToText(CGzTaxRates::RoundFen(dValue), 2);
    *pType = 4;
    return 1;
}

// The list has nCount entries whatever the formula wrote, so Withholding can hand over five
// arguments although only the first is required.
QStringList arguments(CCaculateChild* pEval, const QString& strArgs, int nCount)
{
    QStringList args;
    for (int i = 0; i < nCount; ++i) {
        int nStart = 0, nEnd = 0;
        args.append(pEval->GetArg(strArgs, i, nStart, nEnd));
    }
    return args;
}

// The salary table's evaluator with a row, or null with the function error.
CGzItemEvaluator* rowEvaluator(CCaculateChild* pEval)
{
    auto* pItems = dynamic_cast<CGzItemEvaluator*>(pEval);
    // All three conditions matter: the callers use YearToDate() and the row's employee without
    // testing them again.
    if (pItems && pItems->YearToDate() && !pItems->RowEmployee().isEmpty())
        return pItems;
    pEval->m_nError = kFunctionError;
    return nullptr;
}

// The year file's rates: the computation's, or for any other formula those
// of the file #z names.
bool loadRates(CCaculateChild* pEval, CGzTaxRates& rates)
{
    // Inside a salary computation the rates come from the year-to-date object, so gs and nzj in
    // one run tax by the same figures.
    if (auto* pItems = dynamic_cast<CGzItemEvaluator*>(pEval); pItems && pItems->YearToDate()) {
        rates = pItems->YearToDate()->Rates();
        return true;
    }
    // A form column's formulas know their columns only: the rates are the
    // open year file's.
    QString strFile;
    CQkVar z;
    // Find only tells whether #z is defined; its value comes from EvaluateSub below. Without #z
    // the open year file's path is used, and with no year file open the load fails.
    if (!pEval->m_varList.Find(QStringLiteral("#z"), z)) {
        const Database* pYear = pEval->YearDatabase();
        if (!pYear)
            return false;
        strFile = pYear->path();
    } else if (int nType = 0; !pEval->EvaluateSub(QStringLiteral("#z"), strFile, &nType, false, false)) {
        return false;
    }
    if (!pEval->OpenAccountDatabase(strFile))
        return false;
    rates = CGzTaxRates::Load(pEval->GetQueryDatabase());
    return true;
}
} // namespace

int GzTaxFunctions::Withholding(CCaculateChild* pEval, const QString& strArgs, QString* pResult, int* pType,
                                int)
{
    if (!pEval->CheckArgRange(strArgs, 1, 5))
        return -1;
    CGzItemEvaluator* pItems = rowEvaluator(pEval);
    QList<double> sums;
    if (!pItems || !pItems->EvaluateYearToDate(arguments(pEval, strArgs, 5), sums))
        return -1;
    CGzYearToDate& year = *pItems->YearToDate();
    const CGzYearToDate::Employee& earlier = year.Find(pItems->RowEmployee());
    const CGzTaxRates& rates = year.Rates();
    // With 10,000 a month, no deductions and two earlier months, the sum is 30,000 and the taxable
    // amount 30,000 - 5,000 × 3 = 15,000. Tax at 3 % is 450; less the 300 already withheld, this
    // month's answer is 150.
    const double dTaxable =
        sums[0] - sums[1] - sums[2] - sums[3] - sums[4] - rates.m_dMonthly * (earlier.nMonths + 1);
    // The amount is rounded before the table lookup so that a residue of the subtractions cannot
    // lift an amount equal to a bound into the next step.
    const double dDue = CGzTaxRates::Tax(rates.m_cumulative, CGzTaxRates::RoundFen(dTaxable));
    return answer(std::max(0.0, dDue - earlier.Sum(pItems->CurrentItem())), pResult, pType);
}

int GzTaxFunctions::YearToDate(CCaculateChild* pEval, const QString& strArgs, QString* pResult, int* pType,
                               int)
{
    if (!pEval->CheckArgCount(strArgs, 1))
        return -1;
    CGzItemEvaluator* pItems = rowEvaluator(pEval);
    double dSum = 0;
    if (!pItems || !pItems->EvaluateMonthByMonth(strArgs, dSum))
        return -1;
    return answer(dSum, pResult, pType);
}

int GzTaxFunctions::Bonus(CCaculateChild* pEval, const QString& strArgs, QString* pResult, int* pType, int)
{
    if (!pEval->CheckArgCount(strArgs, 1))
        return -1;
    QString strBonus;
    CGzTaxRates rates;
    if (!pEval->EvaluateSub(strArgs, strBonus, nullptr, true, false) || !loadRates(pEval, rates))
        return -1;
    // The 12 stretches the monthly bounds, not the quick deduction: 36,000 still falls in the 3 %
    // step and gives 1,080, while 36,001 is taxed at 10 % less 210, giving 3,390.10.
    return answer(CGzTaxRates::Tax(rates.m_bonus, StrToDouble(strBonus), 12), pResult, pType);
}
