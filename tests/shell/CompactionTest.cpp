/*
 * Runs the compaction commands on a real year file in a temporary folder and judges them by the
 * file's size, the rows left in it and the messages shown. The fixture opens the file through the
 * application as operator 101, so each compaction starts with the program's own connection in
 * place. The tests then vary what surrounds the file: spare room, leftover copies, a second
 * connection, an unwritable folder, a log switch that is off.
 */
#include "ShellFixture.h"

#include "platform/FileUse.h"
#include "platform/MessageRecorder.h"
#include "shell/FileCompaction.h"
#include "support/ImmutableFolder.h"
#include "support/QStringPrinter.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

class CompactionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app.InitIdentity();
        path = dir.file("2024.gzd");
        ASSERT_TRUE(app.makeYearFile(path, 2024));
        ASSERT_TRUE(app.YearFile().Open(path, "101", false, "gzd"));
    }
    // Writes 3000 rows of 150 characters, about 450,000 in all, then deletes all but rows 0 to 10.
    // By default SQLite keeps the freed pages in the file, so there is room for compaction to win
    // back.
    void fillAndDelete()
    {
        Database* db = &app.YearFile().m_db;
        db->execute("CREATE TABLE Scratch (A Long, B CHAR(200))");
        // Without a transaction each of the 3000 inserts would commit on its own.
        db->beginTransaction();
        for (int i = 0; i < 3000; ++i)
            db->execute("INSERT INTO Scratch VALUES (?, ?)", {i, QString(150, 'x')});
        db->commit();
        db->execute("DELETE FROM Scratch WHERE A > 10");
    }
    TempDir dir;
    TestApp app;
    QString path;
    MessageRecorder rec;
};

TEST_F(CompactionTest, ShorterCopyReplacesTheFileWithTheSameRows)
{
    fillAndDelete();
    app.YearFile().m_db.execute("DROP TABLE Scratch");
    const qint64 before = QFileInfo(path).size();
    app.OnCompactDataFile();
    // A new QFileInfo is built here because one kept from before could answer with its cached
    // size.
    const qint64 after = QFileInfo(path).size();
    EXPECT_LT(after, before);
    ASSERT_EQ(rec.texts().size(), 1);
    EXPECT_EQ(rec.last(),
              QString("当前年度文件：“%1”\n\t整理前：%2个字节\n\t整理后：%3个字节\n\t压缩了：%4个字节")
                  .arg(path)
                  .arg(before)
                  .arg(after)
                  .arg(before - after));
    EXPECT_TRUE(app.YearFile().m_db.isOpen());
    EXPECT_EQ(QueryScalarInt(&app.YearFile().m_db, "SELECT Count(*) FROM OPR"), 2);
    EXPECT_EQ(QueryScalarInt(&app.YearFile().m_db, "SELECT Count(*) FROM SysCsTab WHERE Cs=9133 AND CsN=1"),
              1);
    EXPECT_FALSE(QFile::exists(path + "_qkCopy"));
}

TEST_F(CompactionTest, CopyThatIsNotShorterLeavesTheFile)
{
    // Nothing was deleted first, so the saving must be reported as 0 bytes and not as a negative
    // number.
    app.OnCompactDataFile();
    ASSERT_EQ(rec.texts().size(), 1);
    EXPECT_TRUE(rec.last().endsWith("\t压缩了：0个字节")) << rec.last().toStdString();
}

// Regression: a leftover copy refused every later compaction as if it were a
// file of the user's, and an idle connection of another instance went
// unseen, so that its commits after the copy were lost.
TEST_F(CompactionTest, LeftoversGoAndAnyOtherUserRefuses)
{
    const QStringList leftovers = {path + "_qkCopy", path + ".20240101120000-0.safe", path + ".restore",
                                   path + ".restore1-journal", path + ".new"};
    for (const QString& name : leftovers) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Shares the path as its prefix but has none of the leftover endings, so a cleanup that went
    // by the prefix alone would delete it.
    QFile(path + ".notes").open(QIODevice::WriteOnly);
    app.OnCompactDataFile();
    ASSERT_EQ(rec.texts().size(), 1);
    EXPECT_TRUE(rec.last().startsWith("当前年度文件")) << rec.last().toStdString();
    for (const QString& name : leftovers)
        EXPECT_FALSE(QFile::exists(name)) << name.toStdString();
    EXPECT_TRUE(QFile::exists(path + ".notes"));

    rec.clear();
    Database other;
    ASSERT_TRUE(OpenDatabase(&other, path));
    app.OnCompactDataFile();
    EXPECT_EQ(rec.texts(), QStringList{FileInUseMessage(path)});
    // Had the refused command replaced the file anyway, this row would go to the old one and the
    // count below would stay at 2 instead of 3.
    other.execute("INSERT INTO OPR(OPNO,NA,PSD) VALUES('103','x','')");
    other.close();
    EXPECT_TRUE(app.YearFile().m_db.isOpen());
    EXPECT_EQ(QueryScalarInt(&app.YearFile().m_db, "SELECT Count(*) FROM OPR"), 3);
}

// Regression: in a folder nothing can be written in (so that no lock file
// could be made at the login) the refusal named another user who had the
// file open, though nobody had.
TEST_F(CompactionTest, FolderThatCannotBeWrittenIsNotTakenForAnotherUser)
{
    app.YearFile().Close();
    // Removed while the folder can still be written, so the next Open starts without a lock file.
    QFile::remove(FileUseLockPath(path));
    const ImmutableFolder folder(dir.path());
    if (!folder.isSet())
        GTEST_SKIP() << "this file system or user cannot make a folder unwritable";
    ASSERT_TRUE(app.YearFile().Open(path, "101", false, "gzd"));
    app.OnCompactDataFile();
    EXPECT_EQ(rec.texts(), QStringList{QString("创建 “%1_qkCopy” 失败！").arg(path)});
    EXPECT_TRUE(app.YearFile().m_db.isOpen());
}

TEST_F(CompactionTest, LogFileNeedsTheSwitch)
{
    app.SetLogOn(false);
    app.OnCompactLogFile();
    EXPECT_EQ(rec.texts(), QStringList{"日志开关未打开！"});
}
