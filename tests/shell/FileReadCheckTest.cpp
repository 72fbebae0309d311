#include "ShellFixture.h"

#include "platform/EngineError.h"
#include "platform/FileUse.h"
#include "platform/MessageRecorder.h"
#include "shell/BackgroundFileCheck.h"
#include "shell/FileReadCheck.h"
#include "support/DamagedPage.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {
// Moves index T_A to table U and back through the schema, so that the rows
// written to T meanwhile never reach it, as a write cut short by a faulty
// disk or another program can leave an index.
void moveIndex(Database* pDb, const char* table)
{
    pDb->execute("PRAGMA writable_schema=ON");
    pDb->execute("UPDATE sqlite_master SET tbl_name=?, sql=? WHERE name='T_A'",
                 {table, QString("CREATE INDEX T_A ON %1 (A)").arg(table)});
    pDb->execute("PRAGMA writable_schema=OFF");
}
} // namespace

class FileReadCheckTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(app.makeYearFile(file, 2024));
        ASSERT_TRUE(OpenDatabase(&db, file));
        db.execute("CREATE TABLE T (A Long, B Memo)");
        db.execute("CREATE TABLE U (A Long, B Memo)");
        db.execute("CREATE INDEX T_A ON T (A)");
        Transaction fill(db);
        // More rows than one read takes, some with values past a page.
        for (int i = 0; i < 4500; ++i)
            db.execute("INSERT INTO T VALUES (?, ?)", {i, QString(i % 500 == 0 ? 3000 : 20, QChar('x'))});
        fill.commit();
    }
    QStringList findings()
    {
        Database reader;
        reader.openReader(db);
        std::atomic_bool stop{false};
        return CFileReadCheck::Findings(&reader, stop);
    }
    TempDir dir;
    const QString file = dir.file("2024.gzd");
    TestApp app;
    Database db;
};

TEST_F(FileReadCheckTest, ASoundFileGivesNothing)
{
    EXPECT_EQ(findings(), QStringList());
    EXPECT_EQ(CFileReadCheck::Message(file, {}), "");
}

// Rows missing from an index are found by counting, with no compare of
// every entry (which the data check's full check does).
TEST_F(FileReadCheckTest, AnIndexMissingRowsIsFound)
{
    moveIndex(&db, "U");
    db.close();
    ASSERT_TRUE(OpenDatabase(&db, file));
    db.execute("INSERT INTO T VALUES (9999, 'y')");
    moveIndex(&db, "T");
    db.close();
    ASSERT_TRUE(OpenDatabase(&db, file));
    ASSERT_NE(db.checkIntegrity(false), QStringList()) << "the index really misses a row";
    EXPECT_EQ(findings(), QStringList{"索引“T_A”与表中的数据不符"});
    EXPECT_EQ(CFileReadCheck::Message(file, findings()),
              DamagedFileMessage(file) + "\n\n检查发现：\n索引“T_A”与表中的数据不符");
}

TEST_F(FileReadCheckTest, ADamagedPageIsFound)
{
    db.close();
    const YearFilePages pages = FillFormFormulas(file);
    DamagePage(file, pages.nSize, pages.nCount);
    ASSERT_TRUE(OpenDatabase(&db, file));
    EXPECT_EQ(findings(), QStringList{"数据文件已损坏"});
    EXPECT_EQ(CFileReadCheck::Message(file, findings()), DamagedFileMessage(file));
}

// The check runs beside the clerk's writes, and gives way to work that
// needs the file for itself (compaction, restore): stopped, it tells
// nothing.
TEST_F(FileReadCheckTest, TheBackgroundCheckGivesWayAndTellsOnce)
{
    MessageRecorder messages;
    CBackgroundFileCheck check;
    check.Start(db);
    db.execute("INSERT INTO T VALUES (1, 'z')");
    check.Finish();
    EXPECT_EQ(messages.texts(), QStringList());

    db.close();
    const YearFilePages pages = FillFormFormulas(file);
    DamagePage(file, pages.nSize, pages.nCount);
    ASSERT_TRUE(OpenDatabase(&db, file));
    check.Start(db);
    db.close();
    {
        ExclusiveFileUse use(file);
        EXPECT_TRUE(use.isHeld());
        EXPECT_FALSE(check.IsRunning());
    }
    QCoreApplication::processEvents();
    check.Finish();
    EXPECT_EQ(messages.texts(), QStringList());

    ASSERT_TRUE(OpenDatabase(&db, file));
    check.Start(db);
    while (check.IsRunning() && messages.texts().isEmpty())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(messages.texts(), QStringList{DamagedFileMessage(file)});
    check.Finish();
    EXPECT_EQ(messages.texts().size(), 1);
}
