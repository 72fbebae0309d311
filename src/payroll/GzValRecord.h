#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class Database;
struct GzColRecord;
struct GzMenRecord;

// One stored salary value (a GzVal row) of a month and format, which are
// parameters of the operations. List operations append to the array given
// and return its size afterwards. Database errors throw.
struct GzValRecord
{
    QString strCode; // KNO, employee
    QString strDept; // DW, his department when the value was stored
    int nCol = 0;    // COL as a number: 5 for "05"
    double dMy = 0;  // number value, 0 for a text item
    QString strSy;   // text value, "" for a number item

    bool operator==(const GzValRecord& other) const = default;
    void Clear() { *this = GzValRecord(); }

    // The values of a month, restricted to a department and a format when
    // they are not empty; in no particular order.
    static int LoadMonth(const QString& strMonth, const QString& strDept, const QString& strFormat,
                         QList<GzValRecord>& arr, Database* pDb);
    static int LoadForDepartments(const QString& strMonth, const QStringList& depts, const QString& strFormat,
                                  QList<GzValRecord>& arr, Database* pDb);
    // Per department and item of (month, format), the sum of the number
    // values, as records holding department, item and sum.
    static int SumByDepartment(const QString& strMonth, const QString& strFormat, QList<GzValRecord>& arr,
                               Database* pDb);
    // Writes the records as values of (month, format), in one transaction.
    static void InsertAll(const QString& strMonth, const QString& strFormat, const QList<GzValRecord>& arr,
                          Database* pDb);
    // Copies the values of month strFrom of pFrom that belong to a carried
    // item (or to an item no longer defined) into month strTo of pTo, for
    // the employees listed only (those a month copy just inserted), and
    // never over a value pTo holds already for that employee, format and
    // item. One transaction.
    static void CopyCarriedValues(const QString& strFrom, const QString& strTo, Database* pFrom,
                                  Database* pTo, const QStringList& employees);
    // Lays out the employee's values over the year: items gets every item
    // code once (GzColRecord::LoadAllCodes), texts 12 x items.size() entries,
    // text k * n + j the value of item j in month k + 1 ("" when none;
    // numbers with six decimals).
    static void LoadEmployeeYear(const GzMenRecord& employee, QList<GzColRecord>& items, QStringList& texts,
                                 Database* pDb);
    // The employees (GzMen rows) of a month, restricted to a department and
    // a format when they are not empty.
    static int CountEmployees(const QString& strMonth, const QString& strDept, const QString& strFormat,
                              Database* pDb);
};

using GzValRecordArray = QList<GzValRecord>;
