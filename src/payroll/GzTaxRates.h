#pragma once

#include <QString>

#include <array>

class Database;

// The figures of individual income tax on wages, a setting of the year file
// (SysCsTab group 9121), so that a change of the law is a change of setting:
//
//   CsN 1        the monthly deduction (减除费用), "5000"
//   CsN 11..17   the seven steps of the cumulative withholding table
//   CsN 21..27   the seven steps of the monthly table a year-end bonus uses
//
// A step's CsVal is "upper bound;rate in percent;quick deduction", the last
// step's bound empty (no bound). A file without the rows (every file made
// before the setting) reads the legal figures of 2019.
class CGzTaxRates
{
public:
    static constexpr int kSteps = 7;
    struct Step
    {
        double dUpTo = 0;  // yuan, inclusive; not used by the last step
        double dRate = 0;  // percent
        double dQuick = 0; // quick deduction, yuan
        bool operator==(const Step&) const = default;
    };
    using Table = std::array<Step, kSteps>;

    // The legal figures: 5,000 a month, the cumulative table (36,000 3 % ...
    // above 960,000 45 %) and the monthly table (3,000 3 % ... 45 %).
    CGzTaxRates();
    bool operator==(const CGzTaxRates&) const = default;

    // The stored figures; the legal ones where a row is missing or unreadable.
    static CGzTaxRates Load(Database* pDb);
    // The refusal's text, empty when the figures can be stored: a monthly
    // deduction above 0, rates of 0 to 100, quick deductions of at least 0
    // and bounds rising from step to step.
    QString Check() const;
    // Replaces the stored figures in one transaction and logs what changed.
    void Save(Database* pDb) const;
    // The figures that differ from before, each "name old→new", joined by "，".
    QString ChangesFrom(const CGzTaxRates& before) const;

    // Tax on dAmount by table: amount × rate − quick deduction of the first
    // step whose bound (times dScale) holds the amount, rounded half up to
    // the fen as the tax bureau rounds; 0 for an amount of 0 or less.
    static double Tax(const Table& table, double dAmount, double dScale = 1);
    // Rounded to the fen, half away from zero. A tax of some hundred thousand
    // yuan may be held a little below its half, farther than a fixed nudge
    // reaches: the nudge grows with the amount, up to a hundredth of a fen,
    // which moves no amount that is not a half.
    static double RoundFen(double dAmount);

    double m_dMonthly = 5000; // 减除费用 a month employed, yuan
    Table m_cumulative;       // 累计预扣率表
    Table m_bonus;            // 月度税率表 of the year-end bonus

private:
    static QString stepText(const Step& step, bool bLast);
};
