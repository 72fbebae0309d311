#include "platform/Database.h"
#include "platform/FileUse.h"

#include "support/ChildProcess.h"
#include "support/FileMode.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {
constexpr int kSqliteBusy = 5;

QString makeFile(const TempDir& dir)
{
    const QString path = dir.file("2024.CWD");
    Database db;
    db.create(path, "pw");
    db.execute("CREATE TABLE T (A Long)");
    return path;
}

} // namespace

TEST(FileUse, ASecondConnectionKeepsTheExclusiveUseOut)
{
    TempDir dir;
    const QString path = makeFile(dir);
    {
        Database other;
        other.open(path, "pw");
        ExclusiveFileUse use(path);
        EXPECT_FALSE(use.isHeld());
    }
    ExclusiveFileUse use(path);
    EXPECT_TRUE(use.isHeld());
    EXPECT_TRUE(QFile::exists(FileUseLockPath(path)));
    EXPECT_EQ(FileMode(FileUseLockPath(path)), 0600);
}

TEST(FileUse, ConnectionsOpenedUnderTheExclusiveUseShareItAfterwards)
{
    TempDir dir;
    const QString path = makeFile(dir);
    Database mine;
    {
        ExclusiveFileUse use(path);
        ASSERT_TRUE(use.isHeld());
        mine.open(path, "pw");
    }
    ExclusiveFileUse again(path);
    EXPECT_FALSE(again.isHeld()) << "the connection still has the file open";
    ChildProcess child([&] {
        ExclusiveFileUse theirs(path);
        return !theirs.isHeld();
    });
    EXPECT_TRUE(child.ready()) << "another process saw no user";
}

TEST(FileUse, AnotherProcessesUseIsSeen)
{
    TempDir dir;
    const QString path = makeFile(dir);
    {
        ChildProcess child([&] {
            static Database db;
            db.open(path, "pw");
            return db.isOpen();
        });
        ASSERT_TRUE(child.ready());
        ExclusiveFileUse use(path);
        EXPECT_FALSE(use.isHeld());
    }
    ChildProcess child([&] {
        static ExclusiveFileUse* pUse = new ExclusiveFileUse(path);
        return pUse->isHeld();
    });
    ASSERT_TRUE(child.ready());
    Database db;
    try {
        db.open(path, "pw");
        ADD_FAILURE() << "opened a file another process holds for itself";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.code(), kSqliteBusy);
    }
}

// A read-only look makes no lock file; it takes the lock of one that exists,
// and a connection opened while it looks still makes and holds its own.
TEST(FileUse, AReadOnlyLookMakesNoLockFileYetHonoursOne)
{
    TempDir dir;
    const QString path = makeFile(dir);
    const QString lock = FileUseLockPath(path);
    QFile::remove(lock);
    Database look;
    look.open(path, "pw", Database::Mode::ReadOnly);
    EXPECT_FALSE(QFile::exists(lock));
    {
        Database clerk;
        clerk.open(path, "pw");
        EXPECT_TRUE(QFile::exists(lock));
        ChildProcess child([&] {
            ExclusiveFileUse theirs(path);
            return !theirs.isHeld();
        });
        EXPECT_TRUE(child.ready()) << "another process saw the clerk's use";
    }
    look.close();
    ChildProcess holder([&] {
        static ExclusiveFileUse* pUse = new ExclusiveFileUse(path);
        return pUse->isHeld();
    });
    ASSERT_TRUE(holder.ready());
    try {
        look.open(path, "pw", Database::Mode::ReadOnly);
        ADD_FAILURE() << "looked at a file another process holds for itself";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.code(), kSqliteBusy);
    }
}

// Connections are opened on more than one thread (the start-up checks the
// engine on its own beside the parameters file): the uses of each stay counted.
TEST(FileUse, UsesTakenOnManyThreadsAtOnceAllComeBack)
{
    TempDir dir;
    constexpr int kThreads = 4;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&dir, t] {
            for (int i = 0; i < 200; ++i) {
                const QString path = dir.file(QStringLiteral("%1-%2.CWD").arg(t).arg(i % 20));
                AcquireSharedFileUse(path);
                AcquireSharedFileUse(path);
                ReleaseSharedFileUse(path);
                ReleaseSharedFileUse(path);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < 20; ++i) {
            const ExclusiveFileUse use(dir.file(QStringLiteral("%1-%2.CWD").arg(t).arg(i)));
            EXPECT_TRUE(use.isHeld()) << t << " " << i;
        }
}

// A file must not be written over while a connection, here or in another
// process, has it open, also when it is named through a link; the look
// itself leaves no lock file behind.
TEST(FileUse, AFileOpenHereOrElsewhereIsInUse)
{
    TempDir dir;
    const QString path = makeFile(dir);
    const QString link = dir.file("link.CWD");
    ASSERT_TRUE(QFile::link(path, link));
    const QString plain = dir.file("export.txt");
    EXPECT_FALSE(IsFileInUse(path));
    EXPECT_FALSE(IsFileInUse(plain));
    EXPECT_FALSE(QFile::exists(FileUseLockPath(plain)));
    {
        Database mine;
        mine.open(path, "pw");
        EXPECT_TRUE(IsFileInUse(path));
        EXPECT_TRUE(IsFileInUse(link));
    }
    EXPECT_FALSE(IsFileInUse(link));
    ChildProcess child([&] {
        static Database db;
        db.open(path, "pw");
        return db.isOpen();
    });
    ASSERT_TRUE(child.ready());
    EXPECT_TRUE(IsFileInUse(path));
    EXPECT_TRUE(IsFileInUse(link));
}

// Regression: an export could replace the lock file of an open file, and the
// holders' locks then stayed on the old one, so that another program took the
// file for itself under them.
TEST(FileUse, TheLockFileOfAnOpenFileIsInUseToo)
{
    TempDir dir;
    const QString path = makeFile(dir);
    const QString lock = FileUseLockPath(path);
    const QString linkedFolder = dir.file("linked");
    ASSERT_TRUE(QFile::link(dir.path(), linkedFolder));
    const QString linkedLock = linkedFolder + "/2024.CWD.lock";
    {
        Database mine;
        mine.open(path, "pw");
        EXPECT_TRUE(IsFileInUse(lock));
        EXPECT_TRUE(IsFileInUse(linkedLock));
    }
    EXPECT_FALSE(IsFileInUse(lock)) << "nobody has the file open";
    ChildProcess child([&] {
        static Database db;
        db.open(path, "pw");
        return db.isOpen();
    });
    ASSERT_TRUE(child.ready());
    EXPECT_TRUE(IsFileInUse(lock));
    EXPECT_TRUE(IsFileInUse(linkedLock));
    EXPECT_FALSE(IsFileInUse(dir.file(".lock")));
    EXPECT_FALSE(IsFileInUse(dir.file("2024.CWD.lock.lock")));
}

// Regression: a folder in the place of the lock file was taken for a folder
// where none can be made, and the file ran with no lock at all.
TEST(FileUse, AnUnusableLockFileRefusesTheUse)
{
    TempDir dir;
    const QString path = makeFile(dir);
    const QString lock = FileUseLockPath(path);
    QFile::remove(lock);
    ASSERT_TRUE(QDir().mkdir(lock));
    EXPECT_EQ(AcquireSharedFileUse(path), SharedFileUse::LockFileUnusable);
    Database db;
    try {
        db.open(path, "pw");
        ADD_FAILURE() << "opened a file with no lock";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.code(), Database::kLockFileUnusable);
        EXPECT_EQ(e.message(), "数据文件“" + path + "”的锁文件“" + lock + "”无法打开，不能使用该数据文件！");
    }
    EXPECT_FALSE(db.isOpen());
    EXPECT_FALSE(ExclusiveFileUse(path).isInUse()) << "no use was left behind";

    // Where no lock file can be made at all, the use is taken without one.
    const QString nowhere = dir.file("missing/2024.CWD");
    EXPECT_EQ(AcquireSharedFileUse(nowhere), SharedFileUse::Taken);
    ReleaseSharedFileUse(nowhere);
}
