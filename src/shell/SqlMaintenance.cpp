#include "shell/SqlMaintenance.h"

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
    if (bCommit())
        trans.commit();
    return true;
}
