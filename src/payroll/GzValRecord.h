#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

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
    // Hands LoadMonth's values to visit one by one without keeping them; the
    // record lives for the call only.
    static void VisitMonth(const QString& strMonth, const QString& strDept, const QString& strFormat,
                           const std::function<void(const GzValRecord&)>& visit, Database* pDb);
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
    // item. One transaction. With nFitTo, the codes of pFrom are fitted as
    // GzMenRecord::CopyMonth fits them.
    static void CopyCarriedValues(const QString& strFrom, const QString& strTo, Database* pFrom,
                                  Database* pTo, const QStringList& employees, int nFitTo = 0);
    // Lays out the employee's values over the year: items gets the items of
    // his format (GzColRecord::LoadFormat), whose numbers his values stored
    // under that format are read by, in every department and month; a month
    // in another format gives the values of its items that bear the name and
    // kind of one of his. numbers and texts get
    // 12 x items.size() entries, entry k * n + j for item j in month k + 1.
    // numbers holds each value read as a number (a number item's rounded to
    // six decimals, a text item's text as StrToDouble reads it; 0 when none),
    // texts a text item's text ("" for a number item and when none).
    static void LoadEmployeeYear(const GzMenRecord& employee, QList<GzColRecord>& items,
                                 QList<double>& numbers, QStringList& texts, Database* pDb);
    // The employees (GzMen rows) of a month, restricted to a department and
    // a format when they are not empty.
    static int CountEmployees(const QString& strMonth, const QString& strDept, const QString& strFormat,
                              Database* pDb);
};

using GzValRecordArray = QList<GzValRecord>;
