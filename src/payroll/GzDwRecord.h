#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Database;

// One department (a gzDw row). Writes are checked as GzFmtRecord's are; a
// renumbering reaches the employees and values of every month in the same
// transaction.
struct GzDwRecord
{
    QString strCode; // KNO, "01" to "99"
    QString strName; // NA, at most 40 GBK bytes

    bool operator==(const GzDwRecord& other) const = default;
    void Clear() { *this = GzDwRecord(); }

    // pOpened, when given, is the department as the clerk's list read it.
    bool Modify(const QString& strOldCode, Database* pDb, const GzDwRecord* pOpened = nullptr) const;
    // Deletes a department that no employee of any month belongs to.
    // pListed, when given, is the department as the clerk's list read it:
    // refused when it no longer stands so.
    bool Delete(const QString& strCode, Database* pDb, const GzDwRecord* pListed = nullptr) const;
    // "" while this record's code still names this department; else the
    // refusal for a list that read it so.
    QString ChangedSinceListed(Database* pDb) const;
    bool Insert(Database* pDb) const;
    bool Load(const QString& strCode, Database* pDb);

    // The departments in code order; with a format, only those that employees
    // of that month and format belong to. Returns the number appended.
    static int LoadAll(QList<GzDwRecord>& arr, const QString& strFormat, const QString& strMonth,
                       Database* pDb);
    // Deletes the values of (month, department, format).
    static void ClearMonthValues(const QString& strDept, const QString& strFormat, const QString& strMonth,
                                 Database* pDb);
    // Code immediately followed by name, per department, for a combo box.
    static QStringList ComboTexts(Database* pDb);
    // The largest code plus 1 in two digits ("00" after "99").
    static QString NextCode(Database* pDb);
};

using GzDwRecordArray = QList<GzDwRecord>;
