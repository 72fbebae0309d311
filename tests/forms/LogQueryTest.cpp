/*
 * Checks how logged tasks are found by date, machine, module and operation, and how they are
 * cleared. The fixture opens a log file and writes four tasks with known entry codes, and the
 * tests compare the task numbers that come back. Clearing has to spare the running task, record
 * what it removed, and change nothing at all if a statement fails.
 */
#include "FormsFixture.h"

#include "forms/LogQuery.h"
#include "platform/DatabaseError.h"
#include "platform/FaultHook.h"
#include "platform/MessageRecorder.h"

namespace {
QList<int> numbers(const CQkLogTaskArray& tasks)
{
    QList<int> n;
    for (const CQkLogTask& t : tasks)
        n.append(t.nTask);
    return n;
}
} // namespace

class LogQueryTest : public FormsTest
{
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        openLog();
        // task, start, machine, entry codes
        task(1, "20240305080000", "甲机", {13});
        // The quote in the name would end an SQL text early if a filter put it into the statement
        // unescaped.
        task(2, "20240305120000", "O'Brien的机器", {601});
        // Has an entry for either filter: 12 counts for module 0 and 600 for module 6.
        task(3, "20240317090000", "甲机", {12, 600});
        task(4, "20240401090000", "甲机", {13});
    }

    void task(int nTask, const QString& sT1, const QString& computer, const QList<int>& codes)
    {
        app.GetLogDatabase()->execute(
            "Insert Into QkTask(nTask,nThreadID,sT1,sT2,sComputer,sUser) Values(?,?,?,?,?,?)",
            {nTask, -1234, sT1, sT1, computer, "u"});
        for (int code : codes)
            CQkLogTask::InsertEntry(nTask, "张三(1)", sT1, code, "x", app.GetLogDatabase());
    }

    QList<int> tasks(const LogQuery& q) { return numbers(q.Tasks(app.GetLogDatabase())); }
};

TEST_F(LogQueryTest, DateMachineAndModuleFilters)
{
    LogQuery q;
    // Trailing blanks in place of the day mean the whole month. Task 2 is missing from the result
    // because its only code, 601, belongs to module 6.
    q.m_strDate = "202403  ";
    q.m_nModule = 0;
    EXPECT_EQ(tasks(q), (QList<int>{1, 3}));
    q.m_strDate = "20240305";
    EXPECT_EQ(tasks(q), (QList<int>{1}));

    q.m_strDate = "202403";
    q.m_strComputer = "O'Brien的机器";
    q.SetModule(6);
    EXPECT_EQ(tasks(q), (QList<int>{2}));

    q.m_strComputer.clear();
    q.m_strOperation = "13 打开文档";
    q.SetModule(0);
    EXPECT_EQ(q.m_strOperation, "13 打开文档");
    EXPECT_EQ(tasks(q), (QList<int>{1}));
    q.SetModule(6);
    // Code 13 does not occur in module 6, so keeping the operation would have left no match.
    EXPECT_TRUE(q.m_strOperation.isEmpty());
    EXPECT_EQ(tasks(q), (QList<int>{2, 3}));
}

TEST_F(LogQueryTest, ADayPastTheNewMonthsEndIsDropped)
{
    LogQuery q;
    q.m_strDate = "20240331";
    // February 2024 has 29 days, so 31 falls back to the month alone, while 15 below is kept.
    q.SetYearMonth(2024, 2);
    EXPECT_EQ(q.m_strDate, "202402");
    q.m_strDate = "20240315";
    q.SetYearMonth(2024, 2);
    EXPECT_EQ(q.m_strDate, "20240215");
}

TEST_F(LogQueryTest, TheRunningTaskIsNeverDeleted)
{
    MessageRecorder messages;
    ASSERT_TRUE(CQkLogTask::ReadTask(2, app.GetLogTask(), app.GetLogDatabase())); // the run's own task
    EXPECT_EQ(LogQuery::DeleteTasks({1, 2, 3}, 2, app.GetLogDatabase()), (QList<int>{1, 3}));
    EXPECT_EQ(messages.texts(), QStringList{"不能删除当前任务！"});
    EXPECT_EQ(QueryScalarInt(app.GetLogDatabase(), "Select Count(*) From QkTask"), 2);
    EXPECT_EQ(QueryScalarInt(app.GetLogDatabase(), "Select Count(*) From QkLog Where nTask In (1,3)"), 0);
    // The clearing's own entry has code 11 and is left out here; what remains is task 2's original
    // 601.
    EXPECT_EQ(
        QueryScalarInt(app.GetLogDatabase(), "Select Count(*) From QkLog Where nTask=2 And nTaskID<>11"), 1);
    EXPECT_EQ(logEntries().last(), "11 清除任务：1 3");
}

// Regression: each task was deleted in a write of its own and the entry
// saying who cleared them came last, so a failure or a kill part way left
// tasks gone without a word of it.
TEST_F(LogQueryTest, AClearingStoppedPartWayDeletesNothing)
{
    const int nTasks = QueryScalarInt(app.GetLogDatabase(), "Select Count(*) From QkTask");
    const int nEntries = QueryScalarInt(app.GetLogDatabase(), "Select Count(*) From QkLog");
    FaultHook::FailStatement(3, FaultHook::Runs::Writing); // the second task's first delete
    EXPECT_THROW(LogQuery::DeleteTasks({1, 3}, 2, app.GetLogDatabase()), DatabaseError);
    // Disarmed before the counts, which show that the deletes already run for task 1 were undone.
    FaultHook::Clear();
    EXPECT_EQ(QueryScalarInt(app.GetLogDatabase(), "Select Count(*) From QkTask"), nTasks);
    EXPECT_EQ(QueryScalarInt(app.GetLogDatabase(), "Select Count(*) From QkLog"), nEntries);
}
