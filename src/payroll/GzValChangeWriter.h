#pragma once

#include "payroll/GzValChange.h"
#include "platform/Statement.h"

#include <QHash>
#include <QStringList>

#include <bitset>
#include <optional>
#include <utility>

class Database;

// Writes a salary table's changed cells as values of one month and format,
// inside the caller's transaction, without undoing a second program's
// change: a value is written only for an employee who is in the month, the
// department written and the format now; it is changed or removed only where
// GzVal still holds its old value, and a new one is inserted only where GzVal
// holds none for the employee and item in any department. Database errors
// throw.
//
// A value is found by the rowid it was read from, and only where that row no
// longer holds it by its month, employee, format and item. A new value is a
// plain insert. Where the file may have been written since the table read it,
// the employees of the table's departments and every value they hold are
// read once, each in one query, before the first write that needs them.
class GzValChangeWriter
{
public:
    // bUnchanged: nothing was written to the file since the table read it,
    // so a row read holds what it held and an empty cell still has no value
    // in GzVal.
    GzValChangeWriter(const QString& strMonth, const QString& strFormat, const QStringList& departments,
                      bool bUnchanged, Database* pDb);

    // Writes the change of an employee's cell; false when the employee is no
    // longer in the month, the change's department and the format under the
    // code and name the table read (his code may be another's now), or GzVal
    // no longer held what the table read and does not hold what the change
    // stores either. *pnRowid gets the row that now holds the value: 0 when
    // none does or it is not known.
    bool Write(const GzValChange& change, qint64* pnRowid);
    // Removes a value the table read for an employee it has no row for,
    // where it still is, in one of the table's departments, and its employee
    // is still not in them.
    void RemoveUnbound(const GzValChange& change);

private:
    // A statement with the employee's code and department it was last run
    // with: they stay bound from cell to cell of an employee.
    struct Bound
    {
        explicit Bound(Statement stmt) : stmt(std::move(stmt)) {}
        Statement stmt;
        std::optional<QString> code;
        std::optional<QString> dept;
    };

    bool isEmployee(const GzValChange& change);
    bool update(const GzValChange& change, qint64* pnRowid);
    bool insert(const GzValChange& change, qint64* pnRowid);
    bool run(Bound& bound, const GzValChange& change, bool bAtRow = false);
    bool holdsAlready(const GzValChange& change, qint64* pnRowid);
    void readHeld();
    void readEmployees();
    QString departmentList(int nFirst) const;

    Database* m_pDb;
    QString m_strMonth;
    QString m_strFormat;
    QStringList m_departments;
    bool m_bUnchanged;
    bool m_bHeldRead; // m_held holds what GzVal held before this save, not only what it inserted
    bool m_bEmployeesRead = false;
    Bound m_amountAt; // ?10 the rowid
    Bound m_textAt;
    Bound m_removeAt;
    Bound m_removeUnbound; // ?11 and on the table's departments
    Bound m_amountOnly;
    Bound m_keepDept;
    Bound m_update;
    Bound m_remove;
    Bound m_insert;
    QHash<QString, std::bitset<128>> m_held; // employee -> item numbers with a value
    QString m_strHeldCode;                   // the employee of m_pHeld
    std::bitset<128>* m_pHeld = nullptr;     // in m_held, until the next employee is looked up
    struct Employee
    {
        QString strDept;
        QString strName;
    };
    QHash<QString, Employee> m_employees; // by code, read where the file may have changed
};
