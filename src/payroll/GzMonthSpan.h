#pragma once

#include <QString>

#include <optional>

class Database;

// The rowids between which a month's values lie in GzVal. Read in rowid
// order, the table's own, a month costs a third less than through the index
// on month and code (a seek for each value, and the index's pages besides),
// as long as the month's own values fill most of that span. They mostly do:
// the copy from the month before writes a month whole, and its later values
// follow it until the next month is copied.
class GzMonthSpan
{
public:
    // The month's span where its own values fill most of it; none when the
    // month has no values or shares its span with many values of other
    // months.
    static std::optional<GzMonthSpan> Find(Database* pDb, const QString& strMonth);

    qint64 First() const { return m_nFirst; }
    qint64 Last() const { return m_nLast; }

private:
    GzMonthSpan(qint64 nFirst, qint64 nLast) : m_nFirst(nFirst), m_nLast(nLast) {}

    static std::optional<GzMonthSpan> bounds(Database* pDb, const QString& strMonth);
    bool mostlyOwn(Database* pDb, const QString& strMonth) const;

    qint64 m_nFirst;
    qint64 m_nLast;
};
