/*
 * Checks the operation log, a database for each year that holds a task for each program run and an
 * entry for each operation. The static functions of CQkLogTask work on a host object set in SetUp,
 * which supplies the switch, the log connection, the folder, the year and the operator. A test
 * usually begins a task through login or BeginTask, writes entries by constructing a CQkLogTask,
 * ends with EndTask, and then reads the file back. Further connections to the same file play other
 * programs that hold, clear or break the log. Messages are recorded, so the tests can count what
 * the user would be told.
 */
#include "common/QkLogHost.h"
#include "common/QkLogTask.h"

#include "common/DbAccess.h"
#include "common/SysCsTabRow.h"
#include "platform/Database.h"
#include "platform/DatabaseError.h"
#include "platform/FaultHook.h"
#include "platform/FileUse.h"
#include "platform/Gbk.h"
#include "platform/MessageRecorder.h"
#include "platform/Statement.h"

#include "support/TempDir.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QMap>

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <utility>

namespace {
// The application's side of the log, as the shell provides it: a switch, the
// log database, the current task, the open year file, the operator, and two
// modules besides the shared operations.
class LogHost : public CQkLogHost
{
public:
    bool IsLogOn() const override { return m_bLogOn; }
    void SetLogOn(bool bOn) override { m_bLogOn = bOn; }
    QString LogUnusableText() const override { return m_strUnusable; }
    void SetLogUnusableText(const QString& strText) override { m_strUnusable = strText; }
    Database* GetLogDatabase() override { return &m_dbLog; }
    CQkLogTask* GetLogTask() override { return &m_logTask; }
    QString GetLogDataFolder() const override { return m_strFolder; }
    int GetLogDataYear() const override { return m_nYear; }
    QString GetLogDataExt() const override { return QStringLiteral("gzd"); }
    QString GetLogOperatorName() const override { return m_strName; }
    QString GetLogOperatorNo() const override { return m_strNo; }
    // Returns false for a module that is not known and true with nothing added for one without
    // operations, as module 3 here; the test of empty notes covers both.
    bool GetModuleLogOperations(int nModule, QList<int>* pCodes, QStringList* pNames) override
    {
        if (m_onNaming)
            std::exchange(m_onNaming, nullptr)();
        if (!m_modules.contains(nModule))
            return false;
        for (const auto& [code, name] : m_modules[nModule]) {
            pCodes->append(code);
            pNames->append(name);
        }
        return true;
    }
    void GetLogModules(QList<int>*, QStringList*) override {}

    std::function<void()> m_onNaming; // run at the next naming of an operation
    bool m_bLogOn = true;
    QString m_strUnusable;
    Database m_dbLog;
    CQkLogTask m_logTask;
    QString m_strFolder;
    int m_nYear = 2024;
    QString m_strName = QStringLiteral("管理员");
    QString m_strNo = QStringLiteral("101");
    // The key is the module number, and an entry stores module * 100 + code, so code 3 of module 6
    // is kept as 603. Module 0 holds the shared operations, whose stored number is the code
    // itself.
    QMap<int, QList<std::pair<int, QString>>> m_modules{
        {0,
         {{0, QStringLiteral("操作员注册")},
          {1, QStringLiteral("结束工作")},
          {13, QStringLiteral("打开文档")}}},
        {6, {{3, QStringLiteral("工资表格式")}, {0, QStringLiteral("工资项目")}}},
        {3, {}},
    };
};

// One entry of QkLog as the tests compare it; the time is left out because it differs from run to
// run.
struct Row
{
    int nTask;
    QString sOp;
    int nTaskID;
    QString sNote;
};

// Gives each test an empty folder, a host that logs into it for 2024, and a recorder of messages.
// The host is registered through a static function, so TearDown has to take it away before the
// fixture's member is destroyed.
class LogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host.m_strFolder = dir.path();
        CQkLogTask::SetLogHost(&host);
    }
    void TearDown() override { CQkLogTask::SetLogHost(nullptr); }

    // The rows of QkLog in the order written.
    QList<Row> entries(const QString& path)
    {
        Database own;
        Database* pDb = &host.m_dbLog;
        // Reads over the host's own connection when it has this file open, and otherwise opens the
        // file for the reading alone, so it works both during a run and after EndTask has closed
        // the log.
        if (!pDb->isOpen() || pDb->path() != path) {
            EXPECT_TRUE(OpenDatabase(&own, path));
            pDb = &own;
        }
        Statement stmt =
            pDb->prepare("Select nTask,RTrim(sOp),nTaskID,RTrim(sNote) From QkLog Order By rowid");
        QList<Row> rows;
        while (stmt.step())
            rows.append(
                {int(stmt.longValue(0)), stmt.textValue(1), int(stmt.longValue(2)), stmt.textValue(3)});
        return rows;
    }
    // A connection of its own sees just what has been committed, as another program would.
    int count(const QString& path, const QString& sql)
    {
        Database db;
        EXPECT_TRUE(OpenDatabase(&db, path));
        return QueryScalarInt(&db, sql);
    }
    QString logPath(int year) const { return dir.file(QStringLiteral("%1_gzd.slg").arg(year)); }
    void login(const QString& name, const QString& no)
    {
        // The label of the operator leaving must be built before the names below are overwritten.
        // It stays empty while no log is open, which tells BeginTask that there is no earlier work
        // to end.
        const QString prev =
            host.m_dbLog.isOpen() ? CQkLogTask::GetOperatorLabel(host.m_strName, host.m_strNo) : QString();
        host.m_strName = name;
        host.m_strNo = no;
        CQkLogTask::BeginTask(prev);
    }

    // The folder is declared first and so destroyed last, after the host has closed its log file
    // inside it.
    TempDir dir;
    LogHost host;
    MessageRecorder messages;
};

// A second program instance on another connection to the same file.
CQkLogTask otherRun(int nThreadID, const QString& sT1)
{
    // The process number and the start time together identify a run, so a test varies one of them
    // to play another run. The quote in the user name checks that values reach the SQL bound.
    CQkLogTask task;
    task.nThreadID = nThreadID;
    task.sT1 = sT1;
    task.sT2 = sT1;
    task.sComputer = QStringLiteral("PC-2");
    task.sUser = QStringLiteral("o'neil");
    return task;
}
} // namespace

TEST_F(LogTest, FirstLoginCreatesTheYearsLogAndBeginsTaskOne)
{
    CQkLogTask::BeginTask(QString());

    EXPECT_EQ(CQkLogTask::GetLogFilePath(), logPath(2024));
    ASSERT_TRUE(host.m_dbLog.isOpen());
    EXPECT_TRUE(host.m_dbLog.isEncrypted());
    // Once the fault: the log the run had made was held without its use, so
    // another program's compaction replaced it under the run.
    EXPECT_FALSE(ExclusiveFileUse(logPath(2024)).isHeld());
    QStringList tables = host.m_dbLog.tableNames();
    tables.sort();
    EXPECT_EQ(tables, QStringList({"QkLog", "QkLogOp", "QkTask"}));

    CQkLogTaskArray tasks;
    ASSERT_EQ(CQkLogTask::ReadTasks(QString(), {}, &tasks, &host.m_dbLog), 1);
    EXPECT_EQ(tasks[0].nTask, 1);
    EXPECT_EQ(tasks[0].nThreadID, int(QCoreApplication::applicationPid()));
    // The stamp is yyyyMMddHHmmss, 14 digits. The end time starts out equal to the start, so a
    // task has a valid span before its first update.
    EXPECT_EQ(tasks[0].sT1.size(), 14);
    EXPECT_EQ(tasks[0].sT2, tasks[0].sT1);
    EXPECT_EQ(host.m_logTask.nTask, 1);

    const QList<Row> rows = entries(logPath(2024));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].nTask, 1);
    EXPECT_EQ(rows[0].sOp, "管理员(101)");
    EXPECT_EQ(rows[0].nTaskID, 0);
    EXPECT_EQ(rows[0].sNote, "操作员：管理员(101) 开始工作");
    QStringList labels;
    EXPECT_EQ(CQkLogTask::ReadOperatorLabels(&labels, &host.m_dbLog), 1);
    EXPECT_EQ(labels, QStringList{"管理员(101)"});
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(LogTest, LoginsInOneYearKeepTheTaskAndRecordChangesOfOperator)
{
    login("管理员", "101");
    login("管理员", "101"); // the same operator again: nothing at all
    EXPECT_EQ(entries(logPath(2024)).size(), 1);

    login("张三", "102");
    login("管理员", "101");
    login("张三", "102");

    const QList<Row> rows = entries(logPath(2024));
    // The first login writes one entry and each of the three changes of operator writes two, the
    // end of one and the beginning of the next: 1 + 3 * 2 = 7.
    ASSERT_EQ(rows.size(), 7);
    for (const Row& row : rows)
        EXPECT_EQ(row.nTask, 1);
    EXPECT_EQ(rows[1].sOp, "管理员(101)");
    EXPECT_EQ(rows[1].nTaskID, 1);
    EXPECT_EQ(rows[1].sNote, "操作员：管理员(101) 结束工作");
    EXPECT_EQ(rows[2].sOp, "张三(102)");
    EXPECT_EQ(rows[2].nTaskID, 0);
    EXPECT_EQ(rows[2].sNote, "操作员：张三(102) 开始工作");
    EXPECT_EQ(count(logPath(2024), "Select Count(*) From QkTask"), 1);
    QStringList labels;
    EXPECT_EQ(CQkLogTask::ReadOperatorLabels(&labels, &host.m_dbLog), 2);
    EXPECT_EQ(labels, QStringList({"管理员(101)", "张三(102)"}));
}

TEST_F(LogTest, ARunVisitingTwoYearsIsRecordedOnceInEach)
{
    login("管理员", "101");
    // Kept before the year changes, because the task registered in the 2023 file must carry the
    // same process number and start time as the one in 2024.
    const CQkLogTask run = host.m_logTask;
    host.m_nYear = 2023;
    login("管理员", "101");
    EXPECT_EQ(host.m_dbLog.path(), logPath(2023));
    // Going back to 2024 has to find the run's task again by those two values. Otherwise this file
    // would get a second task, and the count of 1 below would fail.
    host.m_nYear = 2024;
    login("管理员", "101");
    CQkLogTask::EndTask(QString());
    EXPECT_FALSE(host.m_dbLog.isOpen());

    for (int year : {2023, 2024}) {
        SCOPED_TRACE(year);
        Database db;
        ASSERT_TRUE(OpenDatabase(&db, logPath(year)));
        CQkLogTask task;
        ASSERT_TRUE(CQkLogTask::ReadTask(1, &task, &db));
        EXPECT_EQ(task.nThreadID, run.nThreadID);
        EXPECT_EQ(task.sT1, run.sT1);
        EXPECT_GE(task.sT2, task.sT1);
        EXPECT_EQ(QueryScalarInt(&db, "Select Count(*) From QkTask"), 1);
    }
    // 2024: begin, end (leaving for 2023), begin, end (exit); 2023: begin, end.
    QList<int> codes;
    for (const Row& row : entries(logPath(2024)))
        codes.append(row.nTaskID);
    EXPECT_EQ(codes, QList<int>({0, 1, 0, 1}));
    EXPECT_EQ(entries(logPath(2023)).size(), 2);
}

TEST_F(LogTest, TaskNumbersFollowTheLargestAndARunFindsItsOwn)
{
    Database db;
    ASSERT_TRUE(CreateDatabase(&db, logPath(2024)));
    CQkLogTask::CreateLogTables(&db);

    CQkLogTask first = otherRun(7, "20240101080000");
    EXPECT_FALSE(CQkLogTask::RegisterTask(&first, &db));
    EXPECT_EQ(first.nTask, 1);
    // A number far above the others leaves a gap: the next task must get 9 + 1 = 10, where
    // counting the rows would give 3.
    db.execute("Insert Into QkTask(nTask,nThreadID,sT1) Values(9,8,'20240101090000')");
    CQkLogTask second = otherRun(7, "20240102080000");
    EXPECT_FALSE(CQkLogTask::RegisterTask(&second, &db));
    EXPECT_EQ(second.nTask, 10);

    // The same process number and start time as the first run: RegisterTask returns true, hands
    // back number 1 and adds no row, so the count stays at 3. The second run shared the process
    // number 7 but not the start time, and was new.
    CQkLogTask again = otherRun(7, "20240101080000");
    EXPECT_TRUE(CQkLogTask::RegisterTask(&again, &db));
    EXPECT_EQ(again.nTask, 1);
    EXPECT_EQ(QueryScalarInt(&db, "Select Count(*) From QkTask"), 3);
    CQkLogTask read;
    ASSERT_TRUE(CQkLogTask::ReadTask(10, &read, &db));
    EXPECT_EQ(read.sUser, "o'neil");
    EXPECT_FALSE(CQkLogTask::ReadTask(2, &read, &db));
}

TEST_F(LogTest, InstancesSharingTheFileNeverTakeTheSameNumber)
{
    {
        Database db;
        ASSERT_TRUE(CreateDatabase(&db, logPath(2024)));
        CQkLogTask::CreateLogTables(&db);
    }
    // Each thread registers 25 runs over its own connection, told apart by the last two digits of
    // the start time. If reading the largest number and storing the next were not one step, both
    // could read the same number.
    constexpr int kRuns = 25;
    Database first, second;
    ASSERT_TRUE(OpenDatabase(&first, logPath(2024)));
    ASSERT_TRUE(OpenDatabase(&second, logPath(2024)));
    auto instance = [&](int nThreadID, Database* pDb) {
        for (int i = 0; i < kRuns; ++i) {
            CQkLogTask task =
                otherRun(nThreadID, QStringLiteral("202401010800%1").arg(i, 2, 10, QLatin1Char('0')));
            // The exception is turned into a test failure here because one that leaves a thread's
            // function ends the whole program.
            try {
                CQkLogTask::RegisterTask(&task, pDb);
            } catch (const DatabaseError& e) {
                ADD_FAILURE() << e.message().toStdString();
            }
        }
    };
    std::thread a(instance, 1, &first);
    std::thread b(instance, 2, &second);
    a.join();
    b.join();
    // 50 rows, 50 different numbers and a largest of 50 together prove that the numbers are 1 to
    // 50 with neither a repeat nor a gap.
    EXPECT_EQ(count(logPath(2024), "Select Count(*) From QkTask"), 2 * kRuns);
    EXPECT_EQ(count(logPath(2024), "Select Count(distinct nTask) From QkTask"), 2 * kRuns);
    EXPECT_EQ(count(logPath(2024), "Select Max(nTask) From QkTask"), 2 * kRuns);
}

TEST_F(LogTest, NotesAreCutWholeCharactersAndEmptyNotesTakeTheOperationName)
{
    login("管理员", "101");
    // A note may take 230 bytes in GBK, where a Chinese character takes two. After 229 letters the
    // next character would end at byte 231, so it is dropped whole and 229 letters remain. 116
    // characters are 232 bytes and are cut to 115, which is exactly 230.
    const QString a229(229, QLatin1Char('a'));
    struct Case
    {
        const char* name;
        int nModule;
        int nOp;
        QString note;
        QString stored;
    } cases[] = {
        {"230 bytes whole", 0, 13, QString(230, QLatin1Char('x')), QString(230, QLatin1Char('x'))},
        {"231 bytes cut", 0, 13, QString(231, QLatin1Char('x')), QString(230, QLatin1Char('x')) + "..."},
        {"no half character", 0, 13, a229 + "工资", a229 + "..."},
        {"Chinese 116 characters", 0, 13, QString(116, QChar(0x5DE5)), QString(115, QChar(0x5DE5)) + "..."},
        {"quote intact", 0, 13, "O'Brien's 'x'", "O'Brien's 'x'"},
        {"shared name", 0, 1, "", "结束工作"},
        {"module name", 6, 3, "", "工资表格式"},
        {"module without that code", 6, 7, "", ""},
        {"module without a list", 3, 0, "", ""},
        {"no such module", 9, 1, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The constructor itself writes the entry; the temporary object is of no further use.
        CQkLogTask(c.nModule, c.nOp, c.note);
        const Row row = entries(logPath(2024)).last();
        EXPECT_EQ(row.nTaskID, c.nModule * 100 + c.nOp);
        EXPECT_EQ(row.sNote, c.stored);
        // The longest stored note is the 230 bytes plus the three dots.
        EXPECT_LE(GbkLength(row.sNote), 233);
    }
    // The short form takes the stored number directly, so 13 is operation 13 of module 0.
    CQkLogTask(13, "打开文档：工资表");
    EXPECT_EQ(entries(logPath(2024)).last().nTaskID, 13);
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(LogTest, ViewerQueriesReadBindAndDelete)
{
    login("管理员", "101");
    Database& db = host.m_dbLog;
    CQkLogTask other = otherRun(42, "20240301100000");
    CQkLogTask::RegisterTask(&other, &db);
    ASSERT_EQ(other.nTask, 2);
    // The entries are inserted out of order: the last one has the earliest time, and the first two
    // share a second, so the order read back must come from the query and not from the insertion.
    CQkLogTask::InsertEntry(2, "O'Hara(103)", "20240301100005", 0, "", &db);
    CQkLogTask::InsertEntry(2, "O'Hara(103)", "20240301100005", 1, "", &db);
    CQkLogTask::InsertEntry(2, "O'Hara(103)", "20240301100001", 603, "改格式", &db);
    CQkLogTask::AddOperatorLabel("O'Hara(103)", &db);

    // The list starts with three blank items, and the task list below with five, to show that
    // reading replaces what was there instead of adding to it.
    CQkLogEntryArray list(3);
    ASSERT_EQ(CQkLogTask::ReadEntries(2, &list, &db), 3);
    EXPECT_EQ(list[0].nTaskID, 603);
    EXPECT_EQ(list[0].sOpName, "工资表格式");
    EXPECT_EQ(list[1].nTaskID, 1); // the end of work comes first within one second
    EXPECT_EQ(list[1].sNote, "结束工作");
    EXPECT_EQ(list[2].nTaskID, 0);
    EXPECT_EQ(list[2].sOpName, "操作员注册");
    EXPECT_EQ(list[2].sOp, "O'Hara(103)");
    EXPECT_EQ(list[2].nTask, 2);

    CQkLogTaskArray tasks(5);
    EXPECT_EQ(CQkLogTask::ReadTasks("sComputer=? And sUser=?", {"PC-2", "o'neil"}, &tasks, &db), 1);
    EXPECT_EQ(tasks.value(0).nTask, 2);
    // The whole text is compared as one user name, quotes included, so the condition inside it has
    // no effect and no task is found.
    EXPECT_EQ(CQkLogTask::ReadTasks("sUser=?", {"x' Or '1'='1"}, &tasks, &db), 0);
    EXPECT_EQ(CQkLogTask::ReadTasks(QString(), {}, &tasks, &db), 2);

    QStringList computers{"stale"};
    EXPECT_EQ(CQkLogTask::ReadComputers(&computers, &db), 2);
    EXPECT_TRUE(computers.contains("PC-2"));

    QString list2;
    // Without a condition no search is made: the result is -1 and the text "all", which a caller
    // must handle before reading the result as a count.
    EXPECT_EQ(CQkLogTask::FindTaskNumbers(QString(), {}, &list2, &db), -1);
    EXPECT_EQ(list2, "all");
    // Each number has a blank on both sides, so a search for " 2 " cannot hit 12. A number comes
    // once for each matching entry, not once for each task, which is why three entries of task 2
    // give it three times.
    EXPECT_EQ(CQkLogTask::FindTaskNumbers("nTaskID=?", {0}, &list2, &db), 2);
    EXPECT_EQ(list2, " 1  2 ");
    EXPECT_EQ(CQkLogTask::FindTaskNumbers("sOp Like ?", {"O'H*"}, &list2, &db), 3);
    EXPECT_EQ(list2, " 2  2  2 ");

    // The task goes together with its entries, but the operator labels stay, so both are still
    // offered afterwards.
    CQkLogTask::DeleteTask(2, &db);
    EXPECT_EQ(CQkLogTask::ReadTasks(QString(), {}, &tasks, &db), 1);
    EXPECT_EQ(CQkLogTask::ReadEntries(2, &list, &db), 0);
    EXPECT_EQ(CQkLogTask::ReadEntries(1, &list, &db), 1);
    QStringList labels;
    EXPECT_EQ(CQkLogTask::ReadOperatorLabels(&labels, &db), 2);
}

// Regression: a task cleared by another program while its run went on kept
// the run's later entries under a number no task held, unseen, until the
// next run to log in took that number and showed them as its own.
TEST_F(LogTest, ARunWhoseTaskWasClearedElsewhereLogsUnderATaskAgain)
{
    struct Case
    {
        // Each case differs in what the run does after its task is gone: it writes an entry,
        // changes the operator, or does nothing before its end. The expected notes hold no first
        // beginning of work, since that was deleted with the task.
        const char* name;
        std::function<void()> work;
        QStringList notes; // after the clearing
    } cases[] = {
        {"an entry",
         [] { CQkLogTask(13, "打开文档：工资表"); },
         {"打开文档：工资表", "操作员：管理员(101) 结束工作"}},
        {"another operator",
         [&] { login("张三", "102"); },
         {"操作员：管理员(101) 结束工作", "操作员：张三(102) 开始工作", "操作员：张三(102) 结束工作"}},
        {"the end alone", [] {}, {"操作员：管理员(101) 结束工作"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case, so every one starts with a new log and its run is again task 1.
        TempDir own;
        host.m_strFolder = own.path();
        host.m_strName = "管理员";
        host.m_strNo = "101";
        const QString path = own.file("2024_gzd.slg");
        CQkLogTask::BeginTask(QString());
        Database other;
        ASSERT_TRUE(OpenDatabase(&other, path));
        // This run takes number 2 before task 1 is cleared, so the next number handed out is 3,
        // and the cleared number 1 is not given out again at once.
        CQkLogTask before = otherRun(41, "20240301090000");
        CQkLogTask::RegisterTask(&before, &other);
        CQkLogTask::DeleteTask(1, &other);
        c.work();
        // Registered after the work and before the end. In the last case it therefore takes a
        // number while our run has no task, and the run must still not write its end under that
        // number.
        CQkLogTask next = otherRun(42, "20240301100000");
        CQkLogTask::RegisterTask(&next, &other);
        CQkLogTask::EndTask(QString());

        // The first count finds entries whose number has no task, the second entries shown under
        // the other run's task; both would break the link between an entry and its run.
        EXPECT_EQ(count(path, "Select Count(*) From QkLog Where nTask Not In (Select nTask From QkTask)"), 0);
        EXPECT_EQ(count(path, "Select Count(*) From QkLog Where nTask=" + QString::number(next.nTask)), 0);
        const QList<Row> rows = entries(path);
        ASSERT_FALSE(rows.isEmpty());
        CQkLogTask ours;
        ASSERT_TRUE(CQkLogTask::ReadTask(rows.first().nTask, &ours, &other));
        EXPECT_EQ(ours.nThreadID, int(QCoreApplication::applicationPid()));
        QStringList notes;
        for (const Row& row : rows)
            notes.append(row.sNote);
        EXPECT_EQ(notes, c.notes);
    }
    EXPECT_TRUE(messages.texts().isEmpty());
}

// Regression: the viewer named each entry's operation while its query held
// the file, and another program's login met a busy log for as long.
TEST_F(LogTest, TheViewerLetsTheFileGoBeforeNamingOperations)
{
    login("管理员", "101");
    CQkLogTask(13, "打开文档：工资表");
    CQkLogTask(13, "打开文档：工资汇总表");
    Database other;
    ASSERT_TRUE(OpenDatabase(&other, logPath(2024)));
    bool bWritten = false;
    // Runs when ReadEntries asks for the first name and writes over the other connection. If the
    // query still held the file then, the insert would throw and bWritten would stay false.
    host.m_onNaming = [&] {
        try {
            CQkLogTask::InsertEntry(1, "张三(102)", CQkLogTask::GetTimeStamp(), 13, "另一程序", &other);
            bWritten = true;
        } catch (const DatabaseError&) {
        }
    };
    CQkLogEntryArray list;
    // The beginning of work and the two documents make three. The entry written by the hook is not
    // among them, because the rows had been read before any name was asked for.
    ASSERT_EQ(CQkLogTask::ReadEntries(1, &list, &host.m_dbLog), 3);
    EXPECT_TRUE(bWritten);
    EXPECT_EQ(list[1].sOpName, "打开文档");
}

// Regression: a login that met the log busy logged nothing till the next
// login, while its box said to try later.
TEST_F(LogTest, ALoginMeetingABusyLogBeginsItsTaskAtTheNextEntry)
{
    // Another program holding the file as it opens, or as the task is written.
    for (const char* hold : {"Begin Exclusive", "Begin Immediate"}) {
        SCOPED_TRACE(hold);
        TempDir own;
        host.m_strFolder = own.path();
        const QString path = own.file("2024_gzd.slg");
        messages.clear();
        Database other;
        ASSERT_TRUE(CreateDatabase(&other, path));
        CQkLogTask::CreateLogTables(&other);
        // In SQLite an exclusive transaction on a file with a rollback journal keeps others even
        // from reading, so the login fails on opening. An immediate one still lets them read, so
        // the file opens and the first write fails.
        other.execute(hold);
        login("张三", "102");
        ASSERT_EQ(messages.texts().size(), 1);
        EXPECT_EQ(messages.last(), "写入日志文件 “" + path + "” 失败！\n数据文件正忙，请稍后再试。");
        // A busy file is a passing state, so it must not be noted as unusable; that text would
        // make the commands needing the log refuse for the whole run.
        EXPECT_TRUE(host.m_strUnusable.isEmpty());
        other.execute("Commit");

        // The entry first makes up for the login that was put off, so the file holds the beginning
        // of work before it, and no second message appears.
        CQkLogTask(13, "打开文档：工资表");
        EXPECT_TRUE(CQkLogTask::CheckLogInUse(&host));
        EXPECT_EQ(messages.texts().size(), 1);
        const QList<Row> rows = entries(path);
        ASSERT_EQ(rows.size(), 2);
        EXPECT_EQ(rows[0].nTask, 1);
        EXPECT_EQ(rows[0].sNote, "操作员：张三(102) 开始工作");
        EXPECT_EQ(rows[1].sNote, "打开文档：工资表");
        CQkLogTask::EndTask(QString());
    }
}

// Regression: a second login that met the log busy began a second task for
// the run, without the end of the first operator's work, and a run that
// logged nothing more left no trace at its end.
TEST_F(LogTest, ALoginPutOffIsRecordedInTheRunsTaskBeforeItsEnd)
{
    login("管理员", "101");
    Database other;
    ASSERT_TRUE(OpenDatabase(&other, logPath(2024)));
    other.execute("Begin Immediate");
    login("张三", "102");
    EXPECT_EQ(messages.texts().size(), 1);
    // Asking whether the log can be used tries the delayed login again. While the file is held
    // that fails with the same message, which makes two in all.
    EXPECT_FALSE(CQkLogTask::CheckLogInUse(&host));
    ASSERT_EQ(messages.texts().size(), 2) << "busy again, and nothing more";
    EXPECT_EQ(messages.last(), messages.texts().first());
    other.execute("Commit");

    // With the file free again, EndTask alone has to write three things in order: the end of the
    // first operator, the beginning of the second and the end of the second. All of them go under
    // task 1.
    CQkLogTask::EndTask(QString());
    const QList<Row> rows = entries(logPath(2024));
    ASSERT_EQ(rows.size(), 4);
    const QStringList expected{"操作员：管理员(101) 开始工作", "操作员：管理员(101) 结束工作",
                               "操作员：张三(102) 开始工作", "操作员：张三(102) 结束工作"};
    for (int i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].nTask, 1);
        EXPECT_EQ(rows[i].sNote, expected[i]);
    }
    EXPECT_EQ(count(logPath(2024), "Select Count(*) From QkTask Where sT2>=sT1"), 1);
    EXPECT_EQ(messages.texts().size(), 2);

    // Still busy at the end: told once more, not twice.
    login("张三", "102");
    other.execute("Begin Immediate");
    login("管理员", "101");
    CQkLogTask::EndTask(QString());
    other.execute("Commit");
    // Two messages from before, one for the login while the file is held and one at the end. The
    // log is closed in spite of the failure.
    EXPECT_EQ(messages.texts().size(), 4);
    EXPECT_FALSE(host.m_dbLog.isOpen());
}

// Regression: a login put off in one year went into the log of the year
// logged into next, with the earlier login's time.
TEST_F(LogTest, ALoginPutOffGoesToTheLogOfItsYear)
{
    Database other;
    ASSERT_TRUE(CreateDatabase(&other, logPath(2024)));
    CQkLogTask::CreateLogTables(&other);
    other.execute("Begin Exclusive");
    // The exclusive hold makes this login fail at opening, so the run owes the 2024 file a
    // beginning of work when the year changes.
    login("张三", "102");
    other.execute("Commit");
    host.m_nYear = 2025;
    // Called directly because login would pass an empty label while no log is open. The label
    // names the operator whose work in 2024 has to be closed.
    CQkLogTask::BeginTask("张三(102)");
    CQkLogTask::EndTask(QString());

    // Each year's file must hold one beginning and one end. The delayed pair goes to 2024 once
    // that file is free, before or beside the work in 2025.
    for (const int year : {2024, 2025}) {
        SCOPED_TRACE(year);
        const QList<Row> rows = entries(logPath(year));
        ASSERT_EQ(rows.size(), 2);
        EXPECT_EQ(rows[0].sNote, "操作员：张三(102) 开始工作");
        EXPECT_EQ(rows[1].sNote, "操作员：张三(102) 结束工作");
    }
}

// Regression: a login into another year waited for the log of the year
// left, and every entry of the new year was refused meanwhile.
TEST_F(LogTest, ALoginIntoAnotherYearDoesNotWaitForTheLogLeft)
{
    login("管理员", "101");
    Database other;
    ASSERT_TRUE(OpenDatabase(&other, logPath(2024)));
    other.execute("Begin Immediate");
    login("张三", "102");
    // At this point the run still owes the 2024 file the end of the first operator's work and the
    // beginning of the second's, and that file stays held.
    host.m_nYear = 2025;
    // A second more than the login's own, should the second turn meanwhile.
    const QString sLogin = QDateTime::currentDateTime().addSecs(1).toString("yyyyMMddHHmmss");
    CQkLogTask::BeginTask("张三(102)");
    EXPECT_TRUE(CQkLogTask::CheckLogInUse(&host));
    EXPECT_EQ(count(logPath(2025), "Select Count(*) From QkLog Where nTaskID=0 And sT<='" + sLogin + "'"), 1)
        << "the login's time, not after the wait for the year left";
    CQkLogTask(13, "打开文档：工资表");
    ASSERT_EQ(messages.texts().size(), 3);
    // The last message says that the records owed to 2024 could not be written. They are given up,
    // so that file keeps its single entry even though it is free before EndTask.
    EXPECT_EQ(messages.last(), "日志文件 “" + logPath(2024) + "” 仍然正忙，本次注册在其中的记录未能写入！");
    other.execute("Commit");

    CQkLogTask::EndTask(QString());
    const QList<Row> rows = entries(logPath(2025));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].sNote, "操作员：张三(102) 开始工作");
    EXPECT_EQ(rows[1].sNote, "打开文档：工资表");
    EXPECT_EQ(rows[2].sNote, "操作员：张三(102) 结束工作");
    EXPECT_EQ(entries(logPath(2024)).size(), 1) << "101's beginning, written before the hold";
    EXPECT_EQ(count(logPath(2025), "Select Count(*) From QkTask"), 1);
}

TEST_F(LogTest, ALogThatWillNotOpenIsKeptAndReported)
{
    struct Case
    {
        const char* name;
        QByteArray content; // empty: a database under another password
    } cases[] = {{"not a database", QByteArray(4096, '\x5a')}, {"foreign password", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the file of the case before, so that the foreign database is created on an empty
        // place.
        QFile::remove(logPath(2024));
        if (c.content.isEmpty()) {
            Database foreign;
            foreign.create(logPath(2024), "someone else's key");
            foreign.execute("Create Table QkTask(nTask Long)");
        } else {
            QFile file(logPath(2024));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.content);
        }
        QFile file(logPath(2024));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The bytes are kept for the comparison at the end: a log that will not open may belong to
        // someone else or still be rescued, so it must be neither replaced nor changed.
        const QByteArray before = file.readAll();
        file.close();
        host.m_bLogOn = true;
        messages.clear();

        // Three calls that each need the log must give one message between them; after the first
        // failure the run goes on without logging.
        CQkLogTask::BeginTask(QString());
        CQkLogTask(13, "打开文档：工资表");
        CQkLogTask::EndTask(QString());

        EXPECT_EQ(messages.texts(),
                  QStringList{"日志文件 “" + logPath(2024) + "” 无法打开，本次注册期间不记录操作日志！"});
        EXPECT_TRUE(host.m_bLogOn) << "the switch keeps its stored state";
        EXPECT_EQ(host.m_strUnusable, messages.last()) << "kept for the commands that need the log";
        EXPECT_FALSE(host.m_dbLog.isOpen());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), before);
        file.close();
    }
}

TEST_F(LogTest, ALogThatCannotBeCreatedIsReportedAndLoggingStops)
{
    // The folder does not exist, so neither opening nor creating the file can succeed.
    host.m_strFolder = dir.file("missing");
    CQkLogTask::BeginTask(QString());
    EXPECT_EQ(messages.texts(), QStringList{"无法创建日志文件 “" + dir.file("missing/2024_gzd.slg") +
                                            "”，本次注册期间不记录操作日志！"});
    EXPECT_TRUE(host.m_bLogOn) << "the switch keeps its stored state";
    EXPECT_EQ(host.m_strUnusable, messages.last()) << "kept for the commands that need the log";
    EXPECT_FALSE(host.m_dbLog.isOpen());
}

TEST_F(LogTest, AnEmptyLogFileGetsItsTables)
{
    // SQLite takes a file of no length for an empty database, so the log opens without tables, and
    // BeginTask has to create them instead of treating the file as damaged.
    QFile file(logPath(2024));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    CQkLogTask::BeginTask(QString());
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(entries(logPath(2024)).size(), 1);
}

TEST_F(LogTest, AFailedWriteIsReportedNotThrown)
{
    login("管理员", "101");
    {
        Database other;
        ASSERT_TRUE(OpenDatabase(&other, logPath(2024)));
        // Takes the table away behind the open connection, so the next entry fails on writing
        // although the file itself can be used.
        other.execute("Drop Table QkLog");
    }
    EXPECT_NO_THROW(CQkLogTask(13, "打开文档：工资表"));
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.last().startsWith("写入日志文件 “" + logPath(2024) + "” 失败！\n"));
    EXPECT_TRUE(host.m_bLogOn);

    // The end of work fails on the same missing table, which gives the second message, and the log
    // must still be closed.
    EXPECT_NO_THROW(CQkLogTask::EndTask(QString()));
    EXPECT_EQ(messages.texts().size(), 2);
    EXPECT_FALSE(host.m_dbLog.isOpen());
}

// Regression: a log cut short said only that it could not be opened, at
// every login, with nothing on why or what to do.
TEST_F(LogTest, ALogCutShortSaysItIsDamagedAndHowANewOneBegins)
{
    login("管理员", "101");
    CQkLogTask::EndTask(QString());
    QFile file(logPath(2024));
    // Half the file is gone, so it fails on opening, and the message adds that renaming the file
    // lets the next login start a new one.
    ASSERT_TRUE(file.resize(file.size() / 2));
    messages.clear();
    login("管理员", "101");
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_EQ(messages.last(), "日志文件 “" + logPath(2024) +
                                   "” 无法打开，本次注册期间不记录操作日志！\n"
                                   "日志文件已损坏！可将它改名保存，下次注册时将建立新的日志文件。");
}

// Once the fault: a damaged log sent the clerk to restore a backup or check
// the year file, neither of which holds the log.
TEST_F(LogTest, ADamagedLogSaysHowANewOneBegins)
{
    login("管理员", "101");
    CQkLogTask::EndTask(QString());
    QFile file(logPath(2024));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The overwritten bytes, 1500 to 2999, leave the start of the file whole. The log therefore
    // opens and the damage shows at the first write, which is why this message speaks of writing
    // and not of opening.
    ASSERT_TRUE(file.seek(1500));
    file.write(QByteArray(1500, 'x'));
    file.close();
    messages.clear();
    login("管理员", "101");
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_EQ(messages.last(), "写入日志文件 “" + logPath(2024) +
                                   "” 失败，本次注册期间不记录操作日志！\n"
                                   "日志文件已损坏！可将它改名保存，下次注册时将建立新的日志文件。");
    EXPECT_TRUE(host.m_bLogOn) << "the switch keeps its stored state";
    EXPECT_EQ(host.m_strUnusable, messages.last()) << "kept for the commands that need the log";
}

TEST_F(LogTest, TheSwitchLivesInTheParametersFile)
{
    Database param;
    ASSERT_TRUE(CreateDatabase(&param, dir.file("vodi.pst")));
    param.execute("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,\t\t\tCSNA CHAR(200),CSVAL CHAR(200))");
    CSysCsTabRow row(&param);
    // With no row stored the log is on, and so it is for the values "1", "" and " 0x"; the "0"
    // stored further down turns it off.
    EXPECT_TRUE(CQkLogTask::ReadLogSwitch(&param));
    for (const char* value : {"1", "", " 0x"}) {
        row.Set(0, 0, "日志开关", value);
        row.Replace(row);
        EXPECT_TRUE(CQkLogTask::ReadLogSwitch(&param)) << value;
    }

    login("管理员", "101");
    // Switching off stores "0", sets the end time of the running task and closes the log file.
    CQkLogTask::ChangeLogSwitch(false, &param);
    EXPECT_FALSE(host.m_bLogOn);
    EXPECT_FALSE(CQkLogTask::ReadLogSwitch(&param));
    CSysCsTabRow stored;
    ASSERT_EQ(row.Read(0, 0, &stored), 1);
    EXPECT_EQ(stored.m_strCsNa, "日志开关");
    EXPECT_EQ(stored.m_strCsVal, "0");
    EXPECT_FALSE(host.m_dbLog.isOpen());
    // The end time is kept; no end-of-work entry once the switch is off.
    EXPECT_EQ(entries(logPath(2024)).size(), 1);
    EXPECT_EQ(count(logPath(2024), "Select Count(*) From QkTask Where sT2>=sT1"), 1);

    // With the switch off neither an entry nor a login may open the file again, so the count stays
    // at the one entry from before.
    CQkLogTask(13, "打开文档：工资表");
    CQkLogTask::BeginTask("管理员(101)");
    EXPECT_FALSE(host.m_dbLog.isOpen());
    EXPECT_EQ(entries(logPath(2024)).size(), 1);

    // Switching on stores an empty value instead of "1" and begins the run's work at once, without
    // waiting for a login. The second entry, number 0, is that beginning.
    CQkLogTask::ChangeLogSwitch(true, &param);
    EXPECT_TRUE(host.m_bLogOn);
    EXPECT_TRUE(CQkLogTask::ReadLogSwitch(&param));
    EXPECT_EQ(row.GetValue(0, 0), "");
    EXPECT_TRUE(host.m_dbLog.isOpen());
    const QList<Row> rows = entries(logPath(2024));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].nTaskID, 0);
    EXPECT_TRUE(messages.texts().isEmpty());
}

// Regression: a switch the parameters file refused (a full disk, another
// program's write) was changed for the run all the same: turned off, the run
// logged nothing more while the file kept it on; turned on, the dialog showed
// it on while no log was opened and every entry was dropped without a word.
TEST_F(LogTest, ASwitchTheParametersFileRefusesStaysAsItWas)
{
    Database param;
    ASSERT_TRUE(CreateDatabase(&param, dir.file("vodi.pst")));
    param.execute("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,\t\t\tCSNA CHAR(200),CSVAL CHAR(200))");
    login("管理员", "101");
    // The log starts switched on, so the first pass tries to turn it off and the second to turn it
    // on. Each pass ends with a change that succeeds, which sets the state the next one needs.
    for (bool bOn : {false, true}) {
        SCOPED_TRACE(bOn ? "on" : "off");
        // Makes the first writing statement fail, which is the one that stores the switch. The
        // hook has to be cleared before the real change at the end of the pass, which must be able
        // to write.
        FaultHook::FailStatement(1, FaultHook::Runs::Writing);
        EXPECT_THROW(CQkLogTask::ChangeLogSwitch(bOn, &param), DatabaseError);
        FaultHook::Clear();
        // The switch in memory, the stored value and the open log must all still agree on the old
        // state, so the file has to be written before anything in the run changes.
        EXPECT_EQ(host.m_bLogOn, !bOn);
        EXPECT_EQ(CQkLogTask::ReadLogSwitch(&param), !bOn);
        EXPECT_EQ(host.m_dbLog.isOpen(), !bOn);
        CQkLogTask::ChangeLogSwitch(bOn, &param);
    }
    // After a refused and a successful change in both directions the log is on again and must
    // really take entries, not just show that it is on.
    CQkLogTask(13, "打开文档：工资表");
    EXPECT_EQ(entries(logPath(2024)).last().sNote, "打开文档：工资表");
}
