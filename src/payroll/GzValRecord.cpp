/*
 * Reads the stored salary values of a month, sums them by department, inserts lists of them and
 * spreads one employee's values over a grid of twelve months by items. VisitMonth runs the month
 * query, LoadMonth collects what it hands over, and LoadForDepartments builds on LoadMonth.
 * Reading trims trailing blanks from the text columns and casts COL to a number; InsertAll turns
 * that number back into two-digit text. LoadEmployeeYear relies on itemPositions to translate
 * stored item numbers into places in the grid.
 */
#include "payroll/GzValRecord.h"

#include "common/DbAccess.h"
#include "common/QkNumber.h"
#include "payroll/GzColRecord.h"
#include "payroll/GzMenRecord.h"
#include "payroll/PayrollSql.h"
#include "platform/Database.h"
#include "platform/Statement.h"
#include "platform/Transaction.h"

#include <QHash>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {
// " And DW=?" and " And FMT=?" for the restrictions given.
QString restrict(const QString& strDept, const QString& strFormat, const char* formatColumn,
                 QVariantList& params)
{
    QString sql;
    // The placeholders are positional, so each value is appended in the order of its condition,
    // after the month the caller has already put into params.
    if (!strDept.isEmpty()) {
        sql += QStringLiteral(" And DW=?");
        params.append(strDept);
    }
    if (!strFormat.isEmpty()) {
        // The column name becomes part of the SQL text and must come from a literal, as at both
        // callers; the format itself is bound.
        sql += QStringLiteral(" And %1=?").arg(QLatin1String(formatColumn));
        params.append(strFormat);
    }
    return sql;
}

// The number as "%lf" writes it and StrToDouble reads it back (0 for what
// is no number).
double sixDecimals(double dValue)
{
    // Needed before the conversion: from_chars would read the texts "inf" and "nan" back as such
    // values, and they would spread through later sums.
    if (!std::isfinite(dValue))
        return 0;
    // For example 0.1 + 0.2, held as 0.30000000000000004, becomes "0.300000" and is read back as
    // 0.3.
    const QByteArray text = QByteArray::number(dValue, 'f', 6);
    double dRead = 0;
    std::from_chars(text.constData(), text.constData() + text.size(), dRead);
    return dRead;
}

// Where the values of a format's items go among items, the employee's format
// by number: his own format's by number, another format's (a month he spent
// there) by the item of the same name and kind, as its numbers may mean
// other items.
QHash<int, qsizetype> itemPositions(const QString& strFormat, const QString& strOwn,
                                    const QList<GzColRecord>& items, Database* pDb)
{
    QHash<int, qsizetype> position; // item number -> index
    if (strFormat == strOwn) {
        for (qsizetype j = 0; j < items.size(); ++j)
            position.insert(items[j].Number(), j);
        return position;
    }
    QList<GzColRecord> theirs;
    GzColRecord::LoadFormat(strFormat, theirs, pDb);
    for (const GzColRecord& item : std::as_const(theirs)) {
        const auto same = std::find_if(items.cbegin(), items.cend(), [&](const GzColRecord& own) {
            return own.strName == item.strName && own.IsText() == item.IsText();
        });
        // An item without a counterpart gets no entry, so the caller skips its values. If number 7
        // there has the name and kind of the item at index 2 here, the entry is 7 -> 2.
        if (same != items.cend())
            position.insert(item.Number(), same - items.cbegin());
    }
    return position;
}
} // namespace

int GzValRecord::LoadMonth(const QString& strMonth, const QString& strDept, const QString& strFormat,
                           QList<GzValRecord>& arr, Database* pDb)
{
    VisitMonth(
        strMonth, strDept, strFormat, [&arr](const GzValRecord& r) { arr.append(r); }, pDb);
    return int(arr.size());
}

void GzValRecord::VisitMonth(const QString& strMonth, const QString& strDept, const QString& strFormat,
                             const std::function<void(const GzValRecord&)>& visit, Database* pDb)
{
    QVariantList params = {strMonth};
    const QString where = restrict(strDept, strFormat, "FMT", params);
    // The month is the first placeholder, ahead of those restrict adds.
    Statement stmt = pDb->prepare(
        QStringLiteral(
            "Select My,RTrim(KNO),RTrim(DW),CAST(COL As INTEGER),RTrim(Sy) From GzVal Where TT=?") +
        where);
    stmt.bindValues(params);
    // The braces fill the record in the order its fields are declared, while My is column 0 of the
    // query: a change to either order must be matched here.
    while (stmt.step())
        visit({stmt.textValue(1), stmt.textValue(2), int(stmt.longValue(3)), stmt.doubleValue(0),
               stmt.textValue(4)});
}

int GzValRecord::LoadForDepartments(const QString& strMonth, const QStringList& depts,
                                    const QString& strFormat, QList<GzValRecord>& arr, Database* pDb)
{
    if (depts.size() == 1)
        return LoadMonth(strMonth, depts.first(), strFormat, arr, pDb);
    // Records that were in arr before the call are left alone by the filter, whatever their
    // department.
    const qsizetype nBefore = arr.size();
    LoadMonth(strMonth, {}, strFormat, arr, pDb);
    // An empty depts leaves the set empty, so everything just loaded is removed again. The set
    // compares exactly with the trimmed DW, so names given with trailing blanks match nothing.
    const QSet<QString> wanted(depts.begin(), depts.end());
    const auto outside = [&wanted](const GzValRecord& r) { return !wanted.contains(r.strDept); };
    arr.erase(std::remove_if(arr.begin() + nBefore, arr.end(), outside), arr.end());
    return int(arr.size());
}

int GzValRecord::SumByDepartment(const QString& strMonth, const QString& strFormat, QList<GzValRecord>& arr,
                                 Database* pDb)
{
    // Grouping by the trimmed department and the numeric item puts "5" and "05", or a department
    // stored with and without trailing blanks, into one sum.
    Statement stmt =
        pDb->prepare(QStringLiteral("Select RTrim(DW),CAST(COL As INTEGER),Sum(My) From GzVal "
                                    "Where TT=? And FMT=? Group By RTrim(DW),CAST(COL As INTEGER)"));
    stmt.bindValues({strMonth, strFormat});
    while (stmt.step()) {
        GzValRecord r;
        r.strDept = stmt.textValue(0);
        r.nCol = int(stmt.longValue(1));
        r.dMy = stmt.doubleValue(2);
        arr.append(r);
    }
    return int(arr.size());
}

void GzValRecord::InsertAll(const QString& strMonth, const QString& strFormat, const QList<GzValRecord>& arr,
                            Database* pDb)
{
    Transaction trans(*pDb);
    Statement stmt =
        pDb->prepare(QStringLiteral("Insert Into GzVal (TT,KNO,DW,FMT,COL,My,Sy) Values (?,?,?,?,?,?,?)"));
    // Month and format are bound once, since reset keeps the bindings; the loop sets only the
    // other five.
    stmt.bind(1, strMonth);
    stmt.bind(4, strFormat);
    for (const GzValRecord& r : arr) {
        stmt.reset();
        stmt.bind(2, r.strCode);
        stmt.bind(3, r.strDept);
        // Item 5 is stored as "05".
        stmt.bind(5, GetZeroPaddedText(r.nCol, 2));
        stmt.bind(6, r.dMy);
        stmt.bind(7, r.strSy);
        stmt.exec();
    }
    trans.commit();
}

int GzValRecord::CountEmployees(const QString& strMonth, const QString& strDept, const QString& strFormat,
                                Database* pDb)
{
    QVariantList params = {strMonth};
    const QString where = restrict(strDept, strFormat, "Fmt", params);
    // Counts GzMen rows, so an employee without any stored value is included.
    return QueryScalarInt(pDb, QStringLiteral("Select Count(*) From GzMen Where TT=?") + where, params);
}

void GzValRecord::LoadEmployeeYear(const GzMenRecord& employee, QList<GzColRecord>& items,
                                   QList<double>& numbers, QStringList& texts, Database* pDb)
{
    items.clear();
    GzColRecord::LoadFormat(employee.strFormat, items, pDb);
    const qsizetype n = items.size();
    numbers = QList<double>(12 * n);
    texts = QStringList(12 * n);
    // Filled once per format met, because placing another format's items means loading that
    // format's definitions.
    QHash<QString, QHash<int, qsizetype>> positions; // format -> item number -> index
    Statement stmt =
        pDb->prepare(QStringLiteral("Select CAST(TT As INTEGER),My,CAST(COL As INTEGER),RTrim(Sy),RTrim(FMT) "
                                    "From GzVal Where %1 And KNO=?")
                         .arg(AllMonths()));
    // The code is parameter 1 as long as the condition from AllMonths() brings no placeholder of
    // its own ahead of it.
    stmt.bind(1, employee.strCode);
    while (stmt.step()) {
        const QString strFormat = stmt.textValue(4);
        if (!positions.contains(strFormat))
            positions.insert(strFormat, itemPositions(strFormat, employee.strFormat, items, pDb));
        const QHash<int, qsizetype>& position = positions[strFormat];
        const auto it = position.constFind(int(stmt.longValue(2)));
        const int month = int(stmt.longValue(0));
        if (it == position.cend() || month < 1 || month > 12)
            continue;
        // With 20 items, month 3 and index 4 give 2 * 20 + 4 = 44. A second row for the same month
        // and item replaces the first and is not added to it.
        const qsizetype k = (month - 1) * n + *it;
        if (items[*it].IsText()) {
            texts[k] = stmt.textValue(3);
            numbers[k] = StrToDouble(texts[k]);
        } else {
            numbers[k] = sixDecimals(stmt.doubleValue(1));
        }
    }
}
