#pragma once

#include "payroll/GzValChange.h"
#include "platform/Statement.h"

#include <QHash>
#include <QStringList>

#include <bitset>

class Database;

// Writes a salary table's changed cells as values of one month and format,
// inside the caller's transaction, without overwriting a second program's
// change: a value is changed or removed only where GzVal still holds its old
// value, and a new one is inserted only where GzVal holds none for the
// employee and item among the table's departments. Database errors throw.
//
// A value is found by the rowid it was read from, and only where that row no
// longer holds it by its month, employee, format and item. A new value is a
// plain insert: where the file may have been written since the table read it,
// the values the departments hold are read once first.
class GzValChangeWriter
{
public:
    // bUnchanged: nothing was written to the file since the table read it,
    // so a row read holds what it held and an empty cell still has no value
    // in GzVal.
    GzValChangeWriter(const QString& strMonth, const QString& strFormat, const QStringList& departments,
                      bool bUnchanged, Database* pDb);

    // Writes the change; false when GzVal no longer held what the table read.
    // *pnRowid gets the row that now holds the value: 0 when none does or it
    // is not known.
    bool Write(const GzValChange& change, qint64* pnRowid);

private:
    bool update(const GzValChange& change, qint64* pnRowid);
    bool insert(const GzValChange& change, qint64* pnRowid);
    bool run(Statement& stmt, const GzValChange& change, bool bAtRow = false);
    void readHeld();

    Database* m_pDb;
    QString m_strMonth;
    QString m_strFormat;
    QStringList m_departments;
    bool m_bHeldRead;        // m_held holds what GzVal held before this save, not only what it inserted
    QStringList m_itemCodes; // "00" to "99"
    Statement m_amountAt;    // ?10 the rowid
    Statement m_textAt;
    Statement m_removeAt;
    Statement m_amountOnly;
    Statement m_keepDept;
    Statement m_update;
    Statement m_remove;
    Statement m_insert;
    QHash<QString, std::bitset<128>> m_held; // employee -> item numbers with a value
};
