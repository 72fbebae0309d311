#pragma once

#include "payroll/GzTaxRates.h"

#include <QHash>
#include <QList>
#include <QString>

#include <vector>

class Database;

// What a salary table's computation needs of the year before its month, for
// the cumulative functions (gs, lj): per employee the months he was
// employed (had a GzMen row) and the sums of the format's stored number
// items; and the tax rates of the year file. Read on first use, in one scan
// of GzMen and one of GzVal, however many rows ask: a computation (F5) makes
// one and lets it go.
class CGzYearToDate
{
public:
    struct Employee
    {
        int nMonths = 0;          // months employed before the table's month
        std::vector<double> sums; // item n's stored values summed, at [n]
        double Sum(int nItem) const { return size_t(nItem) < sums.size() ? sums[size_t(nItem)] : 0.0; }
    };

    // The year before strMonth ("01" to "12") for the values of strFormat;
    // only items are summed (those the formulas can ask for).
    CGzYearToDate(Database* pDb, const QString& strMonth, const QString& strFormat, const QList<int>& items);

    // The employee's earlier months; an empty one when he has none.
    const Employee& Find(const QString& strCode);
    const CGzTaxRates& Rates();

private:
    void load();

    Database* m_pDb;
    QString m_strMonth, m_strFormat;
    QList<int> m_items;
    bool m_bLoaded = false;
    QHash<QString, Employee> m_employees; // by code, trailing blanks removed
    CGzTaxRates m_rates;
    const Employee m_none;
};
