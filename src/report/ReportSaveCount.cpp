#include "report/ReportSaveCount.h"

#include "common/DbAccess.h"
#include "platform/Database.h"
#include "platform/Statement.h"
#include "platform/TableFields.h"

#include <algorithm>

qint64 ReportSaveCount::Read(Database* pDb, int nNo, const QString& sSubNo)
{
    const QString count =
        HasColumn(pDb) ? QStringLiteral("Max(Coalesce(nSaveCount,0))") : QStringLiteral("0");
    Statement st =
        pDb->prepare(QStringLiteral("Select Count(*),%1 From bbInfo7 Where nNo=? And sSubNo=?").arg(count));
    st.bindValues({nNo, sSubNo});
    st.step();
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
    const qint64 nNext = std::max<qint64>(
        nAbove + 1, QueryScalarInt(pDb, QStringLiteral("Select Coalesce(Max(nSaveCount),0)+1 From bbInfo7")));
    pDb->execute(QStringLiteral("Update bbInfo7 Set nSaveCount=? Where ") + strWhere,
                 QVariantList{nNext} + params);
}

bool ReportSaveCount::HasColumn(Database* pDb)
{
    return FieldExists(pDb, QStringLiteral("bbInfo7"), QStringLiteral("nSaveCount"));
}

void ReportSaveCount::AddColumn(Database* pDb)
{
    if (!HasColumn(pDb))
        AddField(*pDb, QStringLiteral("bbInfo7"), QStringLiteral("nSaveCount"), QStringLiteral("LONG"));
}
