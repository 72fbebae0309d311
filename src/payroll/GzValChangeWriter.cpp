#include "payroll/GzValChangeWriter.h"

#include "payroll/PayrollSql.h"
#include "platform/Database.h"

#include <array>

namespace {
// Parameters of every statement: ?1 month, ?2 employee, ?3 format, ?4 item
// code; the old value: ?5 the amount of a number item, ?6 the text of a
// text item (the other one null); the new value: ?7 department, ?8 amount,
// ?9 text; ?10 the rowid the old value was read from.
constexpr const char* kStillHeld = " Where TT=?1 And KNO=?2 And FMT=?3 And COL=?4 And "
                                   "(?5 Is Null Or Coalesce(My,0)=?5) And "
                                   "(?6 Is Null Or Coalesce(RTrim(Sy),'')=?6)";
// Writing DW costs half as much again as the value, even where it stays as
// it is (the row moves in the department index), and writing Sy with an
// amount costs as much again: a row is first written without what already
// reads as the full update would write it.
constexpr const char* kSameDept = " And DW=?7 Collate Binary";
constexpr const char* kNoText = " And Sy=?9 Collate Binary";

// "00" to "99", bound as they stand: they outlive every statement.
constexpr auto kItemCodes = [] {
    std::array<std::array<char, 3>, 100> codes{};
    for (size_t n = 0; n < codes.size(); ++n)
        codes[n] = {char('0' + n / 10), char('0' + n % 10), '\0'};
    return codes;
}();

QString still(const char* head, const QString& tail = {})
{
    return QLatin1String(head) + QLatin1String(kStillHeld) + tail;
}

// A statement on the row the old value was read from: found by its rowid,
// where it still holds the old value; when nothing was written since the
// table read the file, it does.
QString atRow(const char* head, bool bUnchanged, const QString& tail = {})
{
    return bUnchanged ? QLatin1String(head) + QStringLiteral(" Where rowid=?10") + tail
                      : still(head, QStringLiteral(" And rowid=?10") + tail);
}
} // namespace

GzValChangeWriter::GzValChangeWriter(const QString& strMonth, const QString& strFormat,
                                     const QStringList& departments, bool bUnchanged, Database* pDb)
    : m_pDb(pDb), m_strMonth(strMonth), m_strFormat(strFormat), m_departments(departments),
      m_bUnchanged(bUnchanged), m_bHeldRead(bUnchanged),
      m_amountAt(pDb->prepare(
          atRow("Update GzVal Set My=?8", bUnchanged, QLatin1String(kSameDept) + QLatin1String(kNoText)))),
      m_textAt(pDb->prepare(atRow("Update GzVal Set My=?8,Sy=?9", bUnchanged, QLatin1String(kSameDept)))),
      m_removeAt(pDb->prepare(atRow("Delete From GzVal", bUnchanged))),
      m_removeUnbound(pDb->prepare(
          atRow("Delete From GzVal", bUnchanged, QStringLiteral(" And DW In (%1)").arg(departmentList(11))))),
      m_amountOnly(
          pDb->prepare(still("Update GzVal Set My=?8", QLatin1String(kSameDept) + QLatin1String(kNoText)))),
      m_keepDept(pDb->prepare(still("Update GzVal Set My=?8,Sy=?9", QLatin1String(kSameDept)))),
      m_update(pDb->prepare(still("Update GzVal Set DW=?7,My=?8,Sy=?9"))),
      m_remove(pDb->prepare(still("Delete From GzVal"))),
      m_insert(pDb->prepare(
          QStringLiteral("Insert Into GzVal (TT,KNO,DW,FMT,COL,My,Sy) Values (?1,?2,?7,?3,?4,?8,?9)")))
{
    // Bindings stay from run to run: month and format once.
    for (Bound* bound : {&m_amountAt, &m_textAt, &m_removeAt, &m_removeUnbound, &m_amountOnly, &m_keepDept,
                         &m_update, &m_remove, &m_insert}) {
        bound->stmt.bind(1, strMonth);
        bound->stmt.bind(3, strFormat);
    }
    for (int i = 0; i < departments.size(); ++i)
        m_removeUnbound.stmt.bind(11 + i, departments[i]);
}

// "?n,?n+1,..." for the table's departments; "Null" for none, which holds
// nothing.
QString GzValChangeWriter::departmentList(int nFirst) const
{
    QStringList marks;
    for (int i = 0; i < m_departments.size(); ++i)
        marks.append(QStringLiteral("?%1").arg(nFirst + i));
    return marks.isEmpty() ? QStringLiteral("Null") : marks.join(u',');
}

bool GzValChangeWriter::Write(const GzValChange& change, qint64* pnRowid)
{
    *pnRowid = 0;
    if (!change.bOld && !change.bNew)
        return true;
    if (!isEmployee(change))
        return false;
    return (change.bOld ? update(change, pnRowid) : insert(change, pnRowid)) || holdsAlready(change, pnRowid);
}

// Another program may have stored just what this change stores (both
// computed an item of today's date): that is no change of the other's undone.
bool GzValChangeWriter::holdsAlready(const GzValChange& change, qint64* pnRowid)
{
    if (change.nCol < 1 || change.nCol >= 100)
        return false;
    Statement stmt = m_pDb->prepare(
        QStringLiteral("Select rowid,DW=?5 Collate Binary And (?6 Is Null Or Coalesce(My,0)=?6) And "
                       "Coalesce(RTrim(Sy),'')=?7 From GzVal Where TT=?1 And KNO=?2 And FMT=?3 And COL=?4"));
    stmt.bindValues({m_strMonth, change.strCode, m_strFormat,
                     QString::fromLatin1(kItemCodes.at(size_t(change.nCol)).data()), change.strDept,
                     change.bText ? QVariant() : QVariant(change.dMy),
                     change.bText ? change.strSy : QStringLiteral("")});
    if (!stmt.step())
        return !change.bNew;
    const qint64 nRowid = stmt.longValue(0);
    const bool bSame = change.bNew && stmt.longValue(1) == 1;
    if (!bSame || stmt.step())
        return false;
    *pnRowid = nRowid;
    return true;
}

// Unchanged, the value was read in one of the table's departments and its
// employee was not in them: both still hold.
void GzValChangeWriter::RemoveUnbound(const GzValChange& change)
{
    if (!m_bUnchanged && !m_bEmployeesRead)
        readEmployees();
    if (change.nRowid > 0 && !m_employees.contains(change.strCode))
        run(m_removeUnbound, change, true);
}

// Unchanged, the table's rows are the employees the file holds; a row
// without a code is none (the empty row of a table without employees).
bool GzValChangeWriter::isEmployee(const GzValChange& change)
{
    if (change.strCode.isEmpty())
        return false;
    if (m_bUnchanged)
        return true;
    if (!m_bEmployeesRead)
        readEmployees();
    const auto it = m_employees.constFind(change.strCode);
    return it != m_employees.cend() && it->strDept.compare(change.strDept, Qt::CaseInsensitive) == 0 &&
           it->strName == change.strName;
}

// The row read first, by its rowid; then, where that row holds another value
// now or the old one was held twice, every row of the month, employee,
// format and item that still holds it.
bool GzValChangeWriter::update(const GzValChange& change, qint64* pnRowid)
{
    Bound& at = !change.bNew ? m_removeAt : change.bText ? m_textAt : m_amountAt;
    const bool bAt = change.nRowid > 0 && run(at, change, true);
    if (bAt && change.bNew)
        *pnRowid = change.nRowid;
    if (bAt && !change.bHeldTwice)
        return true;
    const bool bNarrow = !bAt && change.bNew && run(change.bText ? m_keepDept : m_amountOnly, change);
    if (bNarrow && !change.bHeldTwice)
        return true;
    // After a write of one row this finds only the other rows still holding
    // the old value.
    const bool bFull = run(change.bNew ? m_update : m_remove, change);
    return bAt || bNarrow || bFull;
}

// An employee's items mostly come together: his are looked up once.
bool GzValChangeWriter::insert(const GzValChange& change, qint64* pnRowid)
{
    if (!m_bHeldRead)
        readHeld();
    if (!m_pHeld || m_strHeldCode != change.strCode) {
        m_pHeld = &m_held[change.strCode];
        m_strHeldCode = change.strCode;
    }
    if (change.nCol < 1 || change.nCol >= 100 || m_pHeld->test(size_t(change.nCol)))
        return false;
    m_pHeld->set(size_t(change.nCol));
    run(m_insert, change);
    *pnRowid = m_pDb->lastInsertRowid();
    return true;
}

namespace {
// Binds text at nIndex unless bound already holds it there.
void bindKept(Statement& stmt, int nIndex, std::optional<QString>& bound, const QString& text)
{
    if (bound && *bound == text)
        return;
    stmt.bind(nIndex, text);
    bound = text;
}
} // namespace

// Runs the statement for change, at the row read when bAtRow; whether it
// wrote a row. Unchanged, a statement at the row read finds it by its rowid
// alone and reads neither employee, item nor old value.
bool GzValChangeWriter::run(Bound& bound, const GzValChange& change, bool bAtRow)
{
    Statement& stmt = bound.stmt;
    stmt.reset();
    if (!bAtRow || !m_bUnchanged) {
        bindKept(stmt, 2, bound.code, change.strCode);
        stmt.bindUtf8(4, kItemCodes.at(size_t(change.nCol)).data());
        if (change.bOld && change.bText) {
            stmt.bindNull(5);
            stmt.bind(6, change.strOldSy);
        } else if (change.bOld) {
            stmt.bind(5, change.dOldMy);
            stmt.bindNull(6);
        }
    }
    if (change.bNew) {
        bindKept(stmt, 7, bound.dept, change.strDept);
        stmt.bind(8, change.bText ? 0.0 : change.dMy);
        if (change.bText)
            stmt.bind(9, change.strSy);
        else
            stmt.bindUtf8(9, "");
    }
    if (bAtRow)
        stmt.bind(10, change.nRowid);
    stmt.exec();
    return m_pDb->changes() > 0;
}

// The employees of the table's departments in the month and format now, with
// department and name: another program may have moved, removed or recoded
// one, or given his code to another.
void GzValChangeWriter::readEmployees()
{
    m_bEmployeesRead = true;
    Statement stmt = m_pDb->prepare(
        QStringLiteral(
            "Select RTrim(KNO),RTrim(DW),RTrim(NA) From GzMen Where TT=?1 And Fmt=?2 And DW In (%1)")
            .arg(departmentList(3)));
    stmt.bindValues(QVariantList{m_strMonth, m_strFormat} +
                    QVariantList(m_departments.begin(), m_departments.end()));
    while (stmt.step())
        m_employees.insert(stmt.textValue(0), {stmt.textValue(1), stmt.textValue(2)});
}

// The values the employees of the table's departments hold for the month and
// format, in any department: a second program may have stored one in a cell
// the table read empty, or moved an employee here with his values.
void GzValChangeWriter::readHeld()
{
    m_bHeldRead = true;
    Statement stmt = m_pDb->prepare(
        QStringLiteral("Select RTrim(KNO),CAST(COL As INTEGER) From GzVal Where TT=?1 And FMT=?2 And "
                       "KNO In (Select KNO From GzMen Where TT=?1 And Fmt=?2 And DW In (%1))")
            .arg(departmentList(3)));
    stmt.bindValues(QVariantList{m_strMonth, m_strFormat} +
                    QVariantList(m_departments.begin(), m_departments.end()));
    // An employee's values mostly come together: his items are gathered
    // until the next employee's come.
    QByteArray code;
    std::bitset<128> items;
    const auto keep = [&] {
        if (items.any())
            m_held[QString::fromUtf8(code)] |= items;
        items.reset();
    };
    while (stmt.step()) {
        const qint64 nItem = stmt.longValue(1);
        if (nItem < 1 || nItem >= 100)
            continue;
        if (stmt.utf8Value(0) != code) {
            keep();
            code = stmt.utf8Value(0).toByteArray();
        }
        items.set(size_t(nItem));
    }
    keep();
}
