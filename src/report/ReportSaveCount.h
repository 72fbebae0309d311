#pragma once

#include <QString>

class Database;

// How often each part of a report in the year data file was saved: the
// column nSaveCount of its catalogue row in bbInfo7 (sSubNo "" for the mother,
// a child path for a child table). Every write of a part raises its count, so
// that a document that keeps the counts it loaded finds, when it saves, that
// another program saved the part meanwhile. Files without the column (older
// ones not yet upgraded, the temporary databases of the report exchange)
// count nothing and read 0. Database errors throw.
class ReportSaveCount
{
public:
    static constexpr qint64 kNoRow = -1;

    // The count of the part; kNoRow when the catalogue has no such row, 0 for
    // a row that was never counted.
    static qint64 Read(Database* pDb, int nNo, const QString& sSubNo);
    static void Raise(Database* pDb, int nNo, const QString& sSubNo);
    // Gives the catalogue row nCount + 1 (nCount of kNoRow: 1).
    static void RaiseFrom(Database* pDb, int nNo, const QString& sSubNo, qint64 nCount);
    // Raises the count of the mother and of every child table of report nNo.
    static void RaiseAll(Database* pDb, int nNo);
    // The column every year data file gets at sign-in.
    static void AddColumn(Database* pDb);
};
