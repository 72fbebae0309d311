/*
 * Provides two payroll write paths, a salary table save and a copy of one month over another, each
 * as a set-up, a run and a check. The set-up fills a year file, the run changes it through the
 * application's open database, and the check reopens the file and compares whole months. Item
 * values mark the state: 1 is old and 2 is new in the month being written, so a mixture shows as
 * differing lowest and highest values.
 */
#include "crash/HarnessApp.h"
#include "crash/WritePaths.h"

#include "forms/QkDocEntry.h"
#include "forms/QkDocType.h"
#include "payroll/GzColRecord.h"
#include "payroll/GzDwRecord.h"
#include "payroll/GzEditDoc.h"
#include "payroll/GzFmtRecord.h"
#include "payroll/GzMenRecord.h"
#include "payroll/GzMonthCopy.h"
#include "payroll/GzTables.h"
#include "payroll/GzValRecord.h"
#include "platform/MessageRecorder.h"
#include "platform/Statement.h"

namespace {
using namespace Harness;

constexpr int kEmployees = 2000;
constexpr int kItems = 10;
// Stored by the set-up and given again to the document type in runSalary, both with type 145, so
// the run asks for the same choice as the stored one.
const QStringList kTableChoice = {QStringLiteral("01"), QStringLiteral("1"), QStringLiteral("01")};

// Pads to four digits, 7 becoming 0007, so that text order equals number order up to 9999.
// monthHolds relies on this when it takes min and max of the codes.
QString code(int n)
{
    return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
}

// Employees first to first + count - 1 in the month, each with the value v
// in every item.
void addEmployees(Database* pDb, const QString& month, int first, int count, double v)
{
    // Employees and values go in under one transaction. The values are collected first and
    // inserted together: 2000 employees with 10 items make 20000 rows.
    Transaction trans(*pDb);
    GzValRecordArray values;
    for (int n = first; n < first + count; ++n) {
        GzMenRecord{code(n),
                    QStringLiteral("01"),
                    QStringLiteral("1"),
                    QStringLiteral("职工%1").arg(n),
                    QStringLiteral("6222") + code(n),
                    month}
            .Insert(pDb);
        for (int item = 1; item <= kItems; ++item)
            values.append({code(n), QStringLiteral("01"), item, v, {}});
    }
    GzValRecord::InsertAll(month, QStringLiteral("1"), values, pDb);
    trans.commit();
}

// A year file with one format of carried items, one department and the
// salary table's stored choice.
void makePayrollYear(HarnessApp& app, const QString& folder, Database* pDb)
{
    const QString year = YearFile(folder, 2024);
    MakeYear(app, year, 2024, 0);
    // MakeYear worked on a connection of its own; this one stays open for the caller, who adds the
    // employees through it.
    OpenStrict(*pDb, year);
    GzTables::CreateTables(pDb);
    GzFmtRecord{QStringLiteral("1"), QStringLiteral("格式1")}.Insert(pDb);
    GzDwRecord{QStringLiteral("01"), QStringLiteral("部门01")}.Insert(pDb);
    for (int item = 1; item <= kItems; ++item)
        GzColRecord{QStringLiteral("%1").arg(item, 2, 10, QLatin1Char('0')),
                    QStringLiteral("项目%1").arg(item),
                    QStringLiteral("1"),
                    QString(),
                    QStringLiteral("1"),
                    0}
            .Insert(pDb);
    CQkDocType type(145, false);
    type.m_arrParams = kTableChoice;
    type.SaveParams(pDb, 0);
}

// "" when the month holds exactly count employees from first on, each with
// the value v in every item.
QString monthHolds(Database* pDb, const QString& month, int first, int count, double v)
{
    Statement men = pDb->prepare(QStringLiteral("SELECT count(*), min(KNO), max(KNO) FROM GzMen WHERE TT=?"));
    men.bindValues({month});
    men.step();
    Statement vals = pDb->prepare(
        QStringLiteral("SELECT count(*), min(My), max(My), count(DISTINCT KNO) FROM GzVal WHERE TT=?"));
    vals.bindValues({month});
    vals.step();
    // The count with the lowest and highest code pins down the employees: 2000 rows from 0001 to
    // 2000. Equal lowest and highest values show that no item differs, and the distinct count
    // shows that the values belong to the expected number of employees. Comparing doubles exactly
    // works because 1 and 2 have exact binary forms.
    const bool whole = men.longValue(0) == count && men.textValue(1).trimmed() == code(first) &&
                       men.textValue(2).trimmed() == code(first + count - 1) &&
                       vals.longValue(0) == count * kItems && vals.doubleValue(1) == v &&
                       vals.doubleValue(2) == v && vals.longValue(3) == count;
    return whole ? QString()
                 : QStringLiteral("month %1: %2 employees %3..%4, %5 values %6..%7 of %8 employees")
                       .arg(month)
                       .arg(men.longValue(0))
                       .arg(men.textValue(1), men.textValue(2))
                       .arg(vals.longValue(0))
                       .arg(vals.doubleValue(1))
                       .arg(vals.doubleValue(2))
                       .arg(vals.longValue(3));
}

// "" when the month is in the old state or the new one (only the new one
// after a completed run), and the files open.
QString oneOfStates(const QString& folder, bool completed, const std::function<QString(Database*)>& oldState,
                    const std::function<QString(Database*)>& newState)
{
    if (QString error = YearAndLogOpen(folder); !error.isEmpty())
        return error;
    Database db;
    OpenStrict(db, YearFile(folder, 2024));
    // The new state is tried first because it is right in both cases. After a completed run its
    // verdict is final, so old data then counts as an error; after a kill the old state is
    // accepted too.
    const QString isNew = newState(&db);
    if (isNew.isEmpty() || completed)
        return isNew;
    const QString isOld = oldState(&db);
    return isOld.isEmpty() ? QString()
                           : QStringLiteral("neither old nor new: ") + isOld + QStringLiteral("; ") + isNew;
}

// --- salary table save: every value of every employee changed, F5, save ---
void setUpSalary(HarnessApp& app, const QString& folder)
{
    Database db;
    makePayrollYear(app, folder, &db);
    addEmployees(&db, QStringLiteral("01"), 1, kEmployees, 1);
}

bool runSalary(HarnessApp& app, const QString&)
{
    MessageRecorder rec;
    Database* pDb = app.YearFile().GetDatabase();
    CQkDocType type(145, false);
    type.m_arrParams = kTableChoice;
    CGzEditDoc doc;
    doc.SetYear(2024);
    if (!doc.BeginOpen(&type, CQkDocEntry(), true, false, pDb, pDb))
        return false;
    doc.FillData();
    // Changes all 20000 values from 1 to 2, so a save that is only partly on disk matches neither
    // state. Columns are looked up by item number, not by position.
    for (int row = 0; row < doc.Rows().size(); ++row)
        for (int item = 1; item <= kItems; ++item)
            doc.SetCell(row, doc.FindShownColumn(item), QStringLiteral("TEXT"), QStringLiteral("2"));
    doc.CalculateColumns();
    // Saving fewer rows than the set-up made counts as a failed run too, which the parent sees as
    // a nonzero exit status.
    return doc.save() && int(doc.Rows().size()) == kEmployees;
}

QString checkSalary(HarnessApp&, const QString& folder, bool completed)
{
    const QString month = QStringLiteral("01");
    return oneOfStates(
        folder, completed, [&](Database* pDb) { return monthHolds(pDb, month, 1, kEmployees, 1); },
        [&](Database* pDb) { return monthHolds(pDb, month, 1, kEmployees, 2); });
}

// --- month copy: January's employees and carried values over February's ---
void setUpMonthCopy(HarnessApp& app, const QString& folder)
{
    Database db;
    makePayrollYear(app, folder, &db);
    addEmployees(&db, QStringLiteral("01"), 1, kEmployees, 2);
    // February's old employees are 5001 to 6000, none of them among January's 1 to 2000. Old and
    // new February therefore differ in codes, count and value, and leftovers of either are
    // noticed.
    addEmployees(&db, QStringLiteral("02"), 5001, kEmployees / 2, 1);
}

bool runMonthCopy(HarnessApp& app, const QString&)
{
    MessageRecorder rec;
    return GzMonthCopy::Copy(QStringLiteral("01"), QStringLiteral("02"), true,
                             app.YearFile().GetDatabase()) == kEmployees;
}

QString checkMonthCopy(HarnessApp&, const QString& folder, bool completed)
{
    const QString month = QStringLiteral("02");
    return oneOfStates(
        folder, completed, [&](Database* pDb) { return monthHolds(pDb, month, 5001, kEmployees / 2, 1); },
        [&](Database* pDb) {
            // The new state also asks that January, the source, still holds its own 2000 employees
            // with value 2.
            return FirstError({monthHolds(pDb, month, 1, kEmployees, 2),
                               monthHolds(pDb, QStringLiteral("01"), 1, kEmployees, 2)});
        });
}
} // namespace

QList<WritePath> PayrollWritePaths()
{
    // Both runs take the database from the application's year file, which the child opens only for
    // paths that log in; hence the true at the end of each entry.
    return {
        {"salary", setUpSalary, runSalary, checkSalary, true},
        {"monthcopy", setUpMonthCopy, runMonthCopy, checkMonthCopy, true},
    };
}
