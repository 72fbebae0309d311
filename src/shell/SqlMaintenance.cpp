#include "shell/SqlMaintenance.h"

#include "common/QkLogTask.h"
#include "platform/Database.h"
#include "platform/Transaction.h"

bool RunMaintenanceSql(Database* pDb, const QString& strSql, const std::function<bool()>& bCommit,
                       QString* pError)
{
    Transaction trans(*pDb);
    try {
        pDb->execute(strSql);
    } catch (const DatabaseError& e) {
        if (pError)
            *pError = e.message();
        return false;
    }
    const bool commit = bCommit();
    if (commit)
        trans.commit();
    // Right 0007 can change operators and rights: every run leaves a trace.
    CQkLogTask(30, (commit ? QStringLiteral("提交：") : QStringLiteral("放弃：")) + strSql);
    return true;
}
