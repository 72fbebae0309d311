#include "payroll/GzYearToDate.h"

#include "common/QkNumber.h"
#include "payroll/PayrollSql.h"
#include "platform/Database.h"
#include "platform/Statement.h"

#include <QStringList>

CGzYearToDate::CGzYearToDate(Database* pDb, const QString& strMonth, const QString& strFormat,
                             const QList<int>& items)
    : m_pDb(pDb), m_strMonth(strMonth), m_strFormat(strFormat), m_items(items)
{
}

const CGzYearToDate::Employee& CGzYearToDate::Find(const QString& strCode)
{
    load();
    const auto it = m_employees.constFind(strCode);
    return it == m_employees.constEnd() ? m_none : *it;
}

const CGzTaxRates& CGzYearToDate::Rates()
{
    load();
    return m_rates;
}

// Values arrive in the index's order (month, employee), so the employee of
// the row before is usually the one wanted again.
void CGzYearToDate::load()
{
    if (m_bLoaded || !m_pDb)
        return;
    m_bLoaded = true;
    m_rates = CGzTaxRates::Load(m_pDb);
    Statement men = m_pDb->prepare(QStringLiteral("Select Rtrim(KNO),TT From GzMen Where TT<?"));
    men.bindValues({m_strMonth});
    while (men.step()) {
        Employee& employee = m_employees[men.textValue(0)];
        const int nMonth = men.utf8Value(1).toInt();
        if (nMonth >= 1 && nMonth <= 12 && !employee.Employed(nMonth)) {
            employee.nEmployed |= 1u << (nMonth - 1);
            ++employee.nMonths;
        }
    }
    if (m_items.isEmpty())
        return;
    // Past mid-year most of the table is read: a pass over the table reads
    // its pages in order, in half the time of the month index's walk
    // (measured at 10,000 employees).
    QVariantList params{m_strMonth, m_strFormat};
    QStringList marks;
    for (int nItem : std::as_const(m_items)) {
        params.append(GetZeroPaddedText(nItem, 2));
        marks.append(QStringLiteral("?"));
    }
    Statement values = m_pDb->prepare(
        QStringLiteral("Select KNO,COL,My,TT From GzVal") +
        (m_strMonth > QLatin1String("06") ? QStringLiteral(" Not Indexed") : QString()) +
        QStringLiteral(" Where TT<? And FMT=? And My<>0 And COL In (") + marks.join(u',') + u')');
    values.bindValues(params);
    QByteArray last;
    Employee* pLast = nullptr;
    while (values.step()) {
        if (const QByteArrayView code = TrimRight(values.utf8Value(0)); !pLast || code != last) {
            last = code.toByteArray();
            pLast = &m_employees[QString::fromUtf8(last)];
        }
        const int nItem = values.utf8Value(1).toInt();
        if (nItem < 1)
            continue;
        const double dAmount = values.doubleValue(2);
        if (pLast->sums.size() <= size_t(nItem))
            pLast->sums.resize(size_t(nItem) + 1, 0.0);
        pLast->sums[size_t(nItem)] += dAmount;
        pLast->values.push_back({values.utf8Value(3).toInt(), nItem, dAmount});
    }
}
