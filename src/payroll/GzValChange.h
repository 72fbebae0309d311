#pragma once

#include <QList>
#include <QString>

class Database;

// A salary table cell's stored value before and after an edit: what GzVal
// held when the table was read (bOld) and what it is to hold now (bNew).
// Where bOld and bNew are both false nothing is stored either side.
struct GzValChange
{
    QString strCode; // KNO
    QString strDept; // DW written with a new value
    int nCol = 0;
    bool bText = false;      // a text item: Sy holds the value, else My
    bool bHeldTwice = false; // GzVal held the old value in more than one row (an old file)
    bool bOld = false;
    double dOldMy = 0;
    QString strOldSy;
    bool bNew = false;
    double dMy = 0;
    QString strSy;

    // Writes the changes as values of (month, format), each only where GzVal
    // still holds its old value, or for a value that was not stored, holds
    // none for the employee and item: a second program's change is never
    // overwritten. written gets, per change, whether it was made.
    // Runs inside the caller's transaction; database errors throw.
    static void WriteAll(const QString& strMonth, const QString& strFormat, const QList<GzValChange>& changes,
                         QList<bool>& written, Database* pDb);
};
