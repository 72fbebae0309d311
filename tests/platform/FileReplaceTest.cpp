/*
 * Exercises the helpers that copy, rename, save and create files, checking both the bytes left on
 * disk and the permission bits. Each test works in its own TempDir and first brings about a
 * failure or a starting mode. The failure tests then repeat the operation without the obstacle, so
 * a refusal must leave the source usable and the old target whole. Modes are compared as octal
 * values.
 */
#include "platform/FaultHook.h"
#include "platform/FileReplace.h"

#include "support/FileBytes.h"
#include "support/FileMode.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"

#include <QFile>
#include <QSaveFile>

#include <gtest/gtest.h>

TEST(FileReplace, CopyOverKeepsTheOldFileWhenTheMediumIsFull)
{
    TempDir dir;
    const QString source = dir.file("new.bak");
    const QString target = dir.file("medium.bak");
    WriteFileBytes(source, QByteArray(200000, 'n'));
    WriteFileBytes(target, "old backup");
    {
        // The 200000-byte source is written before this limit of 100000 applies, so only the copy
        // runs into it. The limit has to end with this block, or the full-size copy further down
        // would fail too.
        FileSizeLimit full(100000);
        EXPECT_FALSE(CopyFileOver(source, target));
    }
    EXPECT_EQ(ReadFileBytes(target), "old backup");
    EXPECT_FALSE(QFile::exists(target + ".part"));

    EXPECT_TRUE(CopyFileOver(source, target));
    EXPECT_EQ(ReadFileBytes(target).size(), 200000);
    EXPECT_EQ(FileMode(target), 0600);
}

TEST(FileReplace, ForcedRenameFailureLeavesBothFiles)
{
    TempDir dir;
    WriteFileBytes(dir.file("a"), "new");
    WriteFileBytes(dir.file("b"), "old");
    // One armed failure covers one rename: the same call succeeds the second time with no reset
    // between.
    FaultHook::FailNextRename();
    EXPECT_FALSE(ReplaceFile(dir.file("a"), dir.file("b")));
    EXPECT_EQ(ReadFileBytes(dir.file("b")), "old");
    EXPECT_TRUE(ReplaceFile(dir.file("a"), dir.file("b")));
    EXPECT_EQ(ReadFileBytes(dir.file("b")), "new");
    EXPECT_FALSE(QFile::exists(dir.file("a")));
}

TEST(FileReplace, MoveNewFileNeverReplaces)
{
    TempDir dir;
    WriteFileBytes(dir.file("a"), "new");
    WriteFileBytes(dir.file("b"), "old");
    // The refusal must also leave "a" in place, since the move to the free name "c" uses it next.
    EXPECT_FALSE(MoveNewFile(dir.file("a"), dir.file("b")));
    EXPECT_EQ(ReadFileBytes(dir.file("b")), "old");
    EXPECT_TRUE(MoveNewFile(dir.file("a"), dir.file("c")));
    EXPECT_EQ(ReadFileBytes(dir.file("c")), "new");
    EXPECT_FALSE(QFile::exists(dir.file("a")));
}

// Exports and settings are the owner's alone when new; a file the owner had
// shared keeps its rights when written over.
TEST(FileReplace, ASaveFileNewToItsFolderIsTheOwnersAlone)
{
    TempDir dir;
    // A before of -1 means no file exists beforehand; otherwise it is the mode the file is given
    // first.
    for (const auto& [name, before, after] :
         {std::tuple{"new.txt", -1, 0600}, std::tuple{"shared.txt", 0644, 0644}}) {
        SCOPED_TRACE(name);
        const QString path = dir.file(name);
        if (before >= 0) {
            WriteFileBytes(path, "old");
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ReadGroup | QFileDevice::ReadOther);
            ASSERT_EQ(FileMode(path), before);
        }
        QSaveFile file(path);
        ASSERT_TRUE(OpenSaveFile(file));
        file.write("new");
        ASSERT_TRUE(file.commit());
        EXPECT_EQ(ReadFileBytes(path), "new");
        EXPECT_EQ(FileMode(path), after);
    }
}

// Regression: under umask 000 the folders the program made were 0777, so
// another local user could replace backups or settings in them.
TEST(FileReplace, FoldersAndFilesMadeAreTheOwnersAloneWhateverTheUmask)
{
    // Neither mask yields 0700 by itself: a folder requested as 0777 comes out 0777 under 000 and
    // 0755 under 022.
    for (const mode_t mask : {mode_t(000), mode_t(022)}) {
        SCOPED_TRACE(mask);
        const ScopedUmask scoped(mask);
        TempDir dir;
        // 0750 differs from the 0700 expected of new folders, so a change to the existing parent
        // would show.
        ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                          QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                                          QFileDevice::ExeGroup));
        ASSERT_TRUE(CreatePrivateFolder(dir.file("a/b/c/")));
        for (const char* folder : {"a", "a/b", "a/b/c"})
            EXPECT_EQ(FileMode(dir.file(folder)), 0700) << folder;
        EXPECT_EQ(FileMode(dir.path()), 0750) << "a folder that was there keeps its rights";
        EXPECT_TRUE(CreatePrivateFolder(dir.file("a/b")));
        EXPECT_TRUE(CreatePrivateFile(dir.file("a/f")));
        EXPECT_EQ(FileMode(dir.file("a/f")), 0600);
        EXPECT_FALSE(CreatePrivateFolder(dir.file("a/f/g"))) << "under a file";
    }
}
