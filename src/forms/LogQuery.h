#pragma once

#include "common/QkLogTask.h"

#include <QList>
#include <QString>
#include <QVariantList>

class Database;

// The filters of the log query dialog and what they select in the year's
// log file, without the window. Every value goes into the queries as a bound
// parameter, so a quote in a machine name or an operator label filters as
// any other character.
class LogQuery
{
public:
    QString m_strDate;      // year (4), month (2), day (2; blank or missing: every day)
    QString m_strComputer;  // empty: every machine
    QString m_strOperator;  // an operator label as logged, or empty
    int m_nModule = 0;      // 0 the application's own operations
    QString m_strOperation; // "<code> <name>", or empty

    // The tasks matching the date and machine, ordered by number, of which
    // only those with entries matching operator, module and operation.
    CQkLogTaskArray Tasks(Database* pLogDb) const;

    // The date after a change of year or month: a day past the month's last
    // keeps only year and month.
    void SetYearMonth(int nYear, int nMonth);
    // Switching module clears an operation of another module.
    void SetModule(int nModule);

    // Deletes the tasks, each with its entries in one transaction, except the
    // running task nRunning; logs "清除任务：" with the numbers deleted
    // (operation 11) when any were. Shows "不能删除当前任务！" when the running
    // task was among them. Returns the numbers deleted.
    static QList<int> DeleteTasks(const QList<int>& tasks, int nRunning, Database* pLogDb);

private:
    void taskCondition(QString& strWhere, QVariantList& params) const;
    void entryCondition(QString& strWhere, QVariantList& params) const;
};
