/*
 * Finds an earlier year's data file and carries chosen items from one database into another. Each
 * item code is split into a module number and two further parts, and the module does the copying
 * inside a transaction on the target. Failed codes are gathered while the run goes on, so one
 * failed item does not stop the rest. Transfer wraps TransferItems and adds the log entry through
 * the stored callback.
 */
#include "shell/YearEndTransfer.h"

#include "common/DbAccess.h"
#include "common/QkLogTask.h"
#include "platform/PathCase.h"
#include "platform/SqlName.h"
#include "platform/Transaction.h"
#include "shell/QkApp.h"
#include "module/QkDataType.h"
#include "module/QkEnvironment.h"

#include <QDir>
#include <QFileInfo>

QString CYearEndTransfer::FindPreviousYearFile(const QString& strFolder, int nYear, const QString& strExt,
                                               bool* pbBusy)
{
    if (pbBusy)
        *pbBusy = false;
    // For nYear 2024 this tries 2023 down to 2014. A file that exists but fails to open for a
    // reason other than being busy is passed over, and the search goes on.
    for (int year = nYear - 1; year >= nYear - 10; --year) {
        // A year file named in other letters (2023.GZD) is that year's all the same.
        const QString path =
            ResolvePathCase(QDir(strFolder).filePath(QStringLiteral("%1.%2").arg(year).arg(strExt)));
        if (!QFileInfo::exists(path))
            continue;
        CQkEnvironment env;
        if (env.Open(path, QStringLiteral("101"), false, strExt))
            return env.GetFileName();
        // The nearest year is in use: an older one must not stand in for it.
        if (env.LastError() == CQkEnvironment::kErrorBusy) {
            if (pbBusy)
                *pbBusy = true;
            return {};
        }
    }
    return {};
}

bool CYearEndTransfer::IsItemEmpty(Database* pDb, const QString& strTables)
{
    // Doubled blanks give no empty names, and a list without names counts as empty.
    for (const QString& table : strTables.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // Only tables of the file's own schema reach the statement.
        if (!TableExists(pDb, table))
            continue;
        if (QueryScalarInt(pDb, QStringLiteral("Select Count(*) From ") + QuotedSqlName(table)) > 0)
            return false;
    }
    return true;
}

QList<int> CYearEndTransfer::TransferItems(CQkApp& app, const QList<int>& codes, Database* pSrc,
                                           Database* pDst, const std::function<void(const QString&)>& pStatus,
                                           QHash<int, QString>* pReasons,
                                           const std::function<void(const QList<int>&)>& stored)
{
    QList<int> failed;
    for (int code : codes) {
        // Code 12345 goes to module 12, with 3 and 45 as the other parts. A code without a module
        // fails with no reason recorded.
        CQkDataType* pType = app.FindDataType(code / 1000);
        bool ok = false;
        try {
            Transaction trans(*pDst);
            ok = pType && pType->TransferItem(code / 100 % 10, code % 100, pSrc, pDst, pStatus);
            if (ok)
                trans.commit();
        } catch (const DatabaseError& e) {
            // commit() may throw after ok was already set to true.
            ok = false;
            if (pReasons)
                pReasons->insert(code, e.message());
        }
        // The transaction has ended by now, committed or not, as trans left its scope above.
        if (pType)
            pType->TransferItemEnded(ok);
        if (!ok)
            failed.append(code);
    }
    if (stored)
        stored(failed);
    // Every module is told, also one that had no item in this run.
    for (CQkDataType* pType : app.DataTypes())
        pType->TransferEnded();
    return failed;
}

QList<int> CYearEndTransfer::Transfer(CQkApp& app, const QList<int>& codes, Database* pSrc, Database* pDst,
                                      int nFromYear, int nToYear,
                                      const std::function<void(const QString&)>& pStatus,
                                      QHash<int, QString>* pReasons)
{
    // Any item carried changed the new year's data: the log tells, also when
    // another item failed.
    return TransferItems(app, codes, pSrc, pDst, pStatus, pReasons, [=](const QList<int>& failed) {
        // With three codes, two failures still log and three do not; an empty list logs nothing.
        if (failed.size() < codes.size())
            CQkLogTask(6, QStringLiteral("转账：%1到%2").arg(nFromYear).arg(nToYear));
    });
}

QString CYearEndTransfer::FailedItemLine(const QString& strName, const QString& strReason)
{
    return strReason.isEmpty() ? strName : strName + QStringLiteral("：") + strReason;
}
