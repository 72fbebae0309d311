/*
 * Copies the rows of one database into another and turns the outcome into a message for the user.
 * The path form opens both files and hands over to the form for open databases, which walks the
 * source's table list and stops at the first failure. Stopping skips the commit, on which the
 * all-or-nothing result rests.
 */
#include "common/CopyAllTables.h"

#include "common/DbAccess.h"
#include "platform/PathCase.h"
#include "platform/SqlName.h"
#include "platform/Transaction.h"

#include <QFileInfo>

namespace {
QString countSql(const QString& strTable)
{
    return QStringLiteral("Select Count(*) From ") + QuotedSqlName(strTable);
}

// Copies one table and checks that the target gained exactly the source's rows.
bool copyTable(Database* pSrc, Database* pDst, const QString& strTable)
{
    try {
        if (!TableExists(pDst, strTable))
            return false;
        // Counted first because the target table may already hold rows: with 3 there and 5 in the
        // source, it must end with 8. Without keys the copy skips no duplicates.
        const int nBefore = QueryScalarInt(pDst, countSql(strTable));
        if (!CopyTableRows(pSrc, pDst, strTable, {}, {}))
            return false;
        return QueryScalarInt(pDst, countSql(strTable)) - nBefore == QueryScalarInt(pSrc, countSql(strTable));
    } catch (const DatabaseError&) {
        return false;
    }
}
} // namespace

QString CopyAllTables(const QString& strSrcPath, const QString& strDstPath)
{
    Database src;
    if (!OpenDatabase(&src, strSrcPath))
        return QStringLiteral("打开 “") + strSrcPath + QStringLiteral("” 失败！");
    if (!QFileInfo::exists(ResolvePathCase(strDstPath)))
        return QStringLiteral("“") + strDstPath + QStringLiteral("” 不存在！");
    Database dst;
    if (!OpenDatabase(&dst, strDstPath))
        return QStringLiteral("打开 “") + strDstPath + QStringLiteral("” 失败！");
    return CopyAllTables(&src, &dst);
}

QString CopyAllTables(Database* pSrc, Database* pDst)
{
    // Names the table in work for the catch below; still empty if reading the table list fails.
    QString table;
    try {
        Transaction snapshot(*pSrc);
        Transaction copy(*pDst);
        for (const QString& name : pSrc->tableNames()) {
            table = name;
            if (!copyTable(pSrc, pDst, table))
                return QStringLiteral("拷贝表 “") + table + QStringLiteral("” 失败！");
        }
        copy.commit();
    } catch (const DatabaseError&) {
        return QStringLiteral("拷贝表 “") + table + QStringLiteral("” 失败！");
    }
    return QString();
}
