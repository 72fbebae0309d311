#include "shell/SqlMaintenance.h"

#include "common/QkLogTask.h"
#include "platform/Database.h"
#include "platform/Transaction.h"

namespace {
constexpr int kSqliteAuth = 23;

// Runs the text with what a rollback cannot undo refused before it runs.
void executeUndoable(Database* pDb, const QString& strSql)
{
    StatementLimits limits;
    limits.bUndoableOnly = true;
    LimitedStatements scope(*pDb, limits);
    pDb->execute(strSql);
}
} // namespace

QString NotUndoableMessage()
{
    return QStringLiteral("该语句的结果不能在放弃时撤销（如 PRAGMA、ATTACH、DETACH、VACUUM 或事务语句），"
                          "或超出数据文件的表（如临时对象、sqlcipher_ 函数），不允许在此执行！");
}

bool RunMaintenanceSql(Database* pDb, const QString& strSql, const std::function<bool()>& bCommit,
                       QString* pError)
{
    Transaction trans(*pDb);
    try {
        executeUndoable(pDb, strSql);
    } catch (const DatabaseError& e) {
        if (pError)
            *pError = e.code() == kSqliteAuth ? NotUndoableMessage() : e.message();
        return false;
    }
    const bool commit = bCommit();
    if (commit)
        trans.commit();
    // Right 0007 can change operators and rights: every run leaves a trace.
    CQkLogTask(30, (commit ? QStringLiteral("提交：") : QStringLiteral("放弃：")) + strSql);
    return true;
}
