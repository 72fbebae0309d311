#include "platform/FaultHook.h"
#include "platform/FileReplace.h"

#include "support/FileMode.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {
void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(FileReplace, CopyOverKeepsTheOldFileWhenTheMediumIsFull)
{
    TempDir dir;
    const QString source = dir.file("new.bak");
    const QString target = dir.file("medium.bak");
    write(source, QByteArray(200000, 'n'));
    write(target, "old backup");
    {
        FileSizeLimit full(100000);
        EXPECT_FALSE(CopyFileOver(source, target));
    }
    EXPECT_EQ(read(target), "old backup");
    EXPECT_FALSE(QFile::exists(target + ".part"));

    EXPECT_TRUE(CopyFileOver(source, target));
    EXPECT_EQ(read(target).size(), 200000);
    EXPECT_EQ(FileMode(target), 0600);
}

TEST(FileReplace, ForcedRenameFailureLeavesBothFiles)
{
    TempDir dir;
    write(dir.file("a"), "new");
    write(dir.file("b"), "old");
    FaultHook::FailNextRename();
    EXPECT_FALSE(ReplaceFile(dir.file("a"), dir.file("b")));
    EXPECT_EQ(read(dir.file("b")), "old");
    EXPECT_TRUE(ReplaceFile(dir.file("a"), dir.file("b")));
    EXPECT_EQ(read(dir.file("b")), "new");
    EXPECT_FALSE(QFile::exists(dir.file("a")));
}

TEST(FileReplace, MoveNewFileNeverReplaces)
{
    TempDir dir;
    write(dir.file("a"), "new");
    write(dir.file("b"), "old");
    EXPECT_FALSE(MoveNewFile(dir.file("a"), dir.file("b")));
    EXPECT_EQ(read(dir.file("b")), "old");
    EXPECT_TRUE(MoveNewFile(dir.file("a"), dir.file("c")));
    EXPECT_EQ(read(dir.file("c")), "new");
    EXPECT_FALSE(QFile::exists(dir.file("a")));
}
