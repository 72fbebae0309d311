#include "ShellFixture.h"

#include "platform/FaultHook.h"
#include "platform/MessageRecorder.h"
#include "shell/AccountSetSearch.h"
#include "platform/FileUse.h"
#include "shell/NewYearFile.h"
#include "shell/SqlMaintenance.h"
#include "shell/YearEndTransfer.h"
#include "support/ChildProcess.h"
#include "support/QStringPrinter.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {
class TransferModule : public TestModule
{
public:
    TransferModule() : TestModule(6) { transferItems = {0}; }
    bool TransferItem(int nGroup, int nItem, Database*, Database* pDst,
                      const std::function<void(const QString&)>& status) override
    {
        calls.append(QString("transfer %1 %2").arg(nGroup).arg(nItem));
        pDst->execute("INSERT INTO GzFmt VALUES ('1')");
        if (nItem == 8) // a second step, which a test may make fail
            pDst->execute("INSERT INTO GzFmt VALUES ('2')");
        if (nItem == 9)
            return false;
        if (status)
            status("01");
        return true;
    }
    void TransferEnded() override { calls.append("ended"); }
};

void writeJunk(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(QByteArray(4096, 'j'));
}
} // namespace

TEST(YearEndTransfer, FindsTheNearestEarlierFileThatOpens)
{
    TempDir dir;
    TestApp app;
    ASSERT_TRUE(app.makeYearFile(dir.file("2021.gzd"), 2021));
    writeJunk(dir.file("2023.gzd"));
    EXPECT_EQ(CYearEndTransfer::FindPreviousYearFile(dir.path(), 2024, "gzd"), dir.file("2021.gzd"));
    EXPECT_EQ(CYearEndTransfer::FindPreviousYearFile(dir.path(), 2032, "gzd"), "") << "older than ten years";
    EXPECT_EQ(CYearEndTransfer::FindPreviousYearFile(dir.path(), 2031, "gzd"), dir.file("2021.gzd"));
}

// Regression: a year file whose extension is written in capitals (one copied
// from a Windows medium) is listed and opened as its year everywhere else, but
// the transfer passed it over and said there was no earlier year.
TEST(YearEndTransfer, FindsAnEarlierFileNamedInAnotherLetterCase)
{
    TempDir dir;
    TestApp app;
    ASSERT_TRUE(app.makeYearFile(dir.file("2022.gzd"), 2022));
    ASSERT_TRUE(app.makeYearFile(dir.file("2023.GZD"), 2023));
    ASSERT_EQ(ListYearFiles(dir.path(), "gzd"), QStringList({"2022", "2023"}));
    EXPECT_EQ(CYearEndTransfer::FindPreviousYearFile(dir.path(), 2024, "gzd"), dir.file("2023.GZD"));
}

// Regression: a 2023 file another instance held was skipped and the transfer
// came from 2022 without a word; busy files were left out of the year lists.
TEST(YearEndTransfer, ABusyYearIsNeverPassedOverAndIsListed)
{
    TempDir dir;
    TestApp app;
    QDir(dir.path()).mkpath("甲单位");
    ASSERT_TRUE(app.makeYearFile(dir.file("甲单位/2022.gzd"), 2022));
    ASSERT_TRUE(app.makeYearFile(dir.file("甲单位/2023.gzd"), 2023));
    const QString busy = dir.file("甲单位/2023.gzd");
    ChildProcess other([&] {
        static ExclusiveFileUse* pUse = new ExclusiveFileUse(busy);
        return pUse->isHeld();
    });
    ASSERT_TRUE(other.ready());
    bool bBusy = false;
    EXPECT_EQ(CYearEndTransfer::FindPreviousYearFile(dir.file("甲单位"), 2024, "gzd", &bBusy), "");
    EXPECT_TRUE(bBusy);
    EXPECT_EQ(ListYearFiles(dir.file("甲单位"), "gzd"), QStringList({"2022", "2023"}));
    EXPECT_EQ(CAccountSetSearch("gzd").ListYears(dir.file("甲单位")), QStringList({"2022", "2023"}));
    CQkEnvironment env;
    EXPECT_FALSE(env.Open(busy, "101", false, "gzd"));
    EXPECT_EQ(env.LastError(), CQkEnvironment::kErrorBusy);
}

TEST(YearEndTransfer, RunsTheChosenItemsThroughTheirModules)
{
    TempDir dir;
    TestApp app;
    TransferModule module;
    app.AddDataType(&module);
    ASSERT_TRUE(app.makeYearFile(dir.file("2023.gzd"), 2023));
    ASSERT_TRUE(app.makeYearFile(dir.file("2024.gzd"), 2024));
    Database src, dst;
    ASSERT_TRUE(OpenDatabase(&src, dir.file("2023.gzd")));
    ASSERT_TRUE(OpenDatabase(&dst, dir.file("2024.gzd")));
    dst.execute("CREATE TABLE GzFmt (KNO CHAR(1))");
    EXPECT_TRUE(CYearEndTransfer::IsItemEmpty(&dst, " GzFmt Missing"));
    QStringList status;
    EXPECT_EQ(CYearEndTransfer::Transfer(app, {6000}, &src, &dst, 2023, 2024,
                                         [&](const QString& s) { status << s; }),
              QList<int>());
    EXPECT_EQ(module.calls.mid(module.calls.size() - 2), QStringList({"transfer 0 0", "ended"}));
    EXPECT_EQ(status, QStringList{"01"});
    EXPECT_FALSE(CYearEndTransfer::IsItemEmpty(&dst, "GzFmt"));
    EXPECT_TRUE(CYearEndTransfer::IsItemEmpty(&dst, ""));
    EXPECT_EQ(CYearEndTransfer::Transfer(app, {6009, 3000}, &src, &dst, 2023, 2024, {}),
              QList<int>({6009, 3000}))
        << "a failing item and an item of no module";
    EXPECT_EQ(QueryScalarInt(&dst, "SELECT Count(*) FROM GzFmt"), 1) << "the failing item wrote nothing";

    FaultHook::FailStatement(2, FaultHook::Runs::Writing);
    QHash<int, QString> reasons;
    EXPECT_EQ(CYearEndTransfer::Transfer(app, {6008, 6000}, &src, &dst, 2023, 2024, {}, &reasons),
              QList<int>{6008});
    // The engine's refusal is kept for the clerk.
    EXPECT_EQ(reasons.keys(), QList<int>{6008});
    EXPECT_FALSE(reasons.value(6008).isEmpty());
    EXPECT_EQ(CYearEndTransfer::FailedItemLine("工资信息", reasons.value(6008)),
              "工资信息：" + reasons.value(6008));
    EXPECT_EQ(QueryScalarInt(&dst, "SELECT Count(*) FROM GzFmt"), 2)
        << "none of the broken item's steps stayed";

    // Regression: refusals were told before the transfer was logged, and a
    // program ended while their box stood left the stored transfer unlogged.
    module.calls.clear();
    CYearEndTransfer::TransferItems(
        app, {6000, 6009}, &src, &dst, {}, nullptr,
        [&](const QList<int>& failed) { module.calls.append(QString("stored %1").arg(failed.size())); });
    EXPECT_EQ(module.calls, QStringList({"transfer 0 0", "transfer 0 9", "stored 1", "ended"}));
}

TEST(AccountSetSearch, ListsFoldersWithAYearFileThatOpens)
{
    TempDir dir;
    TestApp app;
    QDir(dir.path()).mkpath("甲单位/sub");
    QDir(dir.path()).mkpath("乙单位");
    QDir(dir.path()).mkpath("丙单位");
    ASSERT_TRUE(app.makeYearFile(dir.file("甲单位/2023.gzd"), 2023));
    writeJunk(dir.file("甲单位/2024.gzd"));
    ASSERT_TRUE(app.makeYearFile(dir.file("乙单位/sub2024.gzd"), 2024));
    ASSERT_TRUE(app.makeYearFile(dir.file("丙单位/.2022.gzd"), 2022));

    const CAccountSetSearch search("gzd");
    EXPECT_EQ(search.ListYears(dir.file("甲单位")), QStringList{"2023"});
    EXPECT_EQ(search.ListYears(dir.file("丙单位")), QStringList());
    QStringList entered;
    EXPECT_EQ(search.Search(dir.path() + "/",
                            [&](const QString& f) {
                                entered << f;
                                return true;
                            }),
              QStringList{dir.file("甲单位")});
    EXPECT_EQ(entered.size(), 4);
    EXPECT_EQ(search.Search(dir.path(), [](const QString&) { return false; }), QStringList()) << "stopped";
    EXPECT_EQ(CAccountSetSearch::SearchRoots().value(0), QDir::homePath());
}

// A year file open as the maintenance dialog has it.
class SqlMaintenance : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(app.makeYearFile(path, 2024));
        ASSERT_TRUE(OpenDatabase(&db, path));
    }

    TempDir dir;
    TestApp app;
    const QString path = dir.file("2024.gzd");
    Database db;
};

TEST_F(SqlMaintenance, OneStatementInATransactionCommittedOnlyOnYes)
{
    EXPECT_TRUE(RunMaintenanceSql(&db, "UPDATE SYSTAB SET NA='甲'", [] { return false; }));
    EXPECT_EQ(QueryScalarString(&db, "SELECT NA FROM SYSTAB"), "××单位");
    EXPECT_TRUE(RunMaintenanceSql(&db, "UPDATE SYSTAB SET NA='甲'", [] { return true; }));
    EXPECT_EQ(QueryScalarString(&db, "SELECT NA FROM SYSTAB"), "甲");
    QString error;
    for (const char* sql : {"UPDATE SYSTAB SET NA='乙'; DELETE FROM OPR",
                            "UPDATE SYSTAB SET NA='乙'; PRAGMA writable_schema=1"}) {
        SCOPED_TRACE(sql);
        EXPECT_FALSE(RunMaintenanceSql(
            &db, sql, [] { return true; }, &error));
        EXPECT_EQ(error, "一次只能执行一条SQL语句！") << "the reason, whatever the second one is";
    }
    EXPECT_EQ(QueryScalarString(&db, "SELECT NA FROM SYSTAB"), "甲");
    EXPECT_EQ(QueryScalarInt(&db, "SELECT Count(*) FROM OPR"), 2);
    EXPECT_FALSE(RunMaintenanceSql(&db, "UPDATE Nope SET A=1", [] { return true; }));
    EXPECT_EQ(db.transactionDepth(), 0);
}

// Regression: a column added with a length (every text column of Jet's),
// a table or column renamed and a column dropped were refused as what a
// rollback cannot undo: the engine's own checks of such a change were taken
// for the operator's PRAGMA and temporary objects.
TEST_F(SqlMaintenance, AltersATableAndUndoesItAtNo)
{
    db.execute("CREATE TABLE Notes(NA CHAR(4),N LONG)");
    const char* const alters[] = {"ALTER TABLE Notes ADD BZ CHAR(2)",
                                  "ALTER TABLE Notes RENAME COLUMN NA TO MC",
                                  "ALTER TABLE Notes DROP COLUMN N", "ALTER TABLE Notes RENAME TO Memo"};
    for (const bool bCommit : {false, true}) {
        for (const char* sql : alters) {
            SCOPED_TRACE(sql);
            QString error;
            EXPECT_TRUE(RunMaintenanceSql(
                &db, sql, [bCommit] { return bCommit; }, &error));
            EXPECT_EQ(error, "");
        }
        EXPECT_EQ(db.tableNames().contains("Notes"), !bCommit);
    }
    QStringList columns;
    for (const FieldInfo& field : db.fields("Memo"))
        columns.append(field.name);
    EXPECT_EQ(columns, QStringList({"MC", "BZ"}));
    db.execute("INSERT INTO Memo VALUES('ABCD','X')");
    EXPECT_THROW(db.execute("INSERT INTO Memo VALUES('','XYZ')"), DatabaseError)
        << "the added column's length";
    EXPECT_EQ(QueryScalarInt(&db, "SELECT Count(*) FROM Memo WHERE MC='abcd' AND BZ='x'"), 1);
}

// Regression: a table made by a script that begins with a comment or a blank
// line compared its texts with case and took texts longer than its columns,
// and an index named like its table was refused: the statement was not read
// as the table's definition it is.
TEST_F(SqlMaintenance, ADefinitionAfterCommentsMakesJetColumnsAndIndexNames)
{
    for (const char* sql :
         {"-- 备注表\nCREATE TABLE Notes(NA CHAR(4))", "/* 加列 */ ALTER TABLE Notes ADD BZ CHAR(2)",
          "\n-- 索引\nCREATE INDEX Notes ON Notes(NA)"}) {
        SCOPED_TRACE(sql);
        QString error;
        EXPECT_TRUE(RunMaintenanceSql(
            &db, sql, [] { return true; }, &error));
        EXPECT_EQ(error, "");
    }
    db.execute("INSERT INTO Notes VALUES('ABC','X')");
    EXPECT_EQ(QueryScalarInt(&db, "SELECT Count(*) FROM Notes WHERE NA='abc' AND BZ='x'"), 1);
    for (const char* sql : {"INSERT INTO Notes VALUES('ABCDE','')", "INSERT INTO Notes VALUES('','XYZ')"}) {
        SCOPED_TRACE(sql);
        EXPECT_THROW(db.execute(sql), DatabaseError);
    }
}

// Regression: a column added to a table of a Chinese name compared its texts
// with case and took texts longer than its length, and an index named like
// such a table was refused: the name was not read as one.
TEST_F(SqlMaintenance, DefinitionsOnTablesOfChineseNamesAreMadeJetsWay)
{
    db.execute("CREATE TABLE 备注(NA CHAR(4))");
    for (const char* sql : {"ALTER TABLE 备注 ADD 摘要 CHAR(2)", "CREATE INDEX 备注 ON 备注(NA)"}) {
        SCOPED_TRACE(sql);
        QString error;
        EXPECT_TRUE(RunMaintenanceSql(
            &db, sql, [] { return true; }, &error));
        EXPECT_EQ(error, "");
    }
    db.execute("INSERT INTO 备注 VALUES('A','X')");
    EXPECT_EQ(QueryScalarInt(&db, "SELECT Count(*) FROM 备注 WHERE 摘要='x'"), 1);
    EXPECT_THROW(db.execute("INSERT INTO 备注 VALUES('','XYZ')"), DatabaseError);
}

// Regression: "PRAGMA rekey" answered No still re-keyed the file, which then
// no longer opened; ATTACH, DETACH, journal_mode and VACUUM went through too.
TEST_F(SqlMaintenance, RefusesWhatARollbackCannotUndoBeforeItRuns)
{
    for (const char* sql : {"PRAGMA rekey='x'", "PRAGMA key='x'", "PRAGMA journal_mode=OFF",
                            "ATTACH 'other.db' AS o", "DETACH o", "VACUUM", "COMMIT"}) {
        SCOPED_TRACE(sql);
        bool asked = false;
        QString error;
        EXPECT_FALSE(RunMaintenanceSql(
            &db, sql,
            [&] {
                asked = true;
                return false;
            },
            &error));
        EXPECT_FALSE(asked);
        EXPECT_EQ(error, NotUndoableMessage());
        EXPECT_EQ(db.transactionDepth(), 0);
    }
    EXPECT_TRUE(RunMaintenanceSql(&db, "DROP TABLE SYSTAB", [] { return false; }));
    db.close();
    ASSERT_TRUE(OpenDatabase(&db, path)) << "the file still opens with its password";
    EXPECT_EQ(QueryScalarString(&db, "SELECT NA FROM SYSTAB"), "××单位");
    EXPECT_FALSE(QFile::exists(dir.file("other.db")));
}

// Regression: a temporary view named like a table, then sqlcipher_export into
// the file, both committed, left two schema objects of one name: the year file
// no longer opened. The view alone hid the table from the program's queries.
TEST_F(SqlMaintenance, RefusesTemporaryObjectsAndTheCiphersFunctions)
{
    for (const char* sql :
         {"CREATE TEMP VIEW OPR AS SELECT 1 AS x", "CREATE TEMP TABLE T(a)",
          "CREATE TABLE temp.OPR AS SELECT * FROM main.OPR", "CREATE VIEW Temp.SYSTAB AS SELECT 1",
          "SELECT sqlcipher_export('main','temp')", "SELECT SQLCipher_Export('main')"}) {
        SCOPED_TRACE(sql);
        QString error;
        EXPECT_FALSE(RunMaintenanceSql(
            &db, sql, [] { return true; }, &error));
        EXPECT_EQ(error, NotUndoableMessage());
    }
    EXPECT_EQ(QueryScalarInt(&db, "SELECT Count(*) FROM OPR"), 2);
    db.close();
    ASSERT_TRUE(OpenDatabase(&db, path));
    EXPECT_EQ(QueryScalarInt(&db, "SELECT Count(*) FROM OPR"), 2);
}
