#include "payroll/GzYearToDate.h"

#include "common/QkNumber.h"
#include "payroll/PayrollSql.h"
#include "platform/ConsistentReaders.h"
#include "platform/Database.h"
#include "platform/EngineError.h"
#include "platform/Statement.h"

#include <QStringList>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

namespace {
// A reader to a core, up to eight: at 10,000 employees on eight cores busy
// with other work, eight readers took 0.37 to 0.55 s where four took 0.44
// to 0.72 s.
constexpr int kMaxReaders = 8;
// Rowid ranges to a reader: a reader held up by another program's work
// leaves more of them to the others.
constexpr int kRangesPerReader = 8;
} // namespace

// The values of one rowid range in rowid order: runs of one employee's values.
struct CGzYearToDate::Range
{
    struct Run
    {
        QByteArray code; // trailing blanks removed
        size_t nEnd = 0; // past its last value
    };
    qint64 nFirst = 0, nLast = 0; // rowids
    std::vector<Run> runs;
    std::vector<Value> values;
};

CGzYearToDate::CGzYearToDate(Database* pDb, const QString& strMonth, const QString& strFormat,
                             const QList<int>& items)
    : m_pDb(pDb), m_strMonth(strMonth), m_strFormat(strFormat), m_items(items)
{
}

const CGzYearToDate::Employee& CGzYearToDate::Find(const QString& strCode)
{
    load();
    const auto it = m_employees.constFind(strCode.toUtf8());
    return it == m_employees.constEnd() ? m_none : *it;
}

const CGzTaxRates& CGzYearToDate::Rates()
{
    load();
    return m_rates;
}

void CGzYearToDate::load()
{
    if (m_bLoaded || !m_pDb)
        return;
    m_bLoaded = true;
    m_rates = CGzTaxRates::Load(m_pDb);
    if (m_items.isEmpty() || !readInParallel()) {
        readMonths(*m_pDb);
        if (!m_items.isEmpty())
            readAtOnce();
    }
}

void CGzYearToDate::readMonths(Database& db)
{
    // Only the format's months: its sums hold only its values, and one who
    // moves to another format starts there afresh, as with a new employer.
    Statement men = db.prepare(QStringLiteral("Select KNO,TT From GzMen Where TT<? And Fmt=?"));
    men.bindValues({m_strMonth, m_strFormat});
    while (men.step()) {
        Employee& employee = find(TrimRight(men.utf8Value(0)));
        const int nMonth = men.utf8Value(1).toInt();
        if (nMonth >= 1 && nMonth <= 12 && !employee.Employed(nMonth)) {
            employee.nEmployed |= 1u << (nMonth - 1);
            ++employee.nMonths;
        }
    }
}

// Found without a copy of the code; a new one keeps its own.
CGzYearToDate::Employee& CGzYearToDate::find(QByteArrayView code)
{
    const auto it = m_employees.find(QByteArray::fromRawData(code.data(), code.size()));
    return it != m_employees.end() ? *it : m_employees[code.toByteArray()];
}

// Past mid-year most of the table is read: a pass over the table reads its
// pages in order, in half the time of the month index's walk (measured at
// 10,000 employees). A pass shared out by rowid is always one.
Statement CGzYearToDate::prepareValues(Database& db, bool bRange) const
{
    QVariantList params;
    QStringList marks;
    for (int nItem : std::as_const(m_items)) {
        params.append(GetZeroPaddedText(nItem, 2));
        marks.append(QStringLiteral("?"));
    }
    params += {m_strMonth, m_strFormat};
    Statement values =
        db.prepare(QStringLiteral("Select KNO,COL,My,TT From GzVal") +
                   (bRange || m_strMonth > QLatin1String("06") ? QStringLiteral(" Not Indexed") : QString()) +
                   QStringLiteral(" Where COL In (") + marks.join(u',') +
                   QStringLiteral(") And My<>0 And TT<? And FMT=?") +
                   (bRange ? QStringLiteral(" And rowid Between ? And ?") : QString()));
    values.bindValues(params);
    return values;
}

void CGzYearToDate::readAtOnce()
{
    Statement values = prepareValues(*m_pDb, false);
    Range range;
    read(values, range);
    add(range);
}

void CGzYearToDate::read(Statement& values, Range& range)
{
    while (values.step()) {
        const int nItem = values.utf8Value(1).toInt();
        if (nItem < 1)
            continue;
        if (const QByteArrayView code = TrimRight(values.utf8Value(0));
            range.runs.empty() || code != range.runs.back().code)
            range.runs.push_back({code.toByteArray()});
        range.values.push_back({values.utf8Value(3).toInt(), nItem, values.doubleValue(2)});
        range.runs.back().nEnd = range.values.size();
    }
}

// False when the file's readers cannot be had, or when the month index reads
// the few earlier months faster: it walks a month's values in about 0.1 s, a
// pass over the table shared by four readers takes 0.3 s (10,000 employees).
bool CGzYearToDate::readInParallel()
{
    if (m_strMonth < QLatin1String("04") || m_pDb->transactionDepth() > 0 ||
        m_pDb->mode() == Database::Mode::Exclusive)
        return false;
    StatementLimits limits;
    limits.bQueryOnly = true;
    limits.nParameters = int(m_items.size()) + 4;
    std::optional<ConsistentReaders> readers;
    std::vector<Statement> statements;
    try {
        readers.emplace(*m_pDb, std::min(QThread::idealThreadCount(), kMaxReaders), limits);
        readers->beginFirst();
        readers->beginOthers();
        for (int r = 0; r < readers->count(); ++r)
            statements.push_back(prepareValues(readers->reader(r), true));
    } catch (const DatabaseError& e) {
        if (IsBusyCode(e.code()))
            throw; // so would the connection's own read be
        return false;
    }
    readShared(*readers, statements);
    return true;
}

// One reader to a thread, each taking the next range left, while this thread
// adds up the ranges read in rowid order. Each connection's transaction holds
// while it reads, as no one else's can then commit.
void CGzYearToDate::readShared(ConsistentReaders& readers, std::vector<Statement>& statements)
{
    std::vector<Range> ranges;
    shareOut(readers.reader(0), readers.count() * kRangesPerReader, ranges);
    std::atomic<size_t> next = 0;
    std::mutex mutex;
    std::condition_variable readOne;
    std::vector<char> done(ranges.size(), false);
    std::exception_ptr error;
    const auto readRanges = [&](size_t r) {
        try {
            for (size_t i; (i = next++) < ranges.size();) {
                Statement& values = statements[r];
                values.reset();
                values.bind(int(m_items.size()) + 3, ranges[i].nFirst);
                values.bind(int(m_items.size()) + 4, ranges[i].nLast);
                read(values, ranges[i]);
                const std::lock_guard lock(mutex);
                done[i] = true;
                readOne.notify_one();
            }
        } catch (...) {
            next = ranges.size();
            const std::lock_guard lock(mutex);
            error = error ? error : std::current_exception();
            readOne.notify_one();
        }
    };
    {
        std::vector<std::jthread> threads;
        for (size_t r = 1; r < statements.size(); ++r)
            threads.emplace_back(readRanges, r);
        readMonths(readers.reader(0));
        threads.emplace_back(readRanges, 0);
        for (size_t i = 0; i < ranges.size(); ++i) {
            std::unique_lock lock(mutex);
            readOne.wait(lock, [&] { return done[i] || error; });
            if (error)
                break;
            lock.unlock();
            add(ranges[i]);
            ranges[i] = Range();
        }
    }
    if (error)
        std::rethrow_exception(error);
}

// nCount rowid ranges of the same span over the table's rows.
void CGzYearToDate::shareOut(Database& db, int nCount, std::vector<Range>& ranges)
{
    Statement bounds =
        db.prepare(QStringLiteral("Select (Select Min(rowid) From GzVal),(Select Max(rowid) From GzVal)"));
    if (!bounds.step() || bounds.isNull(0))
        return;
    const qint64 nLow = bounds.longValue(0), nHigh = bounds.longValue(1);
    const qint64 nSpan = (nHigh - nLow) / nCount + 1;
    for (qint64 nFirst = nLow; nFirst <= nHigh; nFirst += nSpan) {
        ranges.emplace_back();
        ranges.back().nFirst = nFirst;
        ranges.back().nLast = std::min(nHigh, nFirst + nSpan - 1);
    }
}

// Ranges are added in rowid order: each employee's sums add up his values in
// the order one pass over the table would.
void CGzYearToDate::add(const Range& range)
{
    size_t i = 0;
    for (const Range::Run& run : range.runs) {
        Employee& employee = m_employees[run.code];
        for (; i < run.nEnd; ++i) {
            const Value& value = range.values[i];
            if (employee.sums.size() <= size_t(value.nItem))
                employee.sums.resize(size_t(value.nItem) + 1, 0.0);
            employee.sums[size_t(value.nItem)] += value.dAmount;
            employee.values.push_back(value);
        }
    }
}
