#pragma once

#include "payroll/GzTaxRates.h"

#include <QHash>
#include <QList>
#include <QString>

#include <vector>

class ConsistentReaders;
class Database;
class Statement;

// What a salary table's computation needs of the year before its month, for
// the cumulative functions (gs, lj): per employee the months he was
// employed in the format (had a GzMen row of it) and its stored number
// items, month by month and summed; and the tax rates of the year file. Read on first use, in one scan
// of GzMen and one of GzVal, however many rows ask: a computation (F5) makes
// one and lets it go. From the fourth month on the scan of GzVal is shared
// out over a few read-only connections of one moment, each in a thread of
// its own.
class CGzYearToDate
{
public:
    struct Value
    {
        int nMonth = 0;
        int nItem = 0;
        double dAmount = 0;
    };
    struct Employee
    {
        int nMonths = 0;           // months employed before the table's month
        unsigned nEmployed = 0;    // bit m - 1 set: employed in month m
        std::vector<double> sums;  // item n's stored values summed, at [n]
        std::vector<Value> values; // the stored values, month by month
        double Sum(int nItem) const { return size_t(nItem) < sums.size() ? sums[size_t(nItem)] : 0.0; }
        bool Employed(int nMonth) const { return nEmployed & (1u << (nMonth - 1)); }
    };

    // The year before strMonth ("01" to "12") for the values of strFormat;
    // only items are summed (those the formulas can ask for).
    CGzYearToDate(Database* pDb, const QString& strMonth, const QString& strFormat, const QList<int>& items);

    // The employee's earlier months; an empty one when he has none.
    const Employee& Find(const QString& strCode);
    const CGzTaxRates& Rates();
    // The months before the table's.
    int MonthsBefore() const { return m_strMonth.toInt() - 1; }

private:
    struct Range;

    void load();
    void readMonths(Database& db);
    Employee& find(QByteArrayView code);
    Statement prepareValues(Database& db, bool bRange) const;
    void readAtOnce();
    static void read(Statement& values, Range& range);
    bool readInParallel();
    void readShared(ConsistentReaders& readers, std::vector<Statement>& statements);
    static void shareOut(Database& db, int nCount, std::vector<Range>& ranges);
    void add(const Range& range);

    Database* m_pDb;
    QString m_strMonth, m_strFormat;
    QList<int> m_items;
    bool m_bLoaded = false;
    QHash<QByteArray, Employee> m_employees; // by code in UTF-8, trailing blanks removed
    CGzTaxRates m_rates;
    const Employee m_none;
};
