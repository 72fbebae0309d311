/*
 * Gives saved reports in bbInfo7 ever higher numbers. Each raise ends in RaiseWhere, which goes
 * above the highest count in the table and, where bbSaveMark exists, above the mark kept there, so
 * a number is not given out again after its row is gone. Without the nSaveCount column, Read gives
 * 0 for an existing row and raises do nothing; Upgrade adds the column and the mark.
 */
#include "report/ReportSaveCount.h"

#include "common/DbAccess.h"
#include "platform/Database.h"
#include "platform/Statement.h"
#include "platform/TableFields.h"

#include <algorithm>

namespace {
const QString kMark = QStringLiteral("bbSaveMark");

// An Update that changes no row means the table is empty; only then is a row inserted, so the mark
// stays a single row.
void storeMark(Database* pDb, qint64 nMark)
{
    pDb->execute(QStringLiteral("Update bbSaveMark Set nMark=?"), {nMark});
    if (pDb->changes() == 0)
        pDb->execute(QStringLiteral("Insert Into bbSaveMark(nMark) Values(?)"), {nMark});
}

// The highest count the catalogue holds or, with bMarked, ever gave out.
qint64 highest(Database* pDb, bool bMarked)
{
    // Each side is coalesced by itself, since an empty table gives null and the two-argument Max
    // is null when either argument is.
    return QueryScalarInt(
        pDb, bMarked ? QStringLiteral("Select Max(Coalesce((Select Max(nSaveCount) From bbInfo7),0),"
                                      "Coalesce((Select Max(nMark) From bbSaveMark),0))")
                     : QStringLiteral("Select Coalesce(Max(nSaveCount),0) From bbInfo7"));
}
} // namespace

qint64 ReportSaveCount::Read(Database* pDb, int nNo, const QString& sSubNo)
{
    const QString count =
        HasColumn(pDb) ? QStringLiteral("Max(Coalesce(nSaveCount,0))") : QStringLiteral("0");
    Statement st =
        pDb->prepare(QStringLiteral("Select Count(*),%1 From bbInfo7 Where nNo=? And sSubNo=?").arg(count));
    st.bindValues({nNo, sSubNo});
    st.step();
    // The aggregate returns a row even when nothing matches, so Count(*) is what separates a
    // missing report from one whose count is 0 or null.
    return st.longValue(0) == 0 ? kNoRow : st.longValue(1);
}

void ReportSaveCount::Raise(Database* pDb, int nNo, const QString& sSubNo)
{
    RaiseFrom(pDb, nNo, sSubNo, Read(pDb, nNo, sSubNo));
}

void ReportSaveCount::RaiseFrom(Database* pDb, int nNo, const QString& sSubNo, qint64 nCount)
{
    RaiseWhere(pDb, QStringLiteral("nNo=? And sSubNo=?"), {nNo, sSubNo}, nCount);
}

void ReportSaveCount::RaiseAll(Database* pDb, int nNo)
{
    RaiseWhere(pDb, QStringLiteral("nNo=?"), {nNo});
}

void ReportSaveCount::RaiseWhere(Database* pDb, const QString& strWhere, const QVariantList& params,
                                 qint64 nAbove)
{
    if (!HasColumn(pDb))
        return;
    const bool bMarked = TableExists(pDb, kMark);
    // nAbove is a floor: with nAbove 7, a highest of 5 gives 8 and a highest of 12 gives 13. Every
    // row the condition matches gets this same number.
    const qint64 nNext = std::max(nAbove, highest(pDb, bMarked)) + 1;
    pDb->execute(QStringLiteral("Update bbInfo7 Set nSaveCount=? Where ") + strWhere,
                 QVariantList{nNext} + params);
    if (bMarked)
        storeMark(pDb, nNext);
}

bool ReportSaveCount::HasColumn(Database* pDb)
{
    return FieldExists(pDb, QStringLiteral("bbInfo7"), QStringLiteral("nSaveCount"));
}

// Has to run while the rows are still there: a count that no raise recorded in the mark is lost
// with its row.
void ReportSaveCount::MarkHighest(Database* pDb)
{
    if (HasColumn(pDb) && TableExists(pDb, kMark))
        storeMark(pDb, highest(pDb, true));
}

bool ReportSaveCount::IsUpgraded(Database* pDb)
{
    return HasColumn(pDb) && TableExists(pDb, kMark);
}

void ReportSaveCount::Upgrade(Database* pDb)
{
    // The column comes first because the mark's starting value is read from it. Each part is made
    // only where missing, so a second run changes nothing.
    if (!HasColumn(pDb))
        AddField(*pDb, QStringLiteral("bbInfo7"), QStringLiteral("nSaveCount"), QStringLiteral("LONG"));
    if (TableExists(pDb, kMark))
        return;
    pDb->execute(QStringLiteral("Create Table bbSaveMark(nMark Long)"));
    storeMark(pDb, QueryScalarInt(pDb, QStringLiteral("Select Coalesce(Max(nSaveCount),0) From bbInfo7")));
}
