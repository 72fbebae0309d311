/*
 * Holds the tax figures of a year file, moves them between memory and the SysCsTab rows, and
 * computes tax from them. A new object starts with the legal figures, and Load lays the readable
 * rows over it, so gaps need no handling elsewhere. Check has to pass before Save, which compares
 * with the stored figures, replaces the whole group in one transaction and then logs the
 * difference. Tax and RoundFen use no object state and serve the formula functions as well.
 */
#include "payroll/GzTaxRates.h"

#include "common/QkLogTask.h"
#include "common/QkNumber.h"
#include "common/SysCsTabRow.h"
#include "payroll/GzDataType.h"
#include "platform/Database.h"
#include "platform/Transaction.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {
// Load and Save both derive a step's row number from these first numbers, so changing one would
// make existing files' rows unreadable as that table.
constexpr int kMonthlyRow = 1;
constexpr int kCumulativeRow = 11;
constexpr int kBonusRow = 21;
constexpr double kHundredthOfFen = 1e-4;

// The legal figures of 2019: the cumulative withholding table and the
// monthly table of a year-end bonus.
constexpr CGzTaxRates::Table kCumulative = {{{36'000, 3, 0},
                                             {144'000, 10, 2'520},
                                             {300'000, 20, 16'920},
                                             {420'000, 25, 31'920},
                                             {660'000, 30, 52'920},
                                             {960'000, 35, 85'920},
                                             {0, 45, 181'920}}};
// Each quick deduction keeps the tax continuous at the bound below it: 3,000 × (10 - 3) % = 210,
// then 210 + 12,000 × (20 - 10) % = 1,410. The last step's 0 is a filler that Tax does not compare
// with.
constexpr CGzTaxRates::Table kBonus = {{{3'000, 3, 0},
                                        {12'000, 10, 210},
                                        {25'000, 20, 1'410},
                                        {35'000, 25, 2'660},
                                        {55'000, 30, 4'410},
                                        {80'000, 35, 7'160},
                                        {0, 45, 15'160}}};

QString numberText(double dValue)
{
    // An empty text must not be stored for a figure: readNumber refuses it, and Load would then
    // put the legal figure in its place.
    const QString text = DoubleToText(dValue);
    return text.isEmpty() ? QStringLiteral("0") : text;
}

bool readNumber(const QString& strText, double& dValue)
{
    bool bOk = false;
    dValue = strText.trimmed().toDouble(&bOk);
    return bOk && std::isfinite(dValue);
}

// "bound;rate;quick"; the last step's bound may be empty.
bool readStep(const QString& strText, bool bLast, CGzTaxRates::Step& step)
{
    const QStringList parts = strText.split(u';');
    if (parts.size() != 3)
        return false;
    // Parsing goes into a local step, so a row that fails halfway leaves the caller's step whole
    // instead of mixing stored and legal figures.
    CGzTaxRates::Step read;
    if (!(bLast && parts[0].trimmed().isEmpty()) && !readNumber(parts[0], read.dUpTo))
        return false;
    if (!readNumber(parts[1], read.dRate) || !readNumber(parts[2], read.dQuick))
        return false;
    step = read;
    return true;
}

// Returns the first refusal found, naming the table and the step counted from 1, or an empty text
// when the table passes.
QString checkTable(const CGzTaxRates::Table& table, const QString& strName)
{
    for (int i = 0; i < CGzTaxRates::kSteps; ++i) {
        const CGzTaxRates::Step& step = table[size_t(i)];
        const QString where = strName + QStringLiteral("第%1级").arg(i + 1);
        if (step.dRate < 0 || step.dRate > 100)
            return where + QStringLiteral("的税率必须在0～100之间！");
        if (step.dQuick < 0)
            return where + QStringLiteral("的速算扣除数不能小于0！");
        // The step's lower end is the bound before it. For the first step it is 0, so that step's
        // quick deduction can only be 0; for the second cumulative step the limit is 36,000 × 10 %
        // = 3,600, which 2,520 meets.
        const double dLower = i > 0 ? table[size_t(i - 1)].dUpTo : 0;
        if (i + 1 < CGzTaxRates::kSteps && step.dUpTo <= dLower)
            return where + QStringLiteral("的上限必须大于上一级！");
        // More would tax the step's first amounts below 0: a mistyped figure.
        if (const double dMost = CGzTaxRates::RoundFen(dLower * step.dRate / 100); step.dQuick > dMost)
            return where + QStringLiteral("的速算扣除数不能大于") + numberText(dMost) + QStringLiteral("！");
    }
    return {};
}
} // namespace

CGzTaxRates::CGzTaxRates() : m_cumulative(kCumulative), m_bonus(kBonus) {}

CGzTaxRates CGzTaxRates::Load(Database* pDb)
{
    // Rows are taken one by one over the legal figures, so an unreadable row costs only its own
    // figure or step. Of two readable rows with the same number the later one wins.
    CGzTaxRates rates;
    CSysCsTabRowArray rows;
    CSysCsTabRow().ReadAll(CS_PAY_TAX_RATES, &rows, pDb);
    for (const CSysCsTabRow& row : std::as_const(rows)) {
        double dValue = 0;
        if (row.m_nCsN == kMonthlyRow && readNumber(row.m_strCsVal, dValue))
            rates.m_dMonthly = dValue;
        for (const auto& [nFirst, pTable] :
             {std::pair{kCumulativeRow, &rates.m_cumulative}, std::pair{kBonusRow, &rates.m_bonus}}) {
            // Row 13 gives 2, the third cumulative step, and -8 for the bonus table, which the
            // range test drops. The two number ranges do not overlap, so a row fills one step at
            // most.
            const int nStep = row.m_nCsN - nFirst;
            if (nStep >= 0 && nStep < kSteps)
                readStep(row.m_strCsVal, nStep + 1 == kSteps, (*pTable)[size_t(nStep)]);
        }
    }
    return rates;
}

QString CGzTaxRates::Check() const
{
    // The negated comparison refuses a NaN as well, which a test for <= 0 would let through.
    if (!(m_dMonthly > 0))
        return QStringLiteral("每月减除费用必须大于0！");
    if (QString refusal = checkTable(m_cumulative, QStringLiteral("累计预扣率表")); !refusal.isEmpty())
        return refusal;
    return checkTable(m_bonus, QStringLiteral("年终奖月度税率表"));
}

// The counterpart of readStep: both must keep the same order and separator. The last step is
// written with nothing before its first semicolon.
QString CGzTaxRates::stepText(const Step& step, bool bLast)
{
    return (bLast ? QString() : numberText(step.dUpTo)) + u';' + numberText(step.dRate) + u';' +
           numberText(step.dQuick);
}

// What Save changes, figure by figure ("累计预扣率表第1级税率3%→4%"), for
// the log: the deduction alone said nothing of a rate changed.
QString CGzTaxRates::ChangesFrom(const CGzTaxRates& before) const
{
    QStringList changes;
    const auto note = [&changes](const QString& strWhat, double dOld, double dNew, const QString& strUnit) {
        if (dOld != dNew)
            changes.append(strWhat + numberText(dOld) + strUnit + QStringLiteral("→") + numberText(dNew) +
                           strUnit);
    };
    note(QStringLiteral("每月减除费用"), before.m_dMonthly, m_dMonthly, QString());
    for (const auto& [strName, pOld, pNew] :
         {std::tuple{QStringLiteral("累计预扣率表"), &before.m_cumulative, &m_cumulative},
          std::tuple{QStringLiteral("年终奖月度税率表"), &before.m_bonus, &m_bonus}}) {
        for (int i = 0; i < kSteps; ++i) {
            const Step& old = (*pOld)[size_t(i)];
            const Step& now = (*pNew)[size_t(i)];
            const QString step = strName + QStringLiteral("第%1级").arg(i + 1);
            // The last step's bound is neither stored nor used, so a difference there is not
            // reported as a change.
            if (i + 1 < kSteps)
                note(step + QStringLiteral("上限"), old.dUpTo, now.dUpTo, QString());
            note(step + QStringLiteral("税率"), old.dRate, now.dRate, QStringLiteral("%"));
            note(step + QStringLiteral("速算扣除数"), old.dQuick, now.dQuick, QString());
        }
    }
    return changes.join(QStringLiteral("，"));
}

void CGzTaxRates::Save(Database* pDb) const
{
    // The caller must have had an empty answer from Check; the assertion tests this in debug
    // builds only.
    Q_ASSERT(Check().isEmpty());
    Transaction trans(*pDb);
    // The old figures have to be read before the delete; afterwards Load would return the legal
    // ones and the log would name the wrong old values. For a file without rows the comparison is
    // with the legal figures.
    const QString strChanges = ChangesFrom(Load(pDb));
    // Clearing the whole group first means the inserts below cannot leave a second row for the
    // same figure.
    pDb->execute(QStringLiteral("Delete From SysCsTab Where Cs=?"), {int(CS_PAY_TAX_RATES)});
    CSysCsTabRow row;
    row.Set(CS_PAY_TAX_RATES, kMonthlyRow, QStringLiteral("每月减除费用"), numberText(m_dMonthly));
    row.Insert(row, pDb);
    for (int i = 0; i < kSteps; ++i) {
        const bool bLast = i + 1 == kSteps;
        row.Set(CS_PAY_TAX_RATES, kCumulativeRow + i, QStringLiteral("累计预扣率表"),
                stepText(m_cumulative[size_t(i)], bLast));
        row.Insert(row, pDb);
        row.Set(CS_PAY_TAX_RATES, kBonusRow + i, QStringLiteral("年终奖月度税率表"),
                stepText(m_bonus[size_t(i)], bLast));
        row.Insert(row, pDb);
    }
    trans.commit();
    // Logged after the commit, so a save that throws before it leaves no entry. Saving equal
    // figures is logged too, as unchanged.
    CQkLogTask(CGzDataType::kType, CGzDataType::LOG_TAX_RATES,
               QStringLiteral("修改个人所得税税率表：") +
                   (strChanges.isEmpty() ? QStringLiteral("未改变") : strChanges));
}

double CGzTaxRates::Tax(const Table& table, double dAmount, double dScale)
{
    // Returns 0 for a NaN too, since the comparison is false for it.
    if (!(dAmount > 0))
        return 0;
    int i = 0;
    // Bounds are inclusive and the search stops at the last step without reading its bound. By the
    // cumulative table 36,000 stays in the first step and gives 1,080; 40,000 moves to the second
    // and gives 4,000 - 2,520 = 1,480.
    while (i + 1 < kSteps && dAmount > table[size_t(i)].dUpTo * dScale)
        ++i;
    return RoundFen(dAmount * table[size_t(i)].dRate / 100 - table[size_t(i)].dQuick);
}

double CGzTaxRates::RoundFen(double dAmount)
{
    // 1.005 is held slightly below its half in binary; a nudge of about 1e-12 lifts it so that it
    // rounds to 1.01. The nudge reaches its cap at 100,000,000 yuan. It takes the amount's sign,
    // so negative amounts round as the mirror image of positive ones.
    const double dNudge = std::min(std::fabs(dAmount) * 1e-12, kHundredthOfFen);
    return RoundTo(dAmount + std::copysign(dNudge, dAmount), 2);
}
