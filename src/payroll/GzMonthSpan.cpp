#include "payroll/GzMonthSpan.h"

#include "platform/Database.h"
#include "platform/Statement.h"

#include <algorithm>

namespace {
// Rows looked at, spread evenly over the span, and how many of them must be
// the month's own: through the index each value costs about half as much
// again as a row passed over in rowid order.
constexpr qint64 kSamples = 64;
constexpr qint64 kOwnNeeded = kSamples * 3 / 4;
} // namespace

std::optional<GzMonthSpan> GzMonthSpan::Find(Database* pDb, const QString& strMonth)
{
    std::optional<GzMonthSpan> span = bounds(pDb, strMonth);
    if (span && !span->mostlyOwn(pDb, strMonth))
        span.reset();
    return span;
}

// The lowest and highest rowid of each department's values (and of those
// without one), through the index on month and department: two seeks for
// each, and one to find the next department.
std::optional<GzMonthSpan> GzMonthSpan::bounds(Database* pDb, const QString& strMonth)
{
    Statement ends =
        pDb->prepare(QStringLiteral("Select (Select Min(rowid) From GzVal Where TT=?1 And DW Is ?2),"
                                    "(Select Max(rowid) From GzVal Where TT=?1 And DW Is ?2)"));
    Statement first = pDb->prepare(QStringLiteral("Select Min(DW) From GzVal Where TT=?"));
    Statement next = pDb->prepare(QStringLiteral("Select Min(DW) From GzVal Where TT=? And DW>?"));
    first.bindValues({strMonth});
    std::optional<GzMonthSpan> span;
    QVariant dept; // null: the values without a department
    for (Statement* pDept = &first;; pDept = &next) {
        ends.reset();
        ends.bindValues({strMonth, dept});
        if (ends.step() && !ends.isNull(0)) {
            const qint64 nFirst = ends.longValue(0), nLast = ends.longValue(1);
            span = span ? GzMonthSpan(std::min(span->m_nFirst, nFirst), std::max(span->m_nLast, nLast))
                        : GzMonthSpan(nFirst, nLast);
        }
        if (!pDept->step() || pDept->isNull(0))
            return span;
        dept = pDept->textValue(0);
        next.reset();
        next.bindValues({strMonth, dept});
    }
}

// Whether most of the rows that follow evenly spread rowids in the span are
// the month's.
bool GzMonthSpan::mostlyOwn(Database* pDb, const QString& strMonth) const
{
    Statement row =
        pDb->prepare(QStringLiteral("Select TT=? From GzVal Where rowid>=? Order By rowid Limit 1"));
    const qint64 nSpan = m_nLast - m_nFirst + 1;
    const qint64 nSamples = std::min(kSamples, nSpan);
    qint64 nOwn = 0;
    for (qint64 i = 0; i < nSamples; ++i) {
        row.reset();
        row.bindValues({strMonth, m_nFirst + nSpan * i / nSamples});
        nOwn += row.step() && !row.isNull(0) && row.longValue(0) != 0 ? 1 : 0;
    }
    return nOwn * kSamples >= kOwnNeeded * nSamples;
}
