#pragma once

#include <QString>
#include <QVariantList>

class Database;

// How often each part of a report in the year data file was saved: the
// column nSaveCount of its catalogue row in bbInfo7 (sSubNo "" for the mother,
// a child path for a child table). Every write of a part, and every rename,
// renumbering or new row, raises its count above every count the catalogue
// holds, so that a document that keeps the counts it loaded finds, when it
// saves, that another program saved, renamed or replaced the part meanwhile:
// a row that takes another's number never shows that one's count. The
// highest count given out is also kept in bbSaveMark, so that deleting the
// rows holding it cannot hand it out again. Files without the column (older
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
    // Raises the catalogue row above nCount too: its count before the row
    // was written anew.
    static void RaiseFrom(Database* pDb, int nNo, const QString& sSubNo, qint64 nCount);
    // Raises the count of the mother and of every child table of report nNo.
    static void RaiseAll(Database* pDb, int nNo);
    // Raises every catalogue row strWhere selects (a condition on bbInfo7).
    static void RaiseWhere(Database* pDb, const QString& strWhere, const QVariantList& params,
                           qint64 nAbove = 0);
    // Before catalogue rows are deleted: the mark takes the highest count
    // they may hold, which a year-end transfer or an earlier version of the
    // program gave out without marking it.
    static void MarkHighest(Database* pDb);
    // The column and the mark every year data file gets at sign-in.
    static void Upgrade(Database* pDb);
    static bool IsUpgraded(Database* pDb);
    static bool HasColumn(Database* pDb);
};
