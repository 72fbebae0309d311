#include "AdminDlgFixture.h"
#include "ShellUiFixture.h"

#include "common/SysCsTabRow.h"
#include "common/ui/QkEdit.h"
#include "platform/FaultHook.h"
#include "platform/FileUse.h"
#include "platform/MessageRecorder.h"
#include "shell/FileCompaction.h"
#include "shell/FileVersion.h"
#include "shell/NewYearFile.h"
#include "module/OperatorPassword.h"
#include "shell/ui/NewYearFileDlg.h"
#include "support/FileMode.h"
#include "support/ImmutableFolder.h"
#include "support/TabChain.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QInputDialog>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {
// The page tables the form framework adds to every year file.
void installPageTables(CQkApp& app)
{
    app.SetPageSetHooks({[](Database* pDb) {
                             pDb->execute("CREATE TABLE QKPAGESET(nFlag Long, sMode Char(10))");
                             pDb->execute("CREATE TABLE FIELDWIDTH(nFlag Long, nWidth Long)");
                             pDb->execute("CREATE TABLE QKFONT(nFlag Long, sFont Char(40))");
                         },
                         {}});
}
} // namespace

TEST(NewYearFile, AccountFolderIsNormalised)
{
    TempDir dir;
    struct Case
    {
        const char* name;
        QString typed;
        QString normalised;
    } cases[] = {
        {"trailing separator added", dir.file("a/b"), dir.file("a/b/")},
        {"kept", dir.file("a/"), dir.file("a/")},
        {"relative", "data/2024set", ""},
        {"double separator", dir.path() + "/a//b", ""},
        {"asterisk", dir.file("a*b"), ""},
        {"colon", dir.file("c:d"), ""},
        {"backslash", dir.file("a\\b"), ""},
        {"parent part", dir.file("a/../b"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NormalizeAccountFolder(c.typed), c.normalised);
    }
    EXPECT_TRUE(QFileInfo(dir.file("a/b")).isDir()) << "missing levels are made";
}

TEST(NewYearFile, SourceYearIsTheNearestEarlierOne)
{
    const QStringList years{"2023", "2025"};
    EXPECT_EQ(ChooseSourceYear(years, 2024), "2023");
    EXPECT_EQ(ChooseSourceYear(years, 2026), "2025");
    EXPECT_EQ(ChooseSourceYear(years, 2022), "2023");
    EXPECT_EQ(ChooseSourceYear({}, 2022), "");
}

TEST(NewYearFile, ListsOnlyFilesThatOpenAsYearFiles)
{
    TempDir dir;
    TestApp app;
    app.InitIdentity();
    ASSERT_TRUE(app.makeYearFile(dir.file("2023.gzd"), 2023));
    ASSERT_TRUE(QFile::copy(dir.file("2023.gzd"), dir.file("2024.gzd"))) << "its unit row says 2023";
    ASSERT_TRUE(QFile::copy(dir.file("2023.gzd"), dir.file("abcd.gzd")));
    EXPECT_EQ(ListYearFiles(dir.path(), "gzd"), QStringList{"2023"});
}

// Regression: the file was built under its final name statement by
// statement, so a failure or a crash left a year file without its rights or
// calendar, or one that blocked making that year again.
TEST(NewYearFile, IsBuiltBesideAndNamedOnlyWhenWhole)
{
    TempDir dir;
    TestApp app;
    app.InitIdentity();
    const QString file = dir.file("2024.gzd");
    QString detail;
    int nth = 1;
    for (;; ++nth) {
        FaultHook::FailStatement(nth);
        const NewYearResult result = BuildYearFile(app, file, 2024, nullptr, &detail);
        if (FaultHook::Clear()) {
            ASSERT_EQ(result, NewYearResult::Created) << "every statement of the build was failed in turn";
            break;
        }
        if (result == NewYearResult::Created) {
            QFile::remove(file); // a failure the build may pass over (the version row)
            continue;
        }
        ASSERT_EQ(result, NewYearResult::CreateFailed) << nth;
        ASSERT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList()) << nth;
    }
    EXPECT_GT(nth, 20);
    CQkEnvironment env;
    ASSERT_TRUE(env.Open(file, "101", true, "gzd"));
    EXPECT_TRUE(env.LoadRights());
    EXPECT_EQ(QueryScalarInt(env.GetDatabase(), "SELECT Count(*) FROM SysCsTab WHERE Cs=4"), 13);
    EXPECT_EQ(BuildYearFile(app, file, 2024, nullptr, &detail), NewYearResult::Busy) << "open in env";
    env.Close();
    EXPECT_EQ(BuildYearFile(app, file, 2024, nullptr, &detail), NewYearResult::CreateFailed)
        << "never over an existing file";
    EXPECT_EQ(BuildYearFile(app, dir.file("missing/2024.gzd"), 2024, nullptr, &detail),
              NewYearResult::CreateFailed)
        << "a folder that cannot be written is no file in use";
}

TEST(NewYearFile, ALeftoverOfAnInterruptedBuildGoesAtTheNextAttempt)
{
    TempDir dir;
    TestApp app;
    app.InitIdentity();
    const QString file = dir.file("2024.gzd");
    {
        QFile junk(file + ".new");
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write("half");
    }
    QString detail;
    FaultHook::FailNextRename();
    EXPECT_EQ(BuildYearFile(app, file, 2024, nullptr, &detail), NewYearResult::CreateFailed);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
    EXPECT_EQ(BuildYearFile(app, file, 2024, nullptr, &detail), NewYearResult::Created);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"2024.gzd", "2024.gzd.lock"}));
    EXPECT_EQ(FileMode(file), 0600);
}

// Regression: the log said "建立年数据文件" while the file was still being
// built, so a build cut short was logged as made.
TEST_F(AdminDlgTest, ANewYearFileIsLoggedOnceItStandsUnderItsName)
{
    installPageTables(app);
    ASSERT_TRUE(app.makeYearFile(dir.file("2023.gzd"), 2023));
    Database src;
    ASSERT_TRUE(OpenDatabase(&src, dir.file("2023.gzd")));
    QString detail;
    FaultHook::FailNextRename();
    EXPECT_EQ(BuildYearFile(app, dir.file("2025.gzd"), 2025, &src, &detail), NewYearResult::CreateFailed);
    EXPECT_EQ(logNotes(5), QStringList());
    EXPECT_EQ(BuildYearFile(app, dir.file("2025.gzd"), 2025, &src, &detail), NewYearResult::Created)
        << detail.toStdString();
    EXPECT_EQ(logNotes(5), QStringList{"建立年数据文件：2025"});
}

// Once the fault: under a path too long for the database engine the build
// failed without a reason and left "<year>.gzd.new" and its lock file behind.
TEST(NewYearFile, APathTooLongForTheEngineIsRefusedBeforeAnythingIsMade)
{
    TempDir dir;
    TestApp app;
    app.InitIdentity();
    const QString deep = dir.file(QString(80, u'长') + "/" + QString(80, u'路'));
    ASSERT_TRUE(QDir().mkpath(deep));
    QString detail;
    EXPECT_EQ(BuildYearFile(app, deep + "/2024.gzd", 2024, nullptr, &detail), NewYearResult::PathTooLong);
    EXPECT_EQ(QDir(deep).entryList(QDir::Files | QDir::Hidden), QStringList());
}

class NewYearFileDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app.InitIdentity();
        folder = dir.file("甲单位");
    }
    QString file(const QString& year) const { return folder + "/" + year + ".gzd"; }
    // A year file of the account set, with the tables a copy carries.
    void makeEarlierYear(int nYear)
    {
        installPageTables(app);
        QDir().mkpath(folder);
        ASSERT_TRUE(app.makeYearFile(file(QString::number(nYear)), nYear));
    }

    TempDir dir;
    TestApp app;
    QString folder;
    MessageRecorder rec;
};

TEST_F(NewYearFileDlgTest, FirstFileOfAnAccountSetGetsTheDefaultRows)
{
    CNewYearFileDlg dlg(app, folder);
    EXPECT_EQ(dlg.yearList()->count(), 0);
    for (const char* year : {"1989", "202", "2024"}) {
        dlg.yearEdit()->setText(year);
        EXPECT_EQ(dlg.newButton()->isEnabled(), QString(year) == "2024") << year;
    }
    rec.answer({Msg::IdYes});
    dlg.accept();
    EXPECT_EQ(dlg.result(), 0) << "the dialog stays open";
    EXPECT_EQ(rec.texts(), QStringList({"真的要在：\n" + folder + "\n位置下建立2024年的数据文件吗？",
                                        "年度文件“" + folder + "/2024.gzd” 创建成功！"}));
    EXPECT_EQ(dlg.m_strCreatedFolder, folder + "/");
    EXPECT_EQ(dlg.m_strCreatedYear, "2024");
    ASSERT_EQ(dlg.yearList()->count(), 1);
    EXPECT_FALSE(dlg.newButton()->isEnabled()) << "2024 exists now";

    CQkEnvironment env;
    ASSERT_TRUE(env.Open(file("2024"), "101", true, "gzd"));
    EXPECT_EQ(env.GetUnitName(), "××单位");
    EXPECT_EQ(QueryScalarInt(env.GetDatabase(), "SELECT Count(*) FROM SysCsTab WHERE Cs=4"), 13);
}

// Regression: Tab went from 新建 to the browse button beside the folder at
// the top and on to 关闭.
TEST_F(NewYearFileDlgTest, TabFollowsTheLayout)
{
    CNewYearFileDlg dlg(app, folder);
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    dlg.yearEdit()->setText("2030"); // 新建 takes the focus only when enabled
    dlg.folderEdit()->setFocus();
    const auto name = [&dlg](QWidget* pWidget) {
        if (const auto* pButton = qobject_cast<QPushButton*>(pWidget))
            return pButton->text();
        return pWidget == dlg.folderEdit() ? QString("账套文件夹")
               : pWidget == dlg.yearEdit() ? QString("年度")
               : pWidget == dlg.yearList() ? QString("年度文件")
                                           : QString(pWidget->metaObject()->className());
    };
    EXPECT_EQ(TabChain(&dlg, name),
              QStringList({"账套文件夹", "&B", "年度", "年度文件", "&N.新建", "&X.关闭"}));
}

TEST_F(NewYearFileDlgTest, LaterYearIsFilledFromTheNearestEarlierYear)
{
    makeEarlierYear(2023);
    {
        Database db;
        ASSERT_TRUE(OpenDatabase(&db, file("2023")));
        db.execute("UPDATE SYSTAB SET NA='甲单位''s'");
        db.execute("INSERT INTO OPR(OPNO,NA,PSD) VALUES('103','张三','')");
        db.execute("UPDATE SysCsTab SET CsVal='20230305' WHERE Cs=4 AND CsN=3");
        db.execute("INSERT INTO SysCsTab(Cs,CsN,CsNa,CsVal) VALUES(9000,1,'','x')");
    }
    CNewYearFileDlg dlg(app, folder);
    ASSERT_EQ(dlg.yearList()->count(), 1);
    dlg.yearEdit()->setText("2024");
    rec.answer({Msg::IdYes, Msg::IdNo});
    dlg.accept();
    EXPECT_EQ(rec.last(), "年度文件“" + folder + "/2024.gzd” 创建成功！\n\n要执行2023─→2024年数据结转吗？");
    EXPECT_EQ(dlg.yearList()->count(), 2);

    CQkEnvironment env;
    ASSERT_TRUE(env.Open(file("2024"), "101", true, "gzd"));
    Database* db = env.GetDatabase();
    EXPECT_EQ(env.GetUnitName(), "甲单位's");
    EXPECT_EQ(QueryScalarInt(db, "SELECT Count(*) FROM OPR"), 3);
    EXPECT_EQ(QueryScalarString(db, "SELECT CsVal FROM SysCsTab WHERE Cs=4 AND CsN=3"), "20240305");
    EXPECT_EQ(QueryScalarString(db, "SELECT CsVal FROM SysCsTab WHERE Cs=4 AND CsN=13"), "20241231");
    EXPECT_EQ(QueryScalarInt(db, "SELECT Count(*) FROM SysCsTab WHERE Cs=9000"), 0);
}

// 29 February moved into a common year becomes the 28th, and a month then
// starting no later than the one before starts a day after it; into a leap
// year it stays.
TEST_F(NewYearFileDlgTest, ACalendarMovedFromALeapYearKeepsOnlyRealDays)
{
    makeEarlierYear(2024);
    Database src;
    ASSERT_TRUE(OpenDatabase(&src, file("2024")));
    struct Case
    {
        QStringList starts; // the source's January to April
        int nYear;
        QStringList moved;
    };
    QString detail;
    for (const Case& c : {Case{{"20240101", "20240201", "20240229", "20240401"},
                               2025,
                               {"20250101", "20250201", "20250228", "20250401"}},
                          Case{{"20240101", "20240201", "20240229", "20240401"},
                               2028,
                               {"20280101", "20280201", "20280229", "20280401"}},
                          Case{{"20240101", "20240228", "20240229", "20240401"},
                               2026,
                               {"20260101", "20260228", "20260301", "20260401"}},
                          Case{{"20240228", "20240229", "20240301", "20240302"},
                               2027,
                               {"20270228", "20270301", "20270302", "20270303"}}}) {
        for (int n = 0; n < c.starts.size(); ++n)
            src.execute("UPDATE SysCsTab SET CsVal=? WHERE Cs=4 AND CsN=?", {c.starts[n], n + 1});
        const QString path = file(QString::number(c.nYear));
        ASSERT_EQ(BuildYearFile(app, path, c.nYear, &src, &detail), NewYearResult::Created)
            << detail.toStdString();
        Database db;
        ASSERT_TRUE(OpenDatabase(&db, path));
        QStringList moved;
        for (int n = 1; n <= 4; ++n)
            moved.append(QueryScalarString(&db, "SELECT CsVal FROM SysCsTab WHERE Cs=4 AND CsN=?", {n}));
        EXPECT_EQ(moved, c.moved) << c.nYear;
        EXPECT_EQ(QueryScalarString(&db, "SELECT CsVal FROM SysCsTab WHERE Cs=4 AND CsN=5"),
                  QString::number(c.nYear) + "0501");
    }
}

// Regression: the new file held its own version row beside the one the
// earlier year brought and read as made by this program, so that the login
// took a newer program's data it refuses in the year they came from.
TEST_F(NewYearFileDlgTest, ANewYearKeepsTheVersionOfTheDataItIsFilledFrom)
{
    makeEarlierYear(2024);
    Database src;
    ASSERT_TRUE(OpenDatabase(&src, file("2024")));
    const struct
    {
        const char* version; // of the earlier year; "" as this program stamps it
        int nYear;
        CFileVersion::Compare compare;
    } cases[] = {{"", 2025, CFileVersion::Same}, {"9999 99", 2026, CFileVersion::Newer}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nYear);
        if (*c.version)
            src.execute("UPDATE SysCsTab SET CsVal=? WHERE Cs=9133 AND CsN=1", {c.version});
        QString detail;
        const QString path = file(QString::number(c.nYear));
        ASSERT_EQ(BuildYearFile(app, path, c.nYear, &src, &detail), NewYearResult::Created);
        Database db;
        ASSERT_TRUE(OpenDatabase(&db, path));
        EXPECT_EQ(QueryScalarInt(&db, "SELECT Count(*) FROM SysCsTab WHERE Cs=9133 AND CsN=1"), 1);
        EXPECT_EQ(ReadFileVersion(&db).CompareWith(app.GetDbMajorVersion(), app.GetDbMinorVersion()),
                  c.compare);
    }
}

// Regression: the quick transfer said "结转完毕！" whatever its items did.
TEST_F(NewYearFileDlgTest, QuickTransferReportsItsFailedItems)
{
    // Item 2 writes a row and then fails: its row must not stay.
    class Module : public TestModule
    {
    public:
        Module() : TestModule(6) { transferItems = {1, 2}; }
        bool TransferItem(int, int nItem, Database*, Database* pDst,
                          const std::function<void(const QString&)>&) override
        {
            pDst->execute("INSERT INTO SysCsTab(Cs,CsN,CsNa,CsVal) VALUES(7000,?,'','')", {nItem});
            return nItem == 1;
        }
    } module;
    app.AddDataType(&module);
    makeEarlierYear(2023);
    CNewYearFileDlg dlg(app, folder);
    dlg.yearEdit()->setText("2024");
    rec.answer({Msg::IdYes, Msg::IdYes});
    dlg.accept();
    EXPECT_EQ(rec.last(), "下列项目未能结转：\n2");

    Database db;
    ASSERT_TRUE(OpenDatabase(&db, file("2024")));
    EXPECT_EQ(QueryScalarString(&db, "SELECT group_concat(CsN) FROM SysCsTab WHERE Cs=7000"), "1");
}

// Regression: the path was built by chained arg(), so a "%1" in the folder's
// name took the year's place.
TEST_F(NewYearFileDlgTest, PercentSignsInTheFolderNameAreKept)
{
    folder = dir.file("a%1b");
    makeEarlierYear(2023);
    CNewYearFileDlg dlg(app, folder);
    dlg.yearEdit()->setText("2024");
    rec.answer({Msg::IdYes, Msg::IdNo});
    dlg.accept();
    EXPECT_EQ(rec.last(), "年度文件“" + folder + "/2024.gzd” 创建成功！\n\n要执行2023─→2024年数据结转吗？");
    EXPECT_TRUE(QFile::exists(file("2024")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"a%1b"}));
}

TEST_F(NewYearFileDlgTest, AFailedCopyLeavesNoHalfMadeFile)
{
    QDir().mkpath(folder);
    ASSERT_TRUE(app.makeYearFile(file("2023"), 2023));
    CNewYearFileDlg dlg(app, folder);
    dlg.yearEdit()->setText("2024");
    rec.answer({Msg::IdYes});
    dlg.accept(); // without the form framework the page tables cannot be copied
    EXPECT_EQ(rec.last(), "从年度文件“" + folder + "/2023.gzd”拷贝信息失败！");
    EXPECT_FALSE(QFile::exists(file("2024")));
    EXPECT_EQ(dlg.m_strCreatedYear, "");
}

// Once the fault: a refused paste into the folder emptied the list of the
// folder the edit kept, and offered 新建 for a year it holds.
TEST_F(NewYearFileDlgTest, ARefusedFolderKeepsItsYears)
{
    makeEarlierYear(2023);
    CNewYearFileDlg dlg(app, folder);
    ASSERT_EQ(dlg.yearList()->count(), 1);
    dlg.folderEdit()->selectAll();
    dlg.folderEdit()->insert(dir.file("丙'公司"));
    EXPECT_EQ(dlg.folderEdit()->text(), folder);
    EXPECT_EQ(dlg.yearList()->count(), 1);
    dlg.yearEdit()->setText("2023");
    EXPECT_FALSE(dlg.newButton()->isEnabled());
}

// Once the fault: the folder edit counted characters, not bytes, so a pasted
// folder of 200 Chinese characters (400 bytes) was taken whole, and a longer
// one was cut to another folder's name.
TEST_F(NewYearFileDlgTest, APastedFolderKeepsTheByteLimit)
{
    const struct
    {
        const char* name;
        QString pasted;
        bool bTaken;
    } cases[] = {
        {"260 bytes", "/" + QString(129, u'甲') + "a", true},
        {"400 bytes in 200 characters", "/" + QString(200, u'乙'), false},
        {"261 characters", "/" + QString(260, u'a'), false},
    };
    CNewYearFileDlg dlg(app, folder);
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    dlg.folderEdit()->setFocus();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dlg.folderEdit()->setText(folder);
        dlg.folderEdit()->selectAll();
        QApplication::clipboard()->setText(c.pasted);
        rec.clear();
        QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
        QApplication::sendEvent(dlg.folderEdit(), &paste);
        EXPECT_EQ(dlg.folderEdit()->text(), c.bTaken ? c.pasted : folder);
        EXPECT_EQ(rec.texts(), c.bTaken ? QStringList() : QStringList{"账套文件夹名不能超过260个字节！"});
    }
}

// Once the fault: a blank before or after the folder emptied the list while
// the file was made in the folder without it, so a year was made with the
// default rows beside the years it should have been filled from.
TEST_F(NewYearFileDlgTest, AFolderTypedWithOuterBlanksIsListedAndUsedWithoutThem)
{
    makeEarlierYear(2023);
    {
        Database db;
        ASSERT_TRUE(OpenDatabase(&db, file("2023")));
        db.execute("INSERT INTO OPR(OPNO,NA,PSD) VALUES('103','张三','')");
    }
    for (const QString& typed : {" " + folder, folder + " "}) {
        SCOPED_TRACE(typed.toStdString());
        CNewYearFileDlg dlg(app, folder);
        dlg.folderEdit()->setText(typed);
        dlg.OnFolderChanged();
        EXPECT_EQ(dlg.yearList()->count(), 1);
        dlg.yearEdit()->setText("2023");
        EXPECT_FALSE(dlg.newButton()->isEnabled());

        dlg.yearEdit()->setText("2024");
        rec.answer({Msg::IdYes, Msg::IdNo});
        dlg.accept();
        EXPECT_EQ(rec.last(),
                  "年度文件“" + folder + "/2024.gzd” 创建成功！\n\n要执行2023─→2024年数据结转吗？");
        {
            Database db;
            ASSERT_TRUE(OpenDatabase(&db, file("2024")));
            EXPECT_EQ(QueryScalarInt(&db, "SELECT Count(*) FROM OPR"), 3);
        }

        ASSERT_EQ(dlg.yearList()->currentItem()->text(), "2024");
        WhenModal<QInputDialog>([](QInputDialog* p) { p->accept(); });
        rec.answer({Msg::IdYes});
        dlg.OnDeleteYear();
        EXPECT_FALSE(QFile::exists(file("2024")));
        EXPECT_EQ(dlg.yearList()->count(), 1);
    }
}

// The folder typed may be short and still lie, through a link, too deep for
// the engine: 新建 says so before it makes any folder level.
TEST_F(NewYearFileDlgTest, AFolderTooDeepForTheEngineIsRefusedBeforeAnythingIsMade)
{
    const QString deep = dir.file(QString(80, u'长') + "/" + QString(80, u'路'));
    ASSERT_TRUE(QDir().mkpath(deep));
    ASSERT_TRUE(QFile::link(deep, dir.file("l")));
    const QString typed = dir.file("l/新建年度");
    CNewYearFileDlg dlg(app, typed);
    dlg.yearEdit()->setText("2027");
    rec.answer({Msg::IdYes});
    dlg.accept();
    EXPECT_EQ(rec.last(),
              "创建年度文件“" + typed + "/2027.gzd” 失败！\n路径太长，请选用路径较短的账套文件夹。");
    EXPECT_FALSE(QFileInfo::exists(deep + "/新建年度")) << "no folder level is made for it";
    EXPECT_EQ(dlg.m_strCreatedYear, "");
}

TEST_F(NewYearFileDlgTest, InvalidFolderIsRefused)
{
    CNewYearFileDlg dlg(app, dir.file("a*b"));
    dlg.yearEdit()->setText("2024");
    rec.answer({Msg::IdYes});
    dlg.accept();
    EXPECT_EQ(rec.last(), "账套文件夹名无效！");
}

// Regression: a plain Yes deleted a year's data; the system manager's password is asked first.
TEST_F(NewYearFileDlgTest, DeletingAYearFileAsksForTheSystemManagersPassword)
{
    QDir().mkpath(folder);
    ASSERT_TRUE(app.makeYearFile(file("2024"), 2024));
    {
        Database db;
        ASSERT_TRUE(OpenDatabase(&db, file("2024")));
        db.execute("UPDATE OPR SET PSDHASH=? WHERE OPNO='101'", {HashOperatorPassword("secret")});
    }
    CNewYearFileDlg dlg(app, folder);
    dlg.yearList()->setCurrentRow(0);

    WhenModal<QInputDialog>([](QInputDialog* p) {
        p->setTextValue("wrong");
        p->accept();
    });
    dlg.OnDeleteYear();
    EXPECT_EQ(rec.last(), "系统操作员口令有误，请重输！");
    EXPECT_TRUE(QFile::exists(file("2024")));

    // Another user has the file open: removing it would pull it from under them.
    {
        Database other;
        ASSERT_TRUE(OpenDatabase(&other, file("2024")));
        WhenModal<QInputDialog>([](QInputDialog* p) {
            p->setTextValue("secret");
            p->accept();
        });
        rec.answer({Msg::IdYes});
        dlg.OnDeleteYear();
        EXPECT_EQ(rec.last(), FileInUseMessage(file("2024")));
        EXPECT_TRUE(QFile::exists(file("2024")));
    }
    // The year open in the program itself is not another user's.
    ASSERT_TRUE(app.YearFile().Open(file("2024"), "101", false, "gzd"));
    WhenModal<QInputDialog>([](QInputDialog* p) {
        p->setTextValue("secret");
        p->accept();
    });
    rec.answer({Msg::IdYes});
    dlg.OnDeleteYear();
    EXPECT_EQ(rec.last(), "删除年度数据文件：\n" + file("2024") + "\n失败！");
    EXPECT_TRUE(QFile::exists(file("2024")));
    app.YearFile().Close();

    WhenModal<QInputDialog>([](QInputDialog* p) {
        p->setTextValue("secret");
        p->accept();
    });
    rec.answer({Msg::IdYes});
    dlg.OnDeleteYear();
    EXPECT_EQ(rec.last(), file("2024") + "\n真的要删除此年度数据文件吗？");
    EXPECT_FALSE(QFile::exists(file("2024")));
    EXPECT_EQ(dlg.yearList()->count(), 0);
}

// Regression: a year file whose extension is in capitals (2023.GZD) is listed
// and opened as 2023, but its deletion looked for 2023.gzd and said it failed.
TEST_F(NewYearFileDlgTest, AYearFileNamedInCapitalsIsDeleted)
{
    QDir().mkpath(folder);
    const QString capitals = folder + "/2023.GZD";
    ASSERT_TRUE(app.makeYearFile(capitals, 2023));
    CNewYearFileDlg dlg(app, folder);
    ASSERT_EQ(dlg.yearList()->count(), 1);
    dlg.yearList()->setCurrentRow(0);
    WhenModal<QInputDialog>([](QInputDialog* p) { p->accept(); });
    rec.answer({Msg::IdYes});
    dlg.OnDeleteYear();
    EXPECT_EQ(rec.texts(), QStringList{capitals + "\n真的要删除此年度数据文件吗？"});
    EXPECT_FALSE(QFile::exists(capitals));
    EXPECT_EQ(dlg.yearList()->count(), 0);
}

// Regression: in a folder nothing can be written in the deletion named
// another user who had the file open, though nobody had.
TEST_F(NewYearFileDlgTest, DeletingInAFolderThatCannotBeWrittenBlamesNoOtherUser)
{
    QDir().mkpath(folder);
    ASSERT_TRUE(app.makeYearFile(file("2023"), 2023));
    QFile::remove(FileUseLockPath(file("2023")));
    const ImmutableFolder immutable(folder);
    if (!immutable.isSet())
        GTEST_SKIP() << "this file system or user cannot make a folder unwritable";
    CNewYearFileDlg dlg(app, folder);
    ASSERT_EQ(dlg.yearList()->count(), 1);
    dlg.yearList()->setCurrentRow(0);
    WhenModal<QInputDialog>([](QInputDialog* p) { p->accept(); });
    rec.answer({Msg::IdYes});
    dlg.OnDeleteYear();
    EXPECT_EQ(rec.last(), "删除年度数据文件：\n" + file("2023") + "\n失败！");
    EXPECT_TRUE(QFile::exists(file("2023")));
}
