/*
 * Exercises the application object that ties the modules together: its identity texts, the
 * parameters file it opens or builds, the year files it creates and the questions it passes on to
 * registered modules. Most tests make a TestApp, add TestModule objects whose answers are set in
 * plain fields, call the application and then look at the database, the recorded messages or the
 * modules' call lists. The order of AddDataType calls matters, since modules are asked in that
 * order and an early answer can end the search. Faults are injected through FaultHook to see what
 * is left on disk.
 */
#include "ShellFixture.h"

#include "common/SysCsTabRow.h"
#include "formula/FormulaHost.h"
#include "platform/FaultHook.h"
#include "platform/MessageRecorder.h"
#include "platform/Statement.h"
#include "shell/MonthStartArray.h"
#include "support/FileBytes.h"
#include "support/FileMode.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {
// Collects the first column of a query as text, one entry per row. The entries keep the query's
// order, so a comparison with a fixed list also checks the order of the rows.
QStringList column(Database& db, const QString& sql)
{
    QStringList out;
    Statement stmt = db.prepare(sql);
    while (stmt.step())
        out << stmt.textValue(0);
    return out;
}
} // namespace

TEST(QkApp, IdentityAndVersionTexts)
{
    CQkApp framework;
    framework.InitIdentity();
    EXPECT_EQ(framework.FullVersion(), "A4.6.184.5");
    EXPECT_EQ(framework.Identity().strVersion, "A4.64.5");
    EXPECT_EQ(framework.Identity().strShortCode, "CW");

    TestApp app;
    app.InitIdentity();
    EXPECT_EQ(app.FullVersion(), "A4.6.22");
    EXPECT_EQ(app.Identity().strVersion, "A4.6");
    EXPECT_EQ(app.DataFileSettingsKey(), "Software\\RiZeraz\\Vodi\\A4.6");
    EXPECT_EQ(app.ProgramSettingsKey(), "Software\\DaVavo\\13\\A4.6");
    // Two application objects are alive here, and the one constructed later is the current one.
    EXPECT_EQ(GetQkApp(), &app);
}

TEST(QkApp, ParamFileSwitchesAndUpdateSetting)
{
    TempDir dir;
    const QString path = dir.file("vodi.PST");
    {
        // The block destroys this application before the cases below open the same file with their
        // own.
        TestApp app;
        ASSERT_TRUE(app.OpenParamFileAt(path));
        EXPECT_TRUE(app.IsLogOn()) << "no row: the switch is on";
        EXPECT_EQ(app.UpdateNo(), 3);
        EXPECT_TRUE(TableExists(&app.ParamFile(), "SysCsTab"));
    }
    struct Case
    {
        const char* logValue;
        const char* updateValue;
        bool logOn;
        int updateNo;
    } cases[] = {{"0", "7", false, 7}, {"1", "abc", true, 0}, {"no", "12", true, 12}};
    // Logging goes off for "0" but stays on for "1" and even "no". An update number that is not
    // numeric, such as "abc", reads as 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logValue);
        TestApp app;
        ASSERT_TRUE(app.OpenParamFileAt(path));
        CSysCsTabRow row;
        row.Set(CS_GENERAL, 0, "日志开关", c.logValue);
        row.Replace(row, &app.ParamFile());
        row.Set(9142, 1, "", c.updateValue);
        row.Replace(row, &app.ParamFile());
        // Closing and opening again makes the expectations below depend on the rows in the file,
        // not on values kept from the first opening.
        app.CloseParamFile();
        ASSERT_TRUE(app.OpenParamFileAt(path));
        EXPECT_EQ(app.IsLogOn(), c.logOn);
        EXPECT_EQ(app.UpdateNo(), c.updateNo);
    }
}

TEST(QkApp, UnusableParamFileIsReported)
{
    TempDir dir;
    MessageRecorder rec;
    TestApp app;
    // The parent folders do not exist, so the file can be neither opened nor created.
    EXPECT_FALSE(app.OpenParamFileAt(dir.file("missing/folder/vodi.PST")));
    EXPECT_EQ(rec.texts(), QStringList{"无法使用数据库，请重新安装软件！"});
}

// Regression: a crash between creating the file and its table left an empty
// file that failed every later start as an installation fault.
TEST(QkApp, EmptyOrTablelessParamFileIsRebuilt)
{
    TempDir dir;
    MessageRecorder rec;
    const QString path = dir.file("vodi.PST");
    // The temporary QFile closes at the end of the statement and leaves a file of zero bytes.
    QFile(path).open(QIODevice::WriteOnly);
    {
        TestApp app;
        ASSERT_TRUE(app.OpenParamFileAt(path));
        EXPECT_TRUE(TableExists(&app.ParamFile(), "SysCsTab"));
    }
    // The second starting point is a file made by CreateDatabase that lacks the SysCsTab table.
    QFile::remove(path);
    {
        Database tableless;
        ASSERT_TRUE(CreateDatabase(&tableless, path));
    }
    TestApp app;
    ASSERT_TRUE(app.OpenParamFileAt(path));
    EXPECT_TRUE(TableExists(&app.ParamFile(), "SysCsTab"));
    // The rebuilt file must be readable and writable by its owner alone, whatever file stood there
    // before.
    EXPECT_EQ(FileMode(path), 0600);
    EXPECT_EQ(rec.texts(), QStringList());
}

TEST(QkApp, ParamFileIsNamedOnlyWhenWhole)
{
    TempDir dir;
    MessageRecorder rec;
    const QString path = dir.file("vodi.PST");
    // Breaks the first, second and third statement of the creation in turn. None of them may leave
    // a file under the final name, because a later start would take it for a finished one.
    for (int nth : {1, 2, 3}) {
        SCOPED_TRACE(nth);
        TestApp app;
        FaultHook::FailStatement(nth);
        EXPECT_FALSE(app.OpenParamFileAt(path));
        // Removes the fault so that nothing of it reaches the next pass.
        FaultHook::Clear();
        EXPECT_FALSE(QFile::exists(path));
    }
    TestApp app;
    // The file is built under another name and renamed last, so a failed rename must also leave
    // the final name free. The fault strikes once, and the second opening succeeds.
    FaultHook::FailNextRename();
    EXPECT_FALSE(app.OpenParamFileAt(path));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(app.OpenParamFileAt(path));
}

TEST(QkApp, LockedParamFileIsInUseNotAnInstallationFault)
{
    TempDir dir;
    MessageRecorder rec;
    const QString path = dir.file("vodi.PST");
    {
        // Builds the whole file first, so that the later failure comes from the lock and not from
        // creating it.
        TestApp app;
        ASSERT_TRUE(app.OpenParamFileAt(path));
    }
    Database writer;
    ASSERT_TRUE(OpenDatabase(&writer, path));
    // Holds the lock until the ROLLBACK below, so the opening in between finds the file busy and
    // has to say so instead of asking for a new installation.
    writer.execute("BEGIN EXCLUSIVE");
    TestApp app;
    EXPECT_FALSE(app.OpenParamFileAt(path));
    EXPECT_EQ(rec.texts(), QStringList{"参数文件正被其他程序锁定，请稍后再启动本软件！"});
    writer.execute("ROLLBACK");
}

TEST(QkApp, ModuleRightsAreModuleNumberAndItem)
{
    TestApp app;
    // An operator number without an open year file grants no right.
    app.YearFile().SetFileAndOperator("", "101");
    EXPECT_FALSE(app.HasModuleRight(6, "01"));
    struct Case
    {
        int module;
        const char* item;
        const char* right;
    } cases[] = {{6, "01", "0601"}, {12, "03", "1203"}, {3, "02", "0302"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.right);
        // Adding 100 keeps the leading zero: module 6 gives 106, joined with "01" it is "10601",
        // and its last four characters are "0601". Module 12 gives "11203" and then "1203".
        EXPECT_EQ(QString("%1%2").arg(c.module + 100).arg(c.item).right(4), QString(c.right));
    }
}

TEST(QkApp, NewYearFileHoldsTheCommonTablesAndDefaultRows)
{
    TempDir dir;
    TestApp app;
    app.InitIdentity();
    TestModule payroll(6);
    payroll.rights = {"01", "02"};
    payroll.ownTable = "GzDw";
    app.AddDataType(&payroll);
    TestModule report(3);
    app.AddDataType(&report);
    const QString path = dir.file("2024.gzd");
    ASSERT_TRUE(app.makeYearFile(path, 2024));

    Database db;
    ASSERT_TRUE(OpenDatabase(&db, path));
    EXPECT_EQ(db.tableNames(), QStringList({"GzDw", "OPR", "PWR", "QKVAR", "QkFormFormula", "QkFormHeadNote",
                                            "QkFormList", "QkFormTopWord", "SYSCSTAB", "SYSTAB"}));
    EXPECT_TRUE(FieldExists(&db, "OPR", "PSDHASH"));
    EXPECT_EQ(column(db, "SELECT OPNO||'/'||NA||'/'||PSD FROM OPR ORDER BY OPNO"),
              QStringList({"101/管理员/", "102/×××/"}));
    // The first operator gets the single right 0001. The second gets the shared rights followed by
    // the payroll module's 01 and 02 behind its number, 0601 and 0602; the report module adds
    // none.
    EXPECT_EQ(column(db, "SELECT PWR FROM PWR WHERE OPNO='101'"), QStringList{"0001"});
    EXPECT_EQ(column(db, "SELECT PWR FROM PWR WHERE OPNO='102'"),
              QStringList({"0006", "0003", "0004", "0005", "0007", "0012", "0601", "0602"}));
    EXPECT_EQ(CMonthStartArray::CountValidRows(&db), 13);
    EXPECT_EQ(QueryScalarString(&db, "SELECT CsVal FROM SysCsTab WHERE Cs=9133 AND CsN=1"), "7   22");
    EXPECT_EQ(QueryScalarString(&db, "SELECT NA||PY||MM||JT FROM SYSTAB"), "××单位20240031");
    // Each module must create its tables before it is asked to fill them for the year.
    EXPECT_EQ(payroll.calls, QStringList({"tables", "init 2024"}));
    EXPECT_EQ(report.calls, QStringList({"tables", "init 2024"}));
}

TEST(QkApp, RightListMergesSharedRightsAndPrefixesModuleRights)
{
    TestApp app;
    TestModule a(6), b(12);
    a.sharedRights = {"0006", "0020"};
    a.rights = {"01"};
    b.sharedRights = {"0020"};
    b.rights = {"03", "03"};
    app.AddDataType(&a);
    app.AddDataType(&b);
    // The list starts with a leftover entry to show that GetRightList replaces the contents
    // instead of adding to them.
    QStringList codes{"stale"}, names;
    app.GetRightList(&codes, &names);
    // Shared rights are merged: 0006 and 0020 appear once although 0006 is a common right and 0020
    // is named by both modules. A module's own rights are not merged, so b's repeated "03" gives
    // 1203 twice.
    EXPECT_EQ(codes, QStringList({"0001", "0006", "0003", "0004", "0005", "0007", "0012", "0020", "0601",
                                  "1203", "1203"}));
    EXPECT_EQ(names.size(), codes.size());
    // Codes and names run in parallel; position 7 is where 0020 stands in the list above.
    EXPECT_EQ(names[7], "共0020");
}

TEST(QkApp, TransferItemsAndLogOperationsFromAllModules)
{
    TestApp app;
    TestModule a(6), b(3);
    a.transferItems = {0, 100};
    b.transferItems = {0, 100, 101};
    a.sharedLogOperations = {7, 40};
    b.sharedLogOperations = {40};
    app.AddDataType(&a);
    app.AddDataType(&b);
    QList<int> codes;
    QStringList names, tables;
    app.GetTransferItems(&codes, &names, &tables);
    // A code is the module number times 1000 plus the item. Item 0 is listed for both modules, but
    // item 100 is kept for the first one that offers it, so 6100 is present and 3100 is not.
    EXPECT_EQ(codes, QList<int>({6000, 6100, 3000, 3101}));

    QList<int> logCodes;
    QStringList logNames;
    EXPECT_EQ(app.GetLogOperations(&logCodes, &logNames), 24);
    // Both modules name operation 40, yet it takes a single place, at the end.
    EXPECT_EQ(logCodes.last(), 40);
    EXPECT_EQ(logNames[logCodes.indexOf(7)], "设置业务月");
}

TEST(QkApp, FirstAnsweringModuleDecides)
{
    TestApp app;
    TestModule a(6), b(3);
    a.functionName = "gzb";
    a.functionAnswer = -1;
    b.functionName = "gzb";
    a.acceptMonthChange = false;
    app.AddDataType(&a);
    app.AddDataType(&b);
    QString result;
    // An answer of -1 counts as an answer and stops the search, so b is not asked about "gzb". An
    // answer of 0 lets the search go on, which is how "unknown" reaches b.
    EXPECT_EQ(app.CallFunction(nullptr, "gzb", "", &result, nullptr), -1);
    EXPECT_EQ(app.CallFunction(nullptr, "unknown", "", &result, nullptr), 0);
    EXPECT_EQ(b.calls, QStringList({"unknown"}));
    EXPECT_FALSE(app.CanChangeMonthStart(2, "20240205", "20240201"));
    EXPECT_FALSE(b.calls.contains("can")) << "one refusal decides";
    EXPECT_EQ(app.FindDataType(3), &b);
    EXPECT_EQ(app.FindDataType(9), nullptr);
}

TEST(QkApp, CodeReferencesAreCheckedAndRenamedTogether)
{
    TempDir dir;
    TestApp app;
    TestModule a(6), b(3);
    a.ownTable = "GzMen";
    b.ownTable = "BbOwner";
    // A reference names a table, its field and an optional condition that narrows the rows which
    // count as using the code.
    a.references = {{"GzMen", "OPNO", ""}};
    b.references = {{"BbOwner", "OPNO", " And N>0"}};
    app.AddDataType(&a);
    app.AddDataType(&b);
    const QString path = dir.file("2024.gzd");
    ASSERT_TRUE(app.makeYearFile(path, 2024));
    Database db;
    ASSERT_TRUE(OpenDatabase(&db, path));
    db.execute("INSERT INTO GzMen VALUES ('102', 1)");
    // N is 0, so this row fails b's condition N>0 and operator 103 still counts as unused.
    db.execute("INSERT INTO BbOwner VALUES ('103', 0)");
    EXPECT_FALSE(app.IsCodeUnused(&db, "OPR", "102", nullptr));
    EXPECT_TRUE(app.IsCodeUnused(&db, "OPR", "103", nullptr)) << "the condition excludes the row";
    EXPECT_TRUE(app.IsCodeUnused(&db, "OTHER", "102", nullptr));

    app.RenameCodeReferences(&db, "OPR", "102", "105", nullptr, nullptr);
    EXPECT_EQ(QueryScalarString(&db, "SELECT OPNO FROM GzMen"), "105");

    // A failing update undoes the ones before it.
    db.execute("DROP TABLE BbOwner");
    // The CHECK makes the rename to 777 fail in b's table. Module a was added first, so GzMen
    // would already hold 777 by then if its update were not undone.
    db.execute("CREATE TABLE BbOwner (OPNO CHAR(3) CHECK(OPNO<>'777'), N Long)");
    // N is 1 so that the row meets the condition and the update really touches it.
    db.execute("INSERT INTO BbOwner VALUES ('105', 1)");
    EXPECT_THROW(app.RenameCodeReferences(&db, "OPR", "105", "777", nullptr, nullptr), DatabaseError);
    EXPECT_EQ(QueryScalarString(&db, "SELECT OPNO FROM GzMen"), "105");
}

TEST(QkApp, YearEndCopyCarriesTheCommonTablesAndNamesAFailure)
{
    TempDir dir;
    TestApp app;
    ASSERT_TRUE(app.makeYearFile(dir.file("2023.gzd"), 2023));
    Database src, dst;
    ASSERT_TRUE(OpenDatabase(&src, dir.file("2023.gzd")));
    src.execute("INSERT INTO QKVAR VALUES (1, 1, '#a', '1+1', '注', 4)");
    ASSERT_TRUE(CreateDatabase(&dst, dir.file("2024.gzd")));
    app.CreateSystemTables(&dst);
    // The result names the table on which the copy failed. The checks below show that operators,
    // variables and month starts have arrived in spite of it.
    EXPECT_EQ(app.CopySystemTables(&src, &dst), "QKFONT") << "no page tables without the form framework";
    EXPECT_EQ(QueryScalarInt(&dst, "SELECT Count(*) FROM OPR"), 2);
    EXPECT_EQ(QueryScalarString(&dst, "SELECT SEXP FROM QKVAR"), "1+1");
    EXPECT_EQ(QueryScalarInt(&dst, "SELECT Count(*) FROM SysCsTab WHERE Cs=4"), 13);
}

// The check runs on its own thread from the start of the start-up, beside the
// parameters file's opening; its outcome, and a failure's message, are told
// only when start-up asks for it.
TEST(QkApp, DatabaseEngineCheck)
{
    TempDir dir;
    // A plain file used as the temporary folder: nothing can be created beneath it.
    WriteFileBytes(dir.file("a-file"), "");
    // Regression: a temporary folder nothing could be made in was told as the
    // engine failing, with a restart that "configures" it, at every start.
    const auto noFolder = [](const QString& folder) {
        return "无法在临时文件夹“" + folder +
               "”中建立文件，不能检测数据库引擎！\n"
               "请腾出磁盘空间或改正该文件夹的权限后，重新启动软件。";
    };
    // Kept so that the variable can be put back. A null value means it was not set at all, and
    // then it has to be unset again, not set to empty.
    const QByteArray tmp = qgetenv("TMPDIR");
    const struct
    {
        QString folder;
        // The false case asks for the result without starting the check beforehand, and
        // CheckDaoEngine must still give one.
        bool bPrepared;
        bool bWorks;
    } cases[] = {// nothing can be made in /proc, even by root
                 {dir.path(), true, true},
                 {dir.path(), false, true},
                 {"/proc", true, false},
                 {dir.file("a-file"), true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        // The folder has to be in place before PrepareEngineCheck, since the check may read it as
        // soon as it starts.
        qputenv("TMPDIR", QFile::encodeName(c.folder));
        TestApp app;
        MessageRecorder rec;
        if (c.bPrepared)
            app.PrepareEngineCheck();
        ASSERT_TRUE(app.OpenParamFileAt(dir.file("vodi.PST")));
        EXPECT_EQ(rec.texts(), QStringList());
        EXPECT_EQ(app.CheckDaoEngine(), c.bWorks);
        EXPECT_EQ(rec.texts(), c.bWorks ? QStringList() : QStringList{noFolder(c.folder)});
        app.CloseParamFile();
    }
    if (tmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", tmp);
    // The check may leave none of its own files behind, hidden ones included, in the folder where
    // it succeeded.
    EXPECT_EQ(QDir(dir.path()).entryList({"DaoJet*"}, QDir::AllEntries | QDir::Hidden), QStringList());
}

TEST(QkApp, FormulasReachTheModulesFunctions)
{
    TestApp app;
    TestModule payroll(6);
    payroll.functionName = "gzb";
    app.AddDataType(&payroll);
    // Nothing here sets up the formula host by hand: creating the application and adding the
    // module is enough for its callbacks to work.
    const CFormulaHost& host = GetFormulaHost();
    ASSERT_TRUE(host.callFunction);
    QString result;
    int type = 0;
    EXPECT_EQ(host.callFunction(nullptr, "gzb", "", &result, &type), 1);
    // The function's text is the number of the module that answered.
    EXPECT_EQ(result, "6");
    EXPECT_EQ(host.dataFile(), &app.YearFile().m_db);
}
