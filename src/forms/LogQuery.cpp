/*
 * Turns the log dialog's filters into SQL conditions with bound values, and reads or deletes the
 * tasks they select. Tasks runs two queries, one on the tasks by date and machine and one on their
 * entries by operator and operation, and keeps the tasks found by both. The setters keep the
 * filters consistent with each other when the year, month or module changes.
 */
#include "forms/LogQuery.h"

#include "common/QkString.h"
#include "platform/Message.h"
#include "platform/Transaction.h"

#include <QDate>

void LogQuery::taskCondition(QString& strWhere, QVariantList& params) const
{
    const QString day = m_strDate.mid(6, 2).trimmed();
    // A blank day leaves a prefix of six characters, which matches the whole month; "20240315"
    // matches a single day.
    const QString prefix = day.isEmpty() ? m_strDate.left(6) : m_strDate.left(6) + day;
    strWhere = QStringLiteral("substr(sT1,1,?)=?");
    // The values must stand in the order of the question marks: prefix length, prefix, then the
    // machine.
    params = {int(prefix.size()), prefix};
    if (!m_strComputer.isEmpty()) {
        strWhere += QStringLiteral(" And sComputer=?");
        params.append(m_strComputer);
    }
}

void LogQuery::entryCondition(QString& strWhere, QVariantList& params) const
{
    QStringList parts;
    if (!m_strOperator.isEmpty()) {
        parts << QStringLiteral("sOp=?");
        params.append(m_strOperator);
    }
    if (!m_strOperation.isEmpty()) {
        parts << QStringLiteral("nTaskID=?");
        params.append(GetFirstWord(m_strOperation).toInt());
    } else {
        // Without a chosen operation the module's whole code range counts: module 3 covers 300 to
        // 399.
        parts << QStringLiteral("nTaskID Between ? And ?");
        params << m_nModule * 100 << m_nModule * 100 + 99;
    }
    strWhere = parts.join(QStringLiteral(" And "));
}

CQkLogTaskArray LogQuery::Tasks(Database* pLogDb) const
{
    QString where;
    QVariantList params;
    taskCondition(where, params);
    CQkLogTaskArray tasks;
    CQkLogTask::ReadTasks(where, params, &tasks, pLogDb);
    QString entryWhere;
    QVariantList entryParams;
    entryCondition(entryWhere, entryParams);
    QString numbers;
    CQkLogTask::FindTaskNumbers(entryWhere, entryParams, &numbers, pLogDb);
    // The answer "all" stands for no restriction by entries, so the tasks read above are returned
    // as they are.
    if (numbers == u"all")
        return tasks;
    CQkLogTaskArray matching;
    // The number is looked for with a space on both sides, so that task 1 isn't found inside " 12
    // ".
    for (const CQkLogTask& task : tasks)
        if (numbers.contains(u' ' + QString::number(task.nTask) + u' '))
            matching.append(task);
    return matching;
}

void LogQuery::SetYearMonth(int nYear, int nMonth)
{
    const QString day = m_strDate.mid(6, 2);
    m_strDate = QStringLiteral("%1%2").arg(nYear, 4, 10, QChar(u'0')).arg(nMonth, 2, 10, QChar(u'0'));
    const int nDay = day.trimmed().toInt();
    // From "20240131" a change to February gives "202402", as that month has 29 days; the 29th
    // would be kept. A blank day is 0 and is dropped too.
    if (nDay > 0 && nDay <= QDate(nYear, nMonth, 1).daysInMonth())
        m_strDate += day;
}

void LogQuery::SetModule(int nModule)
{
    m_nModule = nModule;
    // An operation's module is its code divided by 100, so 305 survives a switch to module 3 only.
    if (!m_strOperation.isEmpty() && GetFirstWord(m_strOperation).toInt() / 100 != nModule)
        m_strOperation.clear();
}

QList<int> LogQuery::DeleteTasks(const QList<int>& tasks, int nRunning, Database* pLogDb)
{
    QList<int> deleted;
    bool bRunning = false;
    {
        // The tasks go together with the entry that says who cleared them.
        Transaction trans(*pLogDb);
        for (int nTask : tasks) {
            if (nTask == nRunning) {
                bRunning = true;
                continue;
            }
            CQkLogTask::DeleteTask(nTask, pLogDb);
            deleted.append(nTask);
        }
        if (!deleted.isEmpty()) {
            QString note = QStringLiteral("清除任务：");
            for (int nTask : deleted)
                note += QString::number(nTask) + u' ';
            CQkLogTask(11, note);
        }
        trans.commit();
    }
    // Shown after the block, so that the transaction isn't open while the message is up.
    if (bRunning)
        ShowMessage(QStringLiteral("不能删除当前任务！"), Msg::Ok);
    return deleted;
}
