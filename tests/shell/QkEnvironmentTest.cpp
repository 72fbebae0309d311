/*
 * Exercises opening a year file as an operator: completing and checking the path, comparing the
 * year in the name with the one stored inside, and settling on an operator. The fixture has the
 * application make a valid 2024.gzd in a temporary folder; tests copy it, place bad files beside
 * it or change its rows, and then open the result through CQkEnvironment. Failures are judged by
 * the return value and the message recorded. The last test leaves the files aside and stores the
 * last login in the settings.
 */
#include "ShellFixture.h"

#include "platform/MessageRecorder.h"
#include "module/QkEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

class EnvironmentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app.InitIdentity();
        ASSERT_TRUE(app.makeYearFile(dir.file("2024.gzd"), 2024));
    }
    void makeFile(const QString& name)
    {
        QFile f(dir.file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The content is no database, so a file made here with an acceptable name, such as
        // 2026.gzd, passes the name checks and fails when it is opened.
        f.write(QByteArray(2048, 'x'));
    }
    TempDir dir;
    TestApp app;
    MessageRecorder rec;
};

TEST_F(EnvironmentTest, OpensAYearFileAsAnOperator)
{
    CQkEnvironment env;
    // The path is given without its extension, which the last argument supplies.
    ASSERT_TRUE(env.Open(dir.file("2024"), "101", true, "gzd")) << rec.last().toStdString();
    EXPECT_TRUE(env.IsOpen());
    EXPECT_EQ(env.GetFileName(), dir.file("2024.gzd"));
    EXPECT_EQ(env.GetFolder(), dir.path());
    EXPECT_EQ(env.GetYear(), 2024);
    EXPECT_EQ(env.GetOperatorName(), "管理员");
    EXPECT_EQ(env.GetUnitName(), "××单位");
    EXPECT_TRUE(env.LoadRights());
    // The rights come back as one text in which the code is followed by a space.
    EXPECT_EQ(env.GetRights(), "0001 ");
    EXPECT_TRUE(rec.texts().isEmpty());
}

TEST_F(EnvironmentTest, FileChecksGiveTheirCodes)
{
    makeFile("1989.gzd");
    makeFile("2024a.gzd");
    // A leading dot is what hides a file on Unix.
    makeFile(".2025.gzd");
    makeFile("2026.gzd");
    QDir(dir.path()).mkdir("2027.gzd");
    // A copy of a good file, so that its read-only mode is the reason for the refusal and not its
    // content.
    QFile::copy(dir.file("2024.gzd"), dir.file("2028.gzd"));
    QFile::setPermissions(dir.file("2028.gzd"), QFileDevice::ReadOwner);
    struct Case
    {
        const char* name;
        const char* message;
    } cases[] = {
        {"", "文件名为空！"},
        {"2030.gzd", "该文件不存在！"},
        {"1989.gzd", "文件名不是由有效年度构成！"},
        {"2024a.gzd", "文件名不是由有效年度构成！"},
        {".2025.gzd", "泓岳丰账务数据文件不能是隐藏文件！"},
        {"2026.gzd", "无法打开此文件！"},
        {"2027.gzd", "泓岳丰账务数据文件不能是文件夹！"},
        {"2028.gzd", "泓岳丰账务数据文件不能是只读文件！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder belongs to the fixture and would otherwise still hold the previous case's
        // message.
        rec.clear();
        CQkEnvironment env;
        // An empty name must stay empty, because joining it to the folder would give a path to the
        // folder itself.
        QString path = *c.name ? dir.file(c.name) : QString();
        QString folder;
        int year = -1;
        EXPECT_FALSE(env.CheckDataFile(path, folder, year, true));
        EXPECT_EQ(rec.texts(), QStringList{QString::fromUtf8(c.message)});
    }
}

TEST_F(EnvironmentTest, ExtensionIsCompletedOrTaken)
{
    CQkEnvironment env;
    env.Open(dir.file("x"), "", false, "gzd");
    struct Case
    {
        const char* path;
        const char* completed;
        const char* ext;
    } cases[] = {{"2024", "2024.gzd", "gzd"}, {"2024.", "2024.gzd", "gzd"}, {"2024.GZD", "2024.gzd", "GZD"}};
    // A missing extension and a lone dot are both completed. For "2024.GZD" the file name comes
    // back as it is on disk, while GetExt keeps the spelling that was asked for.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        CQkEnvironment e;
        ASSERT_TRUE(e.Open(dir.file(c.path), "101", false, "gzd"));
        EXPECT_EQ(e.GetFileName(), dir.file(c.completed)) << "found without regard to case";
        EXPECT_EQ(e.GetExt(), c.ext);
    }
}

// Regression: a folder named with a backslash was listed by the login but
// read as two folders, so its year file "did not exist".
TEST_F(EnvironmentTest, OpensAFileInAFolderNamedWithABackslash)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("back\\slash"));
    // On Unix the backslash is an ordinary character in a name, so the year file lies one folder
    // deep here.
    const QString path = dir.file("back\\slash/2024.gzd");
    ASSERT_TRUE(QFile::copy(dir.file("2024.gzd"), path));
    CQkEnvironment env;
    ASSERT_TRUE(env.Open(path, "101", true, "gzd")) << rec.last().toStdString();
    EXPECT_EQ(env.GetFileName(), path);
    EXPECT_EQ(env.GetFolder(), dir.file("back\\slash"));
}

TEST_F(EnvironmentTest, YearInTheFileMustMatchItsName)
{
    // The copy is called 2023 but still holds the 2024 books.
    QFile::copy(dir.file("2024.gzd"), dir.file("2023.gzd"));
    CQkEnvironment env;
    EXPECT_FALSE(env.Open(dir.file("2023.gzd"), "101", true, "gzd"));
    EXPECT_EQ(rec.last(), "文件名中的年度与实际账务年度不相符！\n文件名应当改为：“2024.gzd”");
    // The year reported is the one stored in the file, even though the opening was refused.
    EXPECT_EQ(env.GetYear(), 2024);
}

TEST_F(EnvironmentTest, DefaultOperatorAndUnknownOperators)
{
    // With no operator asked for, 101 is passed over when there is another: 101 and 102 give 102,
    // 100 and 101 give 100, and 101 is taken when it stands alone. An unknown number such as 555
    // is reported, and the file then opens with that same default.
    struct Case
    {
        QStringList operators;
        const char* asked;
        const char* chosen;
        QStringList messages;
    } cases[] = {
        {{"101"}, "", "101", {}},
        {{"101", "102"}, "", "102", {}},
        {{"100", "101"}, "", "100", {}},
        {{"101", "102"}, "555", "102", {"无此操作员！"}},
    };
    Database db;
    ASSERT_TRUE(OpenDatabase(&db, dir.file("2024.gzd")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        // Clears the table so that the case's own operators are the whole choice.
        db.execute("DELETE FROM OPR");
        for (const QString& no : c.operators)
            db.execute("INSERT INTO OPR(OPNO,NA,PSD) VALUES(?,?,'')", {no, "员" + no});
        rec.clear();
        CQkEnvironment env;
        ASSERT_TRUE(env.Open(dir.file("2024.gzd"), c.asked, true, "gzd"));
        EXPECT_EQ(env.GetOperatorNo(), c.chosen);
        EXPECT_EQ(env.GetOperatorName(), "员" + QString(c.chosen));
        EXPECT_EQ(rec.texts(), c.messages);
    }
    // Without any operator there is no default to fall back on, so the opening fails.
    db.execute("DELETE FROM OPR");
    CQkEnvironment env;
    EXPECT_FALSE(env.Open(dir.file("2024.gzd"), "101", true, "gzd"));
    EXPECT_EQ(rec.last(), "本账套无操作员！");
}

TEST_F(EnvironmentTest, FileWithoutSystemTablesIsReported)
{
    Database db;
    ASSERT_TRUE(CreateDatabase(&db, dir.file("2025.gzd")));
    // A sound database with a foreign table opens as a file but lacks the environment rows.
    db.execute("CREATE TABLE Other (A Long)");
    db.close();
    CQkEnvironment env;
    EXPECT_FALSE(env.Open(dir.file("2025.gzd"), "101", true, "gzd"));
    EXPECT_EQ(rec.last(), "无环境信息！");
    EXPECT_FALSE(env.IsOpen());
}

TEST_F(EnvironmentTest, LastLoginInTheRegistry)
{
    // The variables start with recognisable values, because a failed read must leave the caller's
    // file name and mode as they were.
    QString file = "unchanged", opno = "x", root = "r";
    int mode = 5, style = 6;
    EXPECT_FALSE(CQkEnvironment::ReadLastLogin(file, opno, "Vodi", "A9.9", root, &mode, &style));
    EXPECT_EQ(file, "unchanged");
    EXPECT_EQ(mode, 5);
    ASSERT_TRUE(CQkEnvironment::WriteLastLogin(dir.file("2024.gzd"), "102", "Vodi", "A9.9",
                                               "/data/泓岳丰数据", 1, 3));
    EXPECT_TRUE(CQkEnvironment::ReadLastLogin(file, opno, "Vodi", "A9.9", root, &mode, &style));
    EXPECT_EQ(file, dir.file("2024.gzd"));
    EXPECT_EQ(opno, "102");
    EXPECT_EQ(root, "/data/泓岳丰数据");
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(style, 3);
}
