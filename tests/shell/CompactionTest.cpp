#include "ShellFixture.h"

#include "platform/MessageRecorder.h"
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
        ASSERT_TRUE(app.m_env.Open(path, "101", false, "gzd"));
    }
    void fillAndDelete()
    {
        Database* db = &app.m_env.m_db;
        db->execute("CREATE TABLE Scratch (A Long, B CHAR(200))");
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
    app.m_env.m_db.execute("DROP TABLE Scratch");
    const qint64 before = QFileInfo(path).size();
    app.OnCompactDataFile();
    const qint64 after = QFileInfo(path).size();
    EXPECT_LT(after, before);
    ASSERT_EQ(rec.texts().size(), 1);
    EXPECT_EQ(rec.last(),
              QString("当前年度文件：“%1”\n\t整理前：%2个字节\n\t整理后：%3个字节\n\t压缩了：%4个字节")
                  .arg(path)
                  .arg(before)
                  .arg(after)
                  .arg(before - after));
    EXPECT_TRUE(app.m_env.m_db.isOpen());
    EXPECT_EQ(QueryScalarInt(&app.m_env.m_db, "SELECT Count(*) FROM OPR"), 2);
    EXPECT_EQ(QueryScalarInt(&app.m_env.m_db, "SELECT Count(*) FROM SysCsTab WHERE Cs=9133 AND CsN=1"), 1);
    EXPECT_FALSE(QFile::exists(path + "_qkCopy"));
}

TEST_F(CompactionTest, CopyThatIsNotShorterLeavesTheFile)
{
    app.OnCompactDataFile();
    ASSERT_EQ(rec.texts().size(), 1);
    EXPECT_TRUE(rec.last().endsWith("\t压缩了：0个字节")) << rec.last().toStdString();
}

TEST_F(CompactionTest, LeftoverCopyOrAnotherHolderRefuses)
{
    {
        QFile f(path + "_qkCopy");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    app.OnCompactDataFile();
    EXPECT_EQ(rec.texts(), QStringList{"“" + path + "_qkCopy” 已存在！"});
    QFile::remove(path + "_qkCopy");

    rec.clear();
    Database other;
    ASSERT_TRUE(OpenDatabase(&other, path));
    other.beginTransaction();
    other.execute("INSERT INTO OPR(OPNO,NA,PSD) VALUES('103','x','')");
    app.OnCompactDataFile();
    EXPECT_EQ(rec.texts(), QStringList{"删除数据库文件“" + path + "” 失败！"});
    other.rollback();
    EXPECT_TRUE(app.m_env.m_db.isOpen());
}

TEST_F(CompactionTest, LogFileNeedsTheSwitch)
{
    app.m_bLogOn = false;
    app.OnCompactLogFile();
    EXPECT_EQ(rec.texts(), QStringList{"日志开关未打开！"});
}
