/*
 * Reads operators and their rights from a data file into records and compares those records. Both
 * readers go through one helper, which looks at the schema on each call and selects the hash
 * column where it exists, so older files load with that field empty. Lookup and comparison work on
 * the records alone.
 */
#include "shell/OperatorRecord.h"

#include "common/DbAccess.h"
#include "common/QkDbset.h"
#include "module/QkEnvironment.h"

namespace {
// Reads rows of (code?, name, psd, psdhash?) where the hash column exists.
int readOperators(Database* pDb, QString strSql, const QVariantList& params, bool bWithCode,
                  COperatorArray& out)
{
    const bool hasHash = FieldExists(pDb, QStringLiteral("OPR"), QStringLiteral("PSDHASH"));
    // The replaced text must stand in the caller's query exactly, capitals and leading blank
    // included; otherwise the hash is not selected while columns still counts it.
    if (hasHash)
        strSql.replace(QStringLiteral(" FROM Opr"), QStringLiteral(",RTrim(PsdHash) FROM Opr"));
    const int columns = (bWithCode ? 1 : 0) + (hasHash ? 3 : 2);
    QK_Dbset rs(0, 0, columns, pDb);
    for (int i = 0; i < columns; ++i)
        rs.m_aTextName[i] = QStringLiteral("Expr100%1").arg(i);
    int count = 0;
    for (rs.Open(strSql, params); !rs.IsEOF(); rs.MoveNext(), ++count) {
        QStringList row = rs.m_aText;
        COperatorRecord record;
        // Taking the code off first leaves name, psd and hash at 0, 1 and 2 for both callers;
        // value(2) is empty when the row ends earlier.
        if (bWithCode)
            record.m_strCode = row.takeFirst();
        record.m_strName = row.value(0);
        record.m_strPsd = row.value(1);
        record.m_strPsdHash = row.value(2);
        out.append(record);
    }
    return count;
}
} // namespace

bool ReadOperator(COperatorRecord& record, const QString& strCode, Database* pDb)
{
    COperatorArray rows;
    if (readOperators(pDb, QStringLiteral("SELECT RTrim(Na),RTrim(Psd) FROM Opr Where RTrim(OPNO)=?"),
                      {strCode}, false, rows) == 0)
        return false;
    record = rows.first();
    record.m_strCode = strCode;
    return true;
}

int LoadOperators(COperatorArray& array, Database* pDb, bool bInclude101)
{
    COperatorArray rows;
    // All rows are read before array is touched, so a database error leaves it unchanged.
    readOperators(pDb, QStringLiteral("SELECT RTrim(Opno),RTrim(Na),RTrim(Psd) FROM Opr Order By Opno"), {},
                  true, rows);
    int count = 0;
    for (const COperatorRecord& record : rows) {
        if (!bInclude101 && record.m_strCode == QLatin1String("101"))
            continue;
        array.append(record);
        ++count;
    }
    return count;
}

int CountOperatorRight(const QString& strCode, const QString& strRight, Database* pDb)
{
    return QueryScalarInt(pDb, QStringLiteral("Select Count(*) From PWR Where TRIM(OPNO)=? And TRIM(PWR)=?"),
                          {strCode, strRight});
}

int FindOperatorIndex(const QString& strCode, const COperatorArray& array)
{
    for (int i = 0; i < array.size(); ++i)
        if (array[i].m_strCode == strCode)
            return i;
    return 0;
}

bool IsSameOperator(const COperatorRecord& a, const COperatorRecord& b)
{
    const bool bSameName = a.m_strName.trimmed() == b.m_strName.trimmed();
    // Both stored forms must agree. Operator 102 renamed from Li to Wang keeps them and still
    // counts as the same; with name and password both changed he does not.
    const bool bSamePassword = a.m_strPsd == b.m_strPsd && a.m_strPsdHash == b.m_strPsdHash;
    return a.m_strCode == b.m_strCode && (bSameName || bSamePassword);
}

COperatorRecord LoggedInOperator(const CQkEnvironment& env)
{
    return {env.GetOperatorNo(), env.GetOperatorName(), env.GetPassword(), env.GetPasswordHash()};
}
