#pragma once

#include <QList>
#include <QString>

class CQkApp;
class Database;

// One row of the business-month calendar (SysCsTab group 4).
struct CMonthStartRow
{
    int m_nCsN = 0;
    QString m_strName; // CsNa
    QString m_strDate; // CsVal, eight digits YYYYMMDD
};

// The business-month calendar of a year data file: the start dates of the
// twelve business months (CsN 1 to 12) and the year's end date (CsN 13).
// Eight-digit dates compare as texts in their order in time.
class CMonthStartArray : public QList<CMonthStartRow>
{
public:
    // Replaces the rows with the file's, in CsN order. Errors throw.
    void Load(Database* pDb);
    // Writes the default calendar of nYear (first days of the months, 31 Dec)
    // in one transaction: errors throw and leave the calendar as it was.
    static void ResetDefaults(Database* pDb, int nYear);
    // The number of well-formed rows: 13 for a complete calendar.
    static int CountValidRows(Database* pDb);

    // Checks a new date for row nRow of a file of year nYear; returns the
    // message that refuses it, or an empty text when it may be stored. Sets
    // *pbUnchanged when the date equals the stored one (refused silently).
    QString CheckNewDate(int nRow, const QString& strDate, int nYear, bool* pbUnchanged) const;

    // Checks a new date for row nRow and, when the modules accept it, stores
    // and logs it. A refused date shows its message; true when stored.
    // Database errors of the update throw.
    bool ChangeMonthStart(CQkApp& app, Database* pDb, int nRow, const QString& strDate, int nYear);
};
