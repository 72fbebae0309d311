/*
 * Sends reports from one year file to another through an archive on disk and checks what arrives,
 * what is refused and what the user is told. Data goes from db through ExportReports into the
 * archive, then through OpenDataFile, which lists the stored reports as rows, and ImportReports,
 * which writes them into target under each row's target number. An import therefore needs a
 * successful open on the same CBbExchange first. The sender's reports have 2 rows and those placed
 * in target beforehand have 3, so a row count tells whether a report was replaced.
 */
#include "ReportFile.h"
#include "ReportInvariants.h"
#include "ReportTestEdit.h"

#include "common/SysCsTabRow.h"
#include "platform/FaultHook.h"
#include "report/BbExchange.h"
#include "report/QkbbDoc.h"
#include "report/ReportPassword.h"

#include "support/StoredPassword.h"

#include <QDir>

namespace {
const QkBakIdentity kIdentity{13, 2024, QStringLiteral("上级单位"), QStringLiteral("管理员"),
                              QStringLiteral("1")};

// Used for target and also handed to each CBbExchange as its function for making tables, so both
// sides work with one layout.
void CreateYearTables(Database* pDb)
{
    pDb->execute("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(200))");
    pDb->execute(
        "CREATE TABLE QKVAR(nSoft Long,nNo Long,SVAR CHAR(10),SEXP CHAR(200),SNOTE CHAR(60),NTYPE LONG)");
    CBbDataType().CreateTables(pDb);
}
} // namespace

// Report data files between two year data files: the sender's (db) and the
// receiver's (target).
class BbExchangeTest : public ReportFileTest
{
protected:
    void SetUp() override
    {
        ReportFileTest::SetUp();
        ASSERT_TRUE(CreateDatabase(&target, dir.file("2025.gzd")));
        CreateYearTables(&target);
        // Report 12 with its child 3, whose cell (0, 1) holds 7.5.
        CQkbbData report = makeReport(2, 2, QStringLiteral("收入表"));
        ASSERT_TRUE(report.SaveToDatabase(12, QString(), false, &db));
        // Index 1 in a table of 2 columns is row 0, column 1, which the database keeps as nx 2, ny
        // 1. The literal is split because a hex escape takes every hex digit that follows: joined,
        // "\x01" and "7.5" would read as the escape \x017.
        report.arrCellText[1] = "0,1\x01\x01\x01"
                                "7.5";
        ASSERT_TRUE(report.SaveToDatabase(12, QStringLiteral("3"), false, &db));
    }

    // The null argument is the place of the parameters database, which only the settings test
    // passes. Each call gives a new exchange, so no state carries over between exports.
    CBbExchange sender() { return CBbExchange(&db, nullptr, kIdentity, CreateYearTables); }

    QString exportFile(const QList<BbExchangeRow>& rows)
    {
        // The path is the same at every call within a test. A failed export is recorded but the
        // path is returned all the same, and the import that follows then fails too.
        const QString strPath = dir.file("a.bbdata");
        CBbExchange exchange = sender();
        EXPECT_TRUE(exchange.ExportReports(rows, QStringLiteral("下级单位"), strPath, {}));
        return strPath;
    }

    // Imports the file's rows into target, each row's column 0 replaced by
    // the next of targets when given.
    bool importFile(const QString& strPath, const QStringList& targets = {},
                    const CBbExchange::PasswordPrompt& ask = {})
    {
        CBbExchange receiver(&target, nullptr, kIdentity, CreateYearTables);
        QList<BbExchangeRow> rows;
        QString strUnit;
        // On a file that can't be opened nothing is imported and unit keeps its earlier value.
        if (!receiver.OpenDataFile(strPath, rows, strUnit))
            return false;
        unit = strUnit;
        // Rows beyond the end of targets keep the target stored in the archive, so an empty list
        // imports everything as the sender addressed it.
        for (int i = 0; i < targets.size() && i < rows.size(); ++i)
            rows[i].strTarget = targets[i];
        return receiver.ImportReports(rows, strUnit, ask);
    }

    int targetCount(const QString& sql) { return QueryScalarInt(&target, sql); }

    QString name(int nNo, const QString& sSubNo)
    {
        return QueryScalarString(&target, "Select rtrim(sNa) From bbInfo7 Where nNo=? And sSubNo=?",
                                 {nNo, sSubNo});
    }

    // nx is the column and ny the row, both counted from one.
    QString value(int nNo, const QString& sSubNo, int nx, int ny)
    {
        return QueryScalarString(
            &target, "Select rtrim(sValue) From bbInfo6 Where nNo=? And sSubNo=? And nx=? And ny=?",
            {nNo, sSubNo, nx, ny});
    }

    void addTargetReport(int nNo, const QString& strName, const QString& strWritePsd = {})
    {
        // Three rows and columns, against the sender's two, make a replaced report visible by its
        // size. A write password is passed in its stored form, as QuickStoredPassword makes it.
        CQkbbData old = makeReport(3, 3, strName);
        old.sWritePsd = strWritePsd;
        ASSERT_TRUE(old.SaveToDatabase(nNo, QString(), false, &target));
    }

    Database target;
    QString unit; // the unit name of the file imported last
};

TEST_F(BbExchangeTest, ReportAndChildGoUnderTheReceiversNumbers)
{
    addTargetReport(20, QStringLiteral("旧名"));
    // A row is target, source, name. In "20\\5" the part before the first separator is the
    // report's number and the rest the path of its child, so the sender's 12\3 becomes child 5 of
    // report 20.
    const QString strPath = exportFile({{"20", "12", "收入表"}, {"20\\5", "12\\3", "收入表"}});
    EXPECT_TRUE(messages.last().startsWith(QStringLiteral("已成功地将报表卸出到文件：")));
    // Exporting also writes to the sender's file: the catalogue entry of the child keeps the
    // target it was sent to.
    EXPECT_EQ(QueryScalarString(&db, "Select rtrim(srptNo) From bbInfo7 Where nNo=12 And sSubNo='3'"),
              "20\\5");

    ASSERT_TRUE(importFile(strPath));
    EXPECT_EQ(unit, "下级单位");
    EXPECT_EQ(messages.last(), "数据载入完毕！");
    CQkbbData imported;
    ASSERT_TRUE(imported.LoadFromDatabase(20, QString(), false, &target));
    EXPECT_EQ(imported.nRowNum, 2) << "the content is replaced";
    EXPECT_EQ(name(20, QString()), "旧名") << "the name stays";
    // Child 5 is new to the receiver and takes the sending unit's name, unlike report 20, which
    // was there before and keeps its own.
    EXPECT_EQ(name(20, "5"), "下级单位");
    EXPECT_EQ(value(20, "5", 2, 1), "7.5");
}

TEST_F(BbExchangeTest, MissingParentsAreCreatedAfterTheListedPairs)
{
    addTargetReport(20, QStringLiteral("旧名"));
    const QString strPath = exportFile({{"", "12\\3", ""}});
    ASSERT_TRUE(importFile(strPath, {"20\\5\\1"}));
    EXPECT_EQ(value(20, "5\\1", 2, 1), "7.5");
    // Only 20\5\1 was sent, so its parent 5 is made to hold it: an entry named "?" with no cells.
    EXPECT_EQ(name(20, "5"), "?");
    EXPECT_EQ(targetCount("Select Count(*) From bbInfo6 Where nNo=20 And sSubNo='5'"), 0);
}

TEST_F(BbExchangeTest, InvalidTargetsAreSkippedAndNamed)
{
    addTargetReport(20, QStringLiteral("旧名"));
    const QString strPath = exportFile({{"", "12\\3", ""}, {"", "12", ""}});
    const struct
    {
        // In turn: nothing after the separator, a number with a leading zero, a child of report 30
        // which the receiver lacks, a letter in the number, and a path of nine parts below report
        // 20.
        const char* target;
    } cases[] = {{"20\\"}, {"20\\05"}, {"30\\1"}, {"2a"}, {"20\\3\\1\\2\\3\\4\\5\\6\\7\\8"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        // The import still returns true, because the second row, 12 to 21, is carried out whatever
        // becomes of the first.
        EXPECT_TRUE(importFile(strPath, {QString::fromLatin1(c.target), "21"}));
        EXPECT_TRUE(messages.last().startsWith(QStringLiteral("数据载入完毕！\n下列报表未能载入：12\\3→")));
        EXPECT_TRUE(messages.last().contains(QString::fromLatin1(c.target)));
    }
    EXPECT_EQ(targetCount("Select Count(*) From bbInfo6"), 0);
    // The export row's name was left empty, so the name of this new report comes from the sender's
    // own data.
    EXPECT_EQ(name(21, QString()), "收入表");
}

TEST_F(BbExchangeTest, AProtectedReportIsReplacedOnlyWithItsWritePassword)
{
    addTargetReport(20, QStringLiteral("旧名"), QuickStoredPassword("w1"));
    const QString strPath = exportFile({{"20", "12", ""}});
    QStringList asked;
    const auto refuse = [&asked](const QString& strName, const QStringList&) {
        asked.append(strName);
        return false;
    };
    // A refused password leaves out that one report and the import as a whole still succeeds; the
    // message names the pair left out, source first. The prompt is given the name of the
    // receiver's report, not that of the incoming one.
    ASSERT_TRUE(importFile(strPath, {}, refuse));
    EXPECT_EQ(asked, QStringList{"旧名"});
    EXPECT_EQ(messages.last(), QStringLiteral("数据载入完毕！\n下列报表未能载入：12→20"));
    // The row count is stored negated, hence the minus sign. Three rows mean that the old content
    // still stands.
    EXPECT_EQ(QueryScalarInt(&target, "Select -nRowNum From bbInfo Where nNo=20"), 3);
    // The prompt receives stored passwords, not clear ones, so what was typed must be checked with
    // CheckReportPassword and can't be compared as text. Only the write password is offered here.
    const auto accept = [](const QString&, const QStringList& accepted) {
        return accepted.size() == 1 && CheckReportPassword(accepted[0], "w1");
    };
    ASSERT_TRUE(importFile(strPath, {}, accept));
    EXPECT_EQ(QueryScalarInt(&target, "Select -nRowNum From bbInfo Where nNo=20"), 2);
}

// Regression: a window on a child table of the replaced report saved its
// cells into the imported report's other rows and columns.
TEST_F(BbExchangeTest, AWindowOnAChildOfTheReplacedReportNoLongerSaves)
{
    addTargetReport(20, QStringLiteral("旧名"));
    ASSERT_TRUE(
        makeReport(3, 3, QStringLiteral("旧名")).SaveToDatabase(20, QStringLiteral("1"), false, &target));
    // The window opens child 20\1 while the report still has its old size, and the import then
    // replaces report 20 under it. Its cell at 2, 2 belongs to the old 3 by 3 table and has no
    // place in the 2 by 2 table that came in.
    CQkbbDoc window;
    window.SetSource(&target, 1, 20, QStringLiteral("1"), false);
    ASSERT_TRUE(window.onOpenDocument(QString()));
    ASSERT_TRUE(importFile(exportFile({{"20", "12", ""}})));

    SetLayerText(window, 2, 2, "x");
    CQkbbDocTestAccess::NoteChange(window);
    // Drops the messages of the export and import, so that the list below holds only what save
    // reports.
    messages.clear();
    EXPECT_FALSE(window.save());
    EXPECT_EQ(messages.texts(), QStringList{"报表已被其他用户修改，请重新打开后再修改。"});
    EXPECT_EQ(targetCount("Select Count(*) From bbInfo6 Where nNo=20 And sValue Like 'x%'"), 0);
}

TEST_F(BbExchangeTest, AFailingImportLeavesTheDataFileAsItWas)
{
    addTargetReport(20, QStringLiteral("旧名"));
    const QString strPath = exportFile({{"20", "12", ""}, {"20\\5", "12\\3", ""}});
    CBbExchange receiver(&target, nullptr, kIdentity, CreateYearTables);
    QList<BbExchangeRow> rows;
    QString strUnit;
    ASSERT_TRUE(receiver.OpenDataFile(strPath, rows, strUnit));
    // Armed after OpenDataFile, so that it is the import itself that runs into the failing
    // statement.
    FaultHook::FailStatement(12, FaultHook::Runs::Writing);
    EXPECT_FALSE(receiver.ImportReports(rows, strUnit, {}));
    // Clear returns false once the fault has been used up. Without this check an import that
    // failed for some other reason would pass the test as well.
    EXPECT_FALSE(FaultHook::Clear()) << "the fault fired";
    // The engine's reason follows: a full disk is told as such.
    EXPECT_EQ(messages.last(),
              "数据载入失败，当前数据文件没有改变。\n" + DatabaseError(10, QString()).message());
    // The old size and the absence of any child show that the writes made before the failing one
    // were undone too.
    EXPECT_EQ(QueryScalarInt(&target, "Select -nRowNum From bbInfo Where nNo=20"), 3);
    EXPECT_EQ(targetCount("Select Count(*) From bbInfo7 Where nNo=20 And sSubNo<>''"), 0);
}

TEST_F(BbExchangeTest, ExportRefusalsAndRowsLeftOut)
{
    CBbExchange exchange = sender();
    EXPECT_FALSE(exchange.ExportReports({}, "u", dir.file("x.bbdata"), {}));
    EXPECT_EQ(messages.last(), "未选择源报表！");
    EXPECT_FALSE(exchange.ExportReports({{"1", "12", ""}}, "u", QString(), {}));
    EXPECT_EQ(messages.last(), "未指定备份件！");
    // Report 99 is not in the sender's file. It is left out and named, and the export still
    // succeeds with report 12.
    EXPECT_TRUE(exchange.ExportReports({{"1", "12", ""}, {"2", "99", ""}}, "u", dir.file("x.bbdata"), {}));
    EXPECT_TRUE(messages.last().endsWith(QStringLiteral("\n下列报表未能导出：99")));
    BbExchangeRow row;
    EXPECT_TRUE(exchange.MakeExportRow(12, "3", row));
    EXPECT_EQ(row.strSource, "12\\3");
    EXPECT_EQ(row.strName, "收入表");
    EXPECT_FALSE(exchange.MakeExportRow(12, "4", row));
}

// Once the fault: a read-protected report's cells went out without its password.
TEST_F(BbExchangeTest, AReadProtectedReportIsExportedOnlyWithItsReadOrWritePassword)
{
    // Only the report's row in bbInfo carries passwords, none being set for the child, yet both
    // rows below are held back when the password is wrong.
    db.execute("Update bbInfo Set sReadPsdHash=?, sWritePsdHash=? Where nNo=12",
               {QuickStoredPassword("r1"), QuickStoredPassword("w1")});
    const QList<BbExchangeRow> rows{{"1", "12", ""}, {"2", "12\\3", ""}};
    for (const char* typed : {"wrong", "r1", "w1"}) {
        SCOPED_TRACE(typed);
        messages.clear();
        QStringList asked;
        const auto ask = [&](const QString& strName, const QStringList& accepted) {
            asked.append(strName);
            // The accepted list holds the stored read and write passwords, and one match is
            // enough, so "r1" and "w1" both open the report.
            return std::any_of(accepted.begin(), accepted.end(), [&](const QString& strStored) {
                return CheckReportPassword(strStored, QString::fromLatin1(typed));
            });
        };
        const QString strPath = dir.file(QStringLiteral("%1.bbdata").arg(QLatin1String(typed)));
        EXPECT_TRUE(sender().ExportReports(rows, "u", strPath, ask));
        // Two rows are exported but the question comes once, since report and child share one
        // password.
        EXPECT_EQ(asked, QStringList{QStringLiteral("收入表")});
        const bool bRight = QLatin1String(typed) != QLatin1String("wrong");
        EXPECT_EQ(messages.last().endsWith(QStringLiteral("\n下列报表未能导出（读密码未通过）：12、12\\3")),
                  !bRight);
        // The archive carries the reports' cells in the user's folder, so neither the group nor
        // others may read it.
        EXPECT_EQ(QFile::permissions(strPath) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
        CBbExchange receiver(&target, nullptr, kIdentity, CreateYearTables);
        QList<BbExchangeRow> stored;
        QString strUnit;
        ASSERT_TRUE(receiver.OpenDataFile(strPath, stored, strUnit));
        // With the wrong password an archive is still written and can be opened, but it lists no
        // reports.
        EXPECT_EQ(stored.size(), bRight ? 2 : 0);
    }
}

TEST_F(BbExchangeTest, DamagedOrForeignFilesChangeNothing)
{
    const QString strPath = exportFile({{"20", "12", ""}});
    CBbExchange receiver(&target, nullptr, kIdentity, CreateYearTables);
    QList<BbExchangeRow> rows;
    QString strUnit;
    ASSERT_TRUE(receiver.OpenDataFile(strPath, rows, strUnit));
    ASSERT_EQ(rows.size(), 1);

    QFile damaged(dir.file("damaged.bbdata"));
    QFile original(strPath);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly) && damaged.open(QIODevice::WriteOnly));
    // Half of a good archive starts as a proper one does and breaks off later, while the second
    // file is wrong from its first byte. Both must fail in the same way.
    damaged.write(original.read(original.size() / 2));
    damaged.close();
    QFile foreign(dir.file("foreign.bbdata"));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write("not an archive at all, just some text");
    foreign.close();
    for (const QString& strBad : {damaged.fileName(), foreign.fileName()}) {
        SCOPED_TRACE(strBad.toStdString());
        messages.clear();
        // A new copy each round, so that the size checked below shows that a failed open leaves
        // the caller's list alone.
        QList<BbExchangeRow> kept = rows;
        EXPECT_FALSE(receiver.OpenDataFile(strBad, kept, strUnit));
        EXPECT_EQ(messages.last(), "打开文档失败。");
        EXPECT_EQ(kept.size(), 1);
        EXPECT_TRUE(receiver.IsDataFileOpen()) << "the file opened before stays";
    }
}

TEST_F(BbExchangeTest, TemporaryDatabasesLeaveNothingBehind)
{
    TempDir tmp;
    const QByteArray oldTmp = qgetenv("TMPDIR");
    // On Unix, Qt takes its temporary folder from TMPDIR, so this must be set before any exchange
    // makes its database there.
    qputenv("TMPDIR", tmp.path().toLocal8Bit());
    const QString strPath = exportFile({{"20", "12", ""}});
    {
        CBbExchange receiver(&target, nullptr, kIdentity, CreateYearTables);
        QList<BbExchangeRow> rows;
        QString strUnit;
        ASSERT_TRUE(receiver.OpenDataFile(strPath, rows, strUnit));
        // The single entry belongs to the open receiver, so what the finished export made is gone
        // by now. The inner block ends the receiver's life, and its own entry must go with it.
        EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 1);
    }
    qputenv("TMPDIR", oldTmp);
    EXPECT_TRUE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(BbExchangeTest, ClearPasswordsOfAnOlderArchiveArriveHashed)
{
    Database old;
    ASSERT_TRUE(CreateDatabase(&old, dir.file("old.mdb")));
    CreateYearTables(&old);
    ASSERT_TRUE(makeReport(1, 1, "旧表").SaveToDatabase(7, QString(), false, &old));
    // Puts the row into the older form, a clear password with an empty hash, after SaveToDatabase
    // has written it. The archive is then made with CQkMDBBak directly, so the export code can't
    // convert the password on its way out.
    old.execute("Update bbInfo Set sWritePsd='abc',sWritePsdHash='' Where nNo=7");
    ASSERT_TRUE(CQkMDBBak(&old, kIdentity).SaveArchive(dir.file("old.bbdata")));
    ASSERT_TRUE(importFile(dir.file("old.bbdata"), {"7"}));
    const QString stored = QueryScalarString(&target, "Select rtrim(sWritePsdHash) From bbInfo Where nNo=7");
    EXPECT_TRUE(IsReportPasswordHash(stored));
    EXPECT_TRUE(CheckReportPassword(stored, "abc"));
    EXPECT_EQ(QueryScalarString(&target, "Select rtrim(sWritePsd) From bbInfo Where nNo=7"), "");
}

TEST_F(BbExchangeTest, SettingsLiveInGroup9010OfTheParametersFile)
{
    Database params;
    ASSERT_TRUE(CreateDatabase(&params, dir.file("params.pst")));
    params.execute("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(200))");
    CBbExchange exchange(&db, &params, kIdentity, CreateYearTables);
    exchange.StorePath(0, "/a/out.bbdata");
    exchange.StorePath(1, "/a/in.bbdata");
    // The path given here differs from the stored one, and StoredPath(0) below must still return
    // the stored one. The unit name, in contrast, is kept by the export itself.
    EXPECT_TRUE(exchange.ExportReports({{"1", "12", ""}}, "本单位", dir.file("x.bbdata"), {}));
    EXPECT_EQ(exchange.StoredPath(0), "/a/out.bbdata");
    EXPECT_EQ(exchange.StoredPath(1), "/a/in.bbdata");
    EXPECT_EQ(exchange.StoredUnit(), "本单位");
    EXPECT_EQ(QueryScalarString(&params, "Select rtrim(CSNA) From SYSCSTAB Where CS=9010 And CSN=2"),
              "上报表单位名称");
    EXPECT_TRUE(CBbExchange::DefaultPath("本单位").endsWith("/本单位报表数据.bbdata"));
    EXPECT_TRUE(CBbExchange::DefaultPath("甲/乙").endsWith("/甲_乙报表数据.bbdata"))
        << "a unit's \"/\" names no folder";
}
