/*
 * Drives the login with a scripted frame in place of the windows: a test sets the dialog's answer
 * in the frame's fields, calls Login and compares what the application asked of the frame, what it
 * told the user and what it left in the files. The fixture starts each test with no remembered
 * settings, one year file and one module. A first login that fails just returns false, while a
 * later one that fails also ends the program through the frame with code 0. The tests after these
 * call the placement, password, operator, version and calendar rules directly, without a login.
 */
#include "ShellFixture.h"

#include "common/SysCsTabRow.h"
#include "common/QkRegistry.h"
#include "common/QkShell.h"
#include "platform/MessageRecorder.h"
#include "platform/SettingsKey.h"
#include "shell/FileVersion.h"
#include "shell/OperatorAdmin.h"
#include "module/OperatorPassword.h"
#include "shell/OperatorRecord.h"
#include "shell/QkAppFrame.h"

#include "support/DamagedPage.h"
#include "support/FileBytes.h"
#include "support/FileMode.h"
#include "support/StoredPassword.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

namespace {
// Windows for the login: the dialog answers as the test scripted it.
class TestFrame : public CQkAppFrame
{
public:
    bool RunLoginDialog(CLoginChoice& choice) override
    {
        // Copied before anything is filled in, so a test sees what the application proposed, also
        // when the dialog is then cancelled.
        seen = choice;
        ++dialogs;
        if (!answer)
            return false;
        choice.m_strFile = file;
        choice.m_strOperatorNo = operatorNo;
        return true;
    }
    void UpdateFrameTitle() override { ++titles; }
    QSize ClientSize() const override { return {1000, 800}; }
    void PlaceTemplateBox(int w, int h, int side) override { placed = {w, h, side}; }
    void ShowTemplateBox(bool show) override { boxShown = show; }
    void ExitProgram(int code) override { exitCode = code; }
    bool IsDocumentOpen() const override { return false; }
    void RefreshModuleWnd(CQkDataType* pType) override { refreshed.append(pType); }
    void FocusModulePage() override {}
    bool OpenLogView() override { return false; }
    bool HasLogView() const override { return false; }

    // False plays a user who cancels the dialog; the choice then goes back unchanged.
    bool answer = true;
    QString file;
    QString operatorNo;
    CLoginChoice seen;
    int dialogs = 0;
    int titles = 0;
    QList<int> placed;
    bool boxShown = false;
    // Stays -1 as long as the application has not asked to end; 0 would not do as a start value,
    // since that is the code a failed later login passes.
    int exitCode = -1;
    QList<CQkDataType*> refreshed;
};
} // namespace

class LoginTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A login stores its file and operator in the settings, which outlive the test. Without
        // this the first dialog could be offered a file from an earlier test, where an empty name
        // is expected.
        CQkRegistry().DeleteKeyTree(SettingsRoot::CurrentUser, "Software\\RiZeraz\\Vodi");
        app.InitIdentity();
        app.SetFrame(&frame);
        ASSERT_TRUE(app.makeYearFile(dir.file("2024.gzd"), 2024));
        frame.file = dir.file("2024.gzd");
        // Operator 102 has right 0006 but not 0001, which 101 has, so a session that slipped into
        // another operator's rights shows up in HasRight.
        frame.operatorNo = "102";
        app.AddDataType(&module);
    }
    TempDir dir;
    TitledApp app;
    TestFrame frame;
    TestModule module{6};
    MessageRecorder rec;
};

TEST_F(LoginTest, FirstLoginBringsTheProgramOntoTheChosenFile)
{
    // An empty path sends the login through the dialog; with a path given, the dialog is not
    // shown.
    ASSERT_TRUE(app.Login(QString()));
    EXPECT_EQ(frame.seen.m_strFile, "");
    EXPECT_EQ(frame.seen.m_strRootDir, GetDefaultDataFolder());
    EXPECT_TRUE(app.YearFile().IsOpen());
    EXPECT_EQ(app.YearFile().GetOperatorNo(), "102");
    EXPECT_TRUE(app.HasRight("0006"));
    EXPECT_FALSE(app.HasRight("0001"));
    EXPECT_EQ(frame.titles, 1);
    EXPECT_TRUE(frame.boxShown);
    EXPECT_EQ(module.calls, QStringList({"tables"}));
    EXPECT_EQ(frame.refreshed, QList<CQkDataType*>{&module}) << "the page follows its tables";

    Database* db = &app.YearFile().m_db;
    EXPECT_EQ(QueryScalarString(db, "SELECT CsVal FROM SysCsTab WHERE Cs=9133 AND CsN=2"),
              "泓岳丰工资软件（A4.6.22版）");
    // Both operators must have a hash and an empty clear-text column, not only the one who signed
    // in.
    EXPECT_EQ(QueryScalarInt(db, "SELECT Count(*) FROM OPR WHERE PSD='' AND PSDHASH LIKE 'pbkdf2-sha256$*'"),
              2);
    // The log lies beside its data file and takes its name from it: 2024.gzd gives 2024_gzd.slg.
    EXPECT_TRUE(QFile::exists(dir.file("2024_gzd.slg")));
    // Read and write for the owner, nothing for the group or others.
    EXPECT_EQ(FileMode(dir.file("2024_gzd.slg")), 0600);
    EXPECT_EQ(QueryScalarInt(app.GetLogDatabase(), "SELECT Count(*) FROM QkTask"), 1);

    QString file, opno, root;
    int mode = -1, style = -1;
    // Reads the settings back from where they are stored, so this proves that the login saved them
    // and not just that the application holds them in memory.
    ASSERT_TRUE(CQkEnvironment::ReadLastLogin(file, opno, "Vodi", "A4.6", root, &mode, &style));
    EXPECT_EQ(file, dir.file("2024.gzd"));
    EXPECT_EQ(opno, "102");
    EXPECT_EQ(mode, 1);
}

// Regression: a year file whose log could not be used left every other year
// file unlogged for the rest of the run, without a word.
TEST_F(LoginTest, ALogThatFailedStopsLoggingOnlyUntilTheNextLogin)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("b"));
    ASSERT_TRUE(app.makeYearFile(dir.file("b/2025.gzd"), 2025));
    QFile log(dir.file("2024_gzd.slg"));
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    // The bytes lack the header every SQLite file begins with, so the log exists but cannot be
    // opened as a database.
    log.write(QByteArray(4096, 'x'));
    log.close();
    ASSERT_TRUE(app.Login(QString()));
    const QString told = "日志文件 “" + dir.file("2024_gzd.slg") + "” 无法打开，本次注册期间不记录操作日志！";
    EXPECT_EQ(rec.texts(), QStringList{told});
    EXPECT_FALSE(app.GetLogDatabase()->isOpen());
    // Once the fault: the switch was turned off in memory, so the commands
    // that need the log said it was off, though the stored switch is on.
    EXPECT_TRUE(app.IsLogOn());
    rec.clear();
    app.OnCompactLogFile();
    EXPECT_EQ(rec.texts(), QStringList{told});
    // A log that cannot be used must not end the program; the login above succeeded all the same.
    EXPECT_EQ(frame.exitCode, -1);

    frame.file = dir.file("b/2025.gzd");
    ASSERT_TRUE(app.Login(QString()));
    EXPECT_TRUE(app.IsLogOn());
    // One task in the new log shows that logging started again by itself, with no one touching the
    // switch.
    EXPECT_EQ(QueryScalarInt(app.GetLogDatabase(), "SELECT Count(*) FROM QkTask"), 1);
    EXPECT_EQ(app.GetLogDatabase()->path(), dir.file("b/2025_gzd.slg"));
}

TEST_F(LoginTest, FirstLoginCancelledOrWithABadFileFails)
{
    frame.answer = false;
    EXPECT_FALSE(app.Login(QString()));
    QFile::copy(dir.file("2024.gzd"), dir.file("2025.gzd"));
    // Leaves the owner the right to read and takes away the right to write, which is what the
    // login has to notice.
    QFile::setPermissions(dir.file("2025.gzd"), QFileDevice::ReadOwner);
    frame.answer = true;
    EXPECT_FALSE(app.Login(dir.file("2025.gzd")));
    // One message for two failed logins: cancelling the dialog says nothing, and only the
    // read-only file is reported.
    EXPECT_EQ(rec.texts(), QStringList{"泓岳丰账务数据文件不能是只读文件！"});
    EXPECT_EQ(frame.dialogs, 1);
}

// Regression: while another instance wrote, login waited and then said
// "无法打开此文件！", as it does of a damaged file.
TEST_F(LoginTest, AFileLockedByAnotherWriterIsInUseNotDamaged)
{
    Database writer;
    ASSERT_TRUE(OpenDatabase(&writer, dir.file("2024.gzd")));
    // Takes the exclusive lock at once instead of waiting for a first write, so the login meets a
    // locked file from its first read.
    writer.execute("BEGIN EXCLUSIVE");
    EXPECT_FALSE(app.Login(dir.file("2024.gzd")));
    EXPECT_EQ(rec.texts(), QStringList{"此文件正被其他用户使用，请稍后再试！"});
    writer.execute("ROLLBACK");
}

// A year file damaged past its first page, as a bad sector or a torn copy
// leaves it (8 bytes changed). Regression: four such files in five logged in
// and the clerk later met the engine's English in a report. Now damage in
// what the login reads refuses it, in Chinese, naming the file and where to
// turn; damage beyond is told by the check the login leaves running, and the
// login goes on so that the file can be restored or checked.
TEST_F(LoginTest, ADamagedYearFileIsToldAtLogin)
{
    const QString file = dir.file("2024.gzd");
    const YearFilePages pages = FillFormFormulas(file);
    QMap<QString, int> roots;
    {
        Database db;
        ASSERT_TRUE(OpenDatabase(&db, file));
        // The root page is where SQLite starts reading a table, so damage there is sure to be met
        // by any read of that table.
        for (const char* table : {"SYSTAB", "OPR"})
            roots[table] = QueryScalarInt(&db, "SELECT rootpage FROM sqlite_master WHERE name=?", {table});
    }
    // Taken once the block above has closed its connection; every case starts again from these
    // bytes.
    const QByteArray sound = ReadFileBytes(file);
    const struct
    {
        const char* name;
        int page;
        bool loggedIn;
    } cases[] = {
        {"the unit information, read to open", roots["SYSTAB"], false},
        {"the operators, read to open", roots["OPR"], false},
        {"form formulas, written last", pages.nCount, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the sound file back first, otherwise the damage of the earlier cases would add up
        // and a refusal could come from the wrong page.
        WriteFileBytes(file, sound);
        DamagePage(file, pages.nSize, c.page);
        // A new application and frame for each case make every login a first one, with no file
        // left open by the case before.
        TitledApp fresh;
        fresh.InitIdentity();
        TestFrame freshFrame;
        freshFrame.file = file;
        freshFrame.operatorNo = "102";
        fresh.SetFrame(&freshFrame);
        MessageRecorder messages;
        EXPECT_EQ(fresh.Login(QString()), c.loggedIn);
        EXPECT_EQ(fresh.YearFile().IsOpen(), c.loggedIn);
        if (c.loggedIn) {
            EXPECT_EQ(messages.texts(), QStringList()) << "the login waits for no check";
            // The damaged last page is not read by the login itself. Its message is there only
            // after the check left running has been finished, which is why the list is still empty
            // one line earlier.
            fresh.FinishFileCheck();
        }
        ASSERT_FALSE(messages.texts().isEmpty());
        EXPECT_EQ(messages.texts().first(),
                  "数据文件“" + file +
                      "”已损坏！\n请用“数据恢复”从备份件恢复该文件，或用“数据关系检测”检查其中的数据。");
        // The path is cut out first because it holds Latin letters of its own. Any that remain
        // would be engine text that slipped into the message.
        for (const QString& text : messages.texts())
            EXPECT_FALSE(QString(text).remove(file).contains(QRegularExpression("[A-Za-z]")))
                << text.toStdString();
    }
}

TEST_F(LoginTest, LaterLoginCancelledReopensTheSameFile)
{
    ASSERT_TRUE(app.Login(QString()));
    frame.answer = false;
    EXPECT_TRUE(app.Login(QString()));
    EXPECT_EQ(frame.seen.m_strFile, dir.file("2024.gzd"));
    // The dialog is also told who was signed in, not just which file was open.
    EXPECT_EQ(frame.seen.m_prevOperator.m_strCode, "102");
    EXPECT_EQ(app.YearFile().GetOperatorNo(), "102");
    EXPECT_TRUE(app.YearFile().IsOpen());

    // The file went away: the program ends.
    app.YearFile().Close();
    app.YearFile().m_db.open(dir.file("2024.gzd"), "vl.QTN.ra");
    QFile::rename(dir.file("2024.gzd"), dir.file("2024.bak"));
    // The answer is still a cancel, so the application tries to go back to a path that no longer
    // exists.
    EXPECT_FALSE(app.Login(QString()));
    EXPECT_EQ(frame.exitCode, 0);
}

// Once the fault: the file opened as the first operator in his place, with
// that one's rights and without his password.
TEST_F(LoginTest, LaterLoginOfAnOperatorDeletedMeanwhileEndsTheProgram)
{
    ASSERT_TRUE(app.Login(QString()));
    {
        // Plays another program that changes the file during the session; the block closes it
        // again before the login is repeated.
        Database other;
        ASSERT_TRUE(OpenDatabase(&other, dir.file("2024.gzd")));
        other.execute("DELETE FROM OPR WHERE RTrim(OPNO)='102'");
    }
    rec.clear();
    frame.answer = false;
    EXPECT_FALSE(app.Login(QString()));
    EXPECT_EQ(rec.texts(), QStringList{"无此操作员！"});
    EXPECT_EQ(frame.exitCode, 0);
    EXPECT_FALSE(app.YearFile().m_db.isOpen()) << "no file stays open as anyone";
}

// Once the fault: a cancelled login reopened the file by the code alone, so a
// session whose operator had been deleted went on as the one given his code
// since, with his rights and without his password.
TEST_F(LoginTest, ACancelledLoginGoesOnOnlyAsTheOperatorItWas)
{
    // Each case signs in as 102, changes the file through a second connection and then cancels a
    // second login. The flag says whether the session may go on after that.
    const struct
    {
        const char* name;
        std::function<void(Database&)> change;
        bool stays;
        // Used by cases that leave it out; the newer-version case gives its own text.
        QString message = "操作员已被其他用户删除或修改，请重新登录！";
    } cases[] = {
        {"code given to another",
         [](Database& db) {
             db.execute("DELETE FROM OPR WHERE RTrim(OPNO)='102'");
             db.execute("INSERT INTO OPR(OPNO,NA,PSD,PSDHASH) VALUES('102','王五','',?)",
                        {QuickStoredPassword("wang")});
             // The new holder of the code gets a right the former one lacked, so the check of 0001
             // below fails if the session takes over his rights.
             db.execute("INSERT INTO PWR(OPNO,PWR) VALUES('102','0001')");
         },
         false},
        {"renamed", [](Database& db) { db.execute("UPDATE OPR SET NA='王五' WHERE RTrim(OPNO)='102'"); },
         true},
        {"password set elsewhere",
         [](Database& db) {
             // A changed password alone lets the session go on, as a changed name alone does in
             // the case before. The first case, where both differ, ends it.
             db.execute("UPDATE OPR SET PSDHASH=? WHERE RTrim(OPNO)='102'", {QuickStoredPassword("abc")});
         },
         true},
        // A newer program upgraded the file meanwhile: stamping it again would
        // take it back to this program's version.
        {"upgraded by a newer program",
         [](Database& db) {
             // Higher than the 7.22 a newly made file carries, so the file counts as one from a
             // newer program.
             db.execute("UPDATE SysCsTab SET CsVal='9   0' WHERE Cs=9133 AND CsN=1");
             db.execute("UPDATE SysCsTab SET CsVal='新版' WHERE Cs=9133 AND CsN=2");
         },
         false, "这是高版本软件“新版”创建的数据文件,不能打开！"},
    };
    // Each case gets a year file of its own, 2030 to 2033, so one case's changes cannot reach the
    // next.
    int year = 2030;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frame.file = dir.file(QString::number(year) + ".gzd");
        ASSERT_TRUE(app.makeYearFile(frame.file, year++));
        // A case that stayed signed in leaves its file open; closing it lets the next sign-in
        // start with none.
        app.YearFile().Close();
        frame.answer = true;
        frame.exitCode = -1;
        ASSERT_TRUE(app.Login(QString()));
        {
            Database other;
            ASSERT_TRUE(OpenDatabase(&other, frame.file));
            c.change(other);
        }
        rec.clear();
        frame.answer = false;
        EXPECT_EQ(app.Login(QString()), c.stays);
        EXPECT_EQ(app.YearFile().m_db.isOpen(), c.stays);
        // Must hold in both outcomes: whoever stays is still the former 102, and after a refusal
        // nobody is signed in.
        EXPECT_FALSE(app.HasRight("0001"));
        if (c.stays) {
            EXPECT_EQ(rec.texts(), QStringList());
            EXPECT_EQ(app.YearFile().GetOperatorNo(), "102");
        } else {
            EXPECT_EQ(rec.texts(), QStringList{c.message});
            EXPECT_EQ(frame.exitCode, 0);
        }
    }
    // The frame still names the file of the last case, the upgraded one. Its version row must be
    // as the other program left it, after both the cancel and the refusal.
    Database last;
    ASSERT_TRUE(OpenDatabase(&last, frame.file));
    EXPECT_EQ(QueryScalarString(&last, "SELECT CsVal FROM SysCsTab WHERE Cs=9133 AND CsN=1"), "9   0");
}

// Once the fault: a login wrote the same password hashes and version row at
// every sign-in, so another program's open write ended the program.
TEST_F(LoginTest, ALaterLoginWritesNothingWhileAnotherProgramWrites)
{
    ASSERT_TRUE(app.Login(QString()));
    Database writer;
    ASSERT_TRUE(OpenDatabase(&writer, dir.file("2024.gzd")));
    // Takes the write lock but still lets others read. The login can therefore read all it needs,
    // while any write it tried would fail.
    writer.execute("BEGIN IMMEDIATE");
    rec.clear();
    // The dialog is confirmed here, not cancelled, so this is a full sign-in and not a mere
    // reopening.
    EXPECT_TRUE(app.Login(QString()));
    EXPECT_EQ(rec.texts(), QStringList());
    EXPECT_EQ(frame.exitCode, -1);
    EXPECT_TRUE(app.YearFile().IsOpen());
    writer.execute("ROLLBACK");
}

TEST_F(LoginTest, ALoginWhoseModuleTablesCannotBeMadeFails)
{
    // The module's table stands already, so making it again fails in the engine.
    module.ownTable = "NoteTab";
    {
        Database db;
        ASSERT_TRUE(OpenDatabase(&db, dir.file("2024.gzd")));
        db.execute("CREATE TABLE NoteTab (N Long)");
    }
    EXPECT_FALSE(app.Login(QString()));
    ASSERT_EQ(rec.texts().size(), 1);
    // The user must be able to see which table stood in the way, so the message has to name it.
    EXPECT_TRUE(rec.last().contains("NoteTab")) << rec.last().toStdString();
    EXPECT_FALSE(app.YearFile().m_db.isOpen()) << "no file stays open on a failed login";
    EXPECT_TRUE(frame.refreshed.isEmpty());
    EXPECT_EQ(frame.exitCode, -1) << "the first login reports to start-up";

    // With no table to make, the login succeeds, and the next one counts as a later login. The
    // same failure then ends the program as well.
    module.ownTable.clear();
    ASSERT_TRUE(app.Login(QString()));
    module.ownTable = "NoteTab";
    EXPECT_FALSE(app.Login(QString()));
    EXPECT_EQ(frame.exitCode, 0) << "a later login that fails ends the program";
    EXPECT_FALSE(app.YearFile().m_db.isOpen());
}

TEST_F(LoginTest, RepairsTheCalendarAndKeepsAProgramNameThatDiffersInCase)
{
    {
        Database db;
        ASSERT_TRUE(OpenDatabase(&db, dir.file("2024.gzd")));
        // Takes one of the calendar's 13 rows, which leaves it damaged but not empty; that is the
        // state in which the login asks before repairing.
        db.execute("DELETE FROM SysCsTab WHERE Cs=4 AND CsN=13");
        CSysCsTabRow row;
        // Differs from the name the login would write only in the small a. A compare that minded
        // case would overwrite it, and the last check would find the capital.
        row.Set(CS_VERSION, 2, "", "泓岳丰工资软件（a4.6.22版）");
        row.Insert(row, &db);
    }
    // Queued before the login because the question comes up in the middle of it.
    rec.answer({Msg::IdYes});
    ASSERT_TRUE(app.Login(QString()));
    EXPECT_EQ(rec.texts(), QStringList{"警告：\n\n\t月份参数已被破坏，是否恢复默认值?"});
    Database* db = &app.YearFile().m_db;
    EXPECT_EQ(QueryScalarInt(db, "SELECT Count(*) FROM SysCsTab WHERE Cs=4"), 13);
    EXPECT_EQ(QueryScalarString(db, "SELECT CsVal FROM SysCsTab WHERE Cs=9133 AND CsN=2"),
              "泓岳丰工资软件（a4.6.22版）");
}

// The remembered text holds width, height and side. In a frame of 1000 by 800, 300 by 400 is kept,
// while 5000 by 5000 falls back to 250 by 150. A part that is missing takes its own default: "300"
// alone gives 300, 150 and 59420. A side of 65535 is not accepted and becomes 0xE81F, which is
// 59423.
TEST(TemplateBox, RememberedPlacementMustFitTheFrame)
{
    struct Case
    {
        const char* state;
        int w, h, side;
    } cases[] = {
        {"300 400 59421", 300, 400, 59421},
        {"5000 5000 59420", 250, 150, 59420},
        {"300", 300, 150, 59420},
        {"", 250, 150, 59420},
        {"300 400 65535", 300, 400, 0xE81F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        int w = 0, h = 0, side = 0;
        CQkApp::TemplateBoxPlacement(c.state, QSize(1000, 800), &w, &h, &side);
        EXPECT_EQ(QList<int>({w, h, side}), QList<int>({c.w, c.h, c.side}));
    }
}

TEST(OperatorPassword, StoredFormsAndTheirCheck)
{
    const QString hash = HashOperatorPassword("abc123");
    EXPECT_LE(hash.size(), 100);
    EXPECT_NE(hash, HashOperatorPassword("abc123")) << "a salt of its own";
    // Stored clear text, stored hash, typed password and the expected answer. A hash that is
    // present decides alone: with the hash of abc123, the clear text abc no longer lets abc in.
    // Without a hash the clear text is compared with regard to case, and a backspace character at
    // its start may be typed or left out. A hash in no known form refuses even an empty password.
    struct Case
    {
        QString psd, hash, typed;
        bool ok;
    } cases[] = {
        {"", "", "", true},          {"abc", "", "abc", true},   {"abc", "", "ABC", false},
        {"\babc", "", "abc", true},  {"\b", "", "", true},       {"\babc", "", "\babc", true},
        {"abc", hash, "abc", false}, {"", hash, "abc123", true}, {"", hash, "abc124", false},
        {"", "garbage", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(CheckOperatorPassword(c.psd, c.hash, c.typed), c.ok);
    }
}

// Regression: 20,000 rounds, and any round count a file asked for (ten
// million made a login take many seconds).
TEST(OperatorPassword, RoundsAreCurrentCappedAndOlderHashesUpgraded)
{
    // The round count stands in the stored text after the name of the method, so hashes made with
    // different counts can be checked side by side.
    EXPECT_TRUE(HashOperatorPassword("x").startsWith("pbkdf2-sha256$600000$"));
    // The password is the right one; it is refused for its round count alone.
    EXPECT_FALSE(CheckOperatorPassword("", StoredPasswordWithRounds("x", 1'300'000), "x")) << "past the cap";
    const QString old = StoredPasswordWithRounds("pw", 20000);
    EXPECT_TRUE(CheckOperatorPassword("", old, "pw"));
    EXPECT_TRUE(OperatorHashIsOutdated(old));
    EXPECT_FALSE(OperatorHashIsOutdated(HashOperatorPassword("pw")));
    // Text that is no hash does not count as outdated, so it is not taken for something to
    // upgrade.
    EXPECT_FALSE(OperatorHashIsOutdated("garbage"));

    TempDir dir;
    TestApp app;
    ASSERT_TRUE(app.makeYearFile(dir.file("2024.gzd"), 2024));
    Database db;
    ASSERT_TRUE(OpenDatabase(&db, dir.file("2024.gzd")));
    app.HashLegacyPasswords(&db);
    // Puts the 20,000-round hash in the place of the one just made, so that operator 102 has
    // something to upgrade.
    db.execute("UPDATE OPR SET PSDHASH=? WHERE OPNO='102'", {old});
    COperatorAdmin admin(app, &db);
    QString fresh;
    // The typed password is needed because a new hash cannot be worked out from the old one. The
    // new hash goes into the table and comes back in the last argument, and the next line checks
    // that the two agree.
    ASSERT_TRUE(admin.UpgradePasswordHash("102", "pw", old, &fresh));
    EXPECT_EQ(QueryScalarString(&db, "SELECT PSDHASH FROM OPR WHERE OPNO='102'"), fresh);
    EXPECT_TRUE(CheckOperatorPassword("", fresh, "pw"));
    EXPECT_FALSE(OperatorHashIsOutdated(fresh));
    EXPECT_FALSE(admin.UpgradePasswordHash("102", "pw", fresh, &fresh)) << "current already";
}

TEST(OperatorRecord, Queries)
{
    TempDir dir;
    TestApp app;
    ASSERT_TRUE(app.makeYearFile(dir.file("2024.gzd"), 2024));
    Database db;
    ASSERT_TRUE(OpenDatabase(&db, dir.file("2024.gzd")));
    db.execute("UPDATE OPR SET PSDHASH='h' WHERE OPNO='102'");
    COperatorArray all, others;
    EXPECT_EQ(LoadOperators(all, &db, true), 2);
    // With false the list leaves out 101, so 102 comes first in it.
    EXPECT_EQ(LoadOperators(others, &db, false), 1);
    EXPECT_EQ(others[0].m_strCode, "102");
    EXPECT_EQ(others[0].m_strPsdHash, "h");
    COperatorRecord rec;
    EXPECT_TRUE(ReadOperator(rec, "101", &db));
    EXPECT_EQ(rec.m_strName, "管理员");
    // The quote must reach the query as part of the value: the answer is that there is no such
    // operator, not an SQL error.
    EXPECT_FALSE(ReadOperator(rec, "1'1", &db));
    EXPECT_EQ(CountOperatorRight("101", "0001", &db), 1);
    EXPECT_EQ(CountOperatorRight("102", "0001", &db), 0);
    EXPECT_EQ(FindOperatorIndex("102", all), 1);
    // An unknown code gives 0, which is also the index of the first operator, so a caller cannot
    // tell from the result whether the code was found.
    EXPECT_EQ(FindOperatorIndex("999", all), 0);
}

TEST(FileVersion, OlderAndNewerFiles)
{
    TempDir dir;
    TestApp app;
    ASSERT_TRUE(app.makeYearFile(dir.file("2024.gzd"), 2024));
    Database db;
    ASSERT_TRUE(OpenDatabase(&db, dir.file("2024.gzd")));
    CFileVersion v = ReadFileVersion(&db);
    EXPECT_EQ(QList<int>({v.m_nFormat, v.m_nMajor, v.m_nMinor}), QList<int>({0, 7, 22}));
    // The major numbers are equal, so the minor ones decide: 22 is above 18.
    EXPECT_EQ(v.CompareWith(7, 18), CFileVersion::Newer);
    EXPECT_EQ(v.CompareWith(7, 22), CFileVersion::Same);
    // Version 6.30 is older than 7.22 although 30 is above 22, because the major number is
    // compared first.
    db.execute("UPDATE SysCsTab SET CsVal='6   30' WHERE Cs=9133 AND CsN=1");
    EXPECT_EQ(ReadFileVersion(&db).CompareWith(7, 22), CFileVersion::Older);
    db.execute("DELETE FROM SysCsTab WHERE Cs=9133");
    v = ReadFileVersion(&db);
    // Without a version row the major number is -1, below any real one, so such a file compares as
    // older and needs no special case.
    EXPECT_EQ(v.m_nMajor, -1);
    EXPECT_EQ(v.m_strCreator, "");
    EXPECT_EQ(v.CompareWith(7, 22), CFileVersion::Older);
}

TEST(LoginRules, LegacyPasswordsAreHashedAndClearTextGoes)
{
    TempDir dir;
    TestApp app;
    ASSERT_TRUE(app.makeYearFile(dir.file("2024.gzd"), 2024));
    Database db;
    ASSERT_TRUE(OpenDatabase(&db, dir.file("2024.gzd")));
    db.execute("UPDATE OPR SET PSD='abc' WHERE OPNO='101'");
    // The form with a backspace character in front. The password is x9 alone, and it must still be
    // accepted once only the hash is left.
    db.execute("UPDATE OPR SET PSD=char(8)||'x9' WHERE OPNO='102'");
    CQkApp::HashLegacyPasswords(&db);
    EXPECT_EQ(QueryScalarInt(&db, "SELECT Count(*) FROM OPR WHERE PSD<>''"), 0);
    COperatorRecord op;
    ASSERT_TRUE(ReadOperator(op, "101", &db));
    EXPECT_TRUE(CheckOperatorPassword(op.m_strPsd, op.m_strPsdHash, "abc"));
    ASSERT_TRUE(ReadOperator(op, "102", &db));
    EXPECT_TRUE(CheckOperatorPassword(op.m_strPsd, op.m_strPsdHash, "x9"));
    const QString stored = op.m_strPsdHash;
    // The first run emptied the clear text. If a second run hashed that empty text, the operator's
    // password would turn into an empty one.
    CQkApp::HashLegacyPasswords(&db);
    ASSERT_TRUE(ReadOperator(op, "102", &db));
    EXPECT_EQ(op.m_strPsdHash, stored) << "a hashed password is left alone";
}

TEST(LoginRules, DamagedCalendarIsRepairedOnlyWhenTheOperatorAgrees)
{
    TempDir dir;
    TestApp app;
    MessageRecorder rec;
    ASSERT_TRUE(app.makeYearFile(dir.file("2024.gzd"), 2024));
    Database db;
    ASSERT_TRUE(OpenDatabase(&db, dir.file("2024.gzd")));
    db.execute("DELETE FROM SysCsTab WHERE Cs=4 AND CsN=13");
    // Only one answer is queued, for the calendar that lacks a row. After the refusal its 12 rows
    // must stay as they were.
    rec.answer({Msg::IdNo});
    CQkApp::RepairMonthCalendar(&db, 2024);
    EXPECT_EQ(QueryScalarInt(&db, "SELECT Count(*) FROM SysCsTab WHERE Cs=4"), 12);
    db.execute("DELETE FROM SysCsTab WHERE Cs=4");
    CQkApp::RepairMonthCalendar(&db, 2024);
    EXPECT_EQ(QueryScalarInt(&db, "SELECT Count(*) FROM SysCsTab WHERE Cs=4"), 13)
        << "an empty calendar without asking";
    // Still the one question from the first call, which shows that the empty calendar was filled
    // without asking.
    EXPECT_EQ(rec.texts().size(), 1);
}
