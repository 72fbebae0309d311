/*
 * Checks how CQkPath judges names and makes folders. A name given to the constructor or SetPath
 * gets a status from its syntax and its drive or server part; CheckExisting then looks at the
 * disk, and CreateFolder makes a chain of folders. All of them leave their outcome in m_nStatus,
 * which GetStatusText turns into a message. The table tests need strings alone, while the others
 * work in a TempDir of their own.
 */
#include "common/QkPath.h"

#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {
// WriteOnly creates a missing file and empties an existing one. A failed ASSERT here returns from
// this helper only, so the calling test records the failure but runs on.
void touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}
} // namespace

TEST(QkPath, StatusMessages)
{
    struct Case
    {
        int status;
        const char* text;
    } cases[] = {
        {0, "文件名为空！"},
        {1, "文件名正确！"},
        {2, "文件名已存在！"},
        {3, "非本机文件名！"},
        {4, "文件名中含有无效驱动器名！"},
        {5, "文件名无驱动器名！"},
        {6, "此文件夹已经存在！"},
        {-1, "文件名不能包含以下字母！\n\n\t/?*|<>\""},
        {-2, "当前路径不存在！"},
        {-3, "此文件夹的父文件夹不存在！"},
        {-4, "文件名语法出错！"},
        {-5, "磁盘空间不够！"},
        {-20, "不是一个文件夹而是一个已存在的文件！"},
        {-21, "创建文件夹失败！"},
        {7, ""},
        {-6, ""},
    };
    CQkPath path;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        path.m_nStatus = c.status;
        // The old text shows that the call overwrites its argument: for 7 and -6, which have no
        // message, the text must come back empty while the code is still returned unchanged.
        QString text = "stale";
        EXPECT_EQ(path.GetStatusText(text), c.status);
        EXPECT_EQ(text, QString::fromUtf8(c.text));
    }
}

TEST(QkPath, SetPathChecksTheName)
{
    // A network name is split into server and share, and the share lands in m_strDrive:
    // "//server/share/dir" gives "server" and "share". The colon is accepted after a drive letter
    // but not later in the name. The row for drive Q needs a machine where that drive is not set
    // up.
    struct Case
    {
        const char* name;
        const char* path;
        int status;
        const char* drive;
        const char* server;
    } cases[] = {
        {"empty", "", 0, "", ""},
        {"absolute", "/tmp/工资/2024.gzd", 1, "", ""},
        {"relative", "data\\sub", 1, "", ""},
        {"asterisk", "/tmp/a*b", -1, "", ""},
        {"question mark in root part", "?x", -1, "", ""},
        {"colon after the root", "/tmp/a:b", -1, "", ""},
        {"quote", "/tmp/\"a\"", -1, "", ""},
        {"hidden start", ".vodi/data", -1, "", ""},
        {"drive that does not exist", "Q:\\x", 4, "Q", ""},
        {"server without share", "\\\\server", 5, "", "server"},
        {"share that is not mounted", "//server/share/dir", 4, "share", "server"},
        {"double separator in network name", "//server//share", -1, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The constructor runs the check itself. m_strPath keeps the name exactly as given,
        // backslashes included, even when the status reports an error.
        CQkPath path(QString::fromUtf8(c.path));
        EXPECT_EQ(path.m_nStatus, c.status);
        EXPECT_EQ(path.m_strPath, QString::fromUtf8(c.path));
        EXPECT_EQ(path.m_strDrive, QString::fromUtf8(c.drive));
        EXPECT_EQ(path.m_strServer, QString::fromUtf8(c.server));
    }
}

TEST(QkPath, SplitRootRootsAndRests)
{
    // Root and rest are returned with "/" for every "\\". A plain relative name gets "./" as its
    // root, so "data\\sub" becomes "./" and "data/sub". The root keeps its closing slash when
    // something follows it; ".." and "//S/T" stand alone and have none.
    struct Case
    {
        const char* path;
        const char* root;
        const char* rest;
    } cases[] = {
        {"/data/2024.gzd", "/", "data/2024.gzd"},
        {"data\\sub", "./", "data/sub"},
        {".", "./", ""},
        {"./a", "./", "a"},
        {"..", "..", ""},
        {"../a/b", "../", "a/b"},
        {"D:\\data\\2024.gzd", "D:/", "data/2024.gzd"},
        {"//S/T/dir", "//S/T/", "dir"},
        {"//S/T", "//S/T", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        CQkPath path;
        QString root;
        QString rest;
        path.SplitRoot(QString::fromUtf8(c.path), root, rest);
        EXPECT_EQ(root, QString::fromUtf8(c.root));
        EXPECT_EQ(rest, QString::fromUtf8(c.rest));
    }
}

TEST(QkPath, CheckExistingFindsFilesWithoutCase)
{
    TempDir dir;
    touch(dir.file("Data.GZD"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));

    CQkPath path(dir.file("data.gzd"));
    path.CheckExisting();
    EXPECT_EQ(path.m_nStatus, CQkPath::StatusFileExists);

    // A folder that exists is no conflict; only a file turns the status into StatusFileExists.
    path.SetPath(dir.file("FOLDER"));
    path.CheckExisting();
    EXPECT_EQ(path.m_nStatus, CQkPath::StatusOk);

    path.SetPath(dir.file("new.gzd"));
    path.CheckExisting();
    EXPECT_EQ(path.m_nStatus, CQkPath::StatusOk);

    // An error from the name itself must survive CheckExisting, which may not replace it with an
    // Ok just because no such file is found.
    path.SetPath(dir.file("a*.gzd"));
    path.CheckExisting();
    EXPECT_EQ(path.m_nStatus, CQkPath::StatusBadChar);
}

TEST(QkPath, CreateFolderLevelByLevel)
{
    TempDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("a"));
    CQkPath path;
    // Level "a" is there already, so only "b" and "备份" have to be made. Backslashes count as
    // separators here too.
    path.CreateFolder(dir.path() + "\\a\\b\\备份");
    EXPECT_EQ(path.m_nStatus, CQkPath::StatusOk);
    EXPECT_TRUE(QFileInfo(dir.file("a/b/备份")).isDir());

    // Existing levels are kept, whatever case the name gives them.
    path.CreateFolder(dir.file("A/B/备份/c"));
    EXPECT_EQ(path.m_nStatus, CQkPath::StatusOk);
    EXPECT_TRUE(QFileInfo(dir.file("a/b/备份/c")).isDir());
    // Where the file system tells case apart, a second folder "A" would show up here if the
    // existing "a" had not been reused.
    EXPECT_FALSE(QFileInfo::exists(dir.file("A")));
}

TEST(QkPath, CreateFolderThroughAFileCreatesNothing)
{
    TempDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("a"));
    touch(dir.file("a/b"));
    CQkPath path;
    path.CreateFolder(dir.file("a/b/c"));
    EXPECT_EQ(path.m_nStatus, CQkPath::StatusFileExists);
    // The file in the middle of the path must still be a file, neither replaced by a folder nor
    // removed.
    EXPECT_FALSE(QFileInfo(dir.file("a/b")).isDir());

    // The file may also be the last level, and it is found without regard to case: "B" meets "b".
    path.CreateFolder(dir.file("a/B"));
    EXPECT_EQ(path.m_nStatus, CQkPath::StatusFileExists);
}

TEST(QkPath, CreateFolderFailures)
{
    TempDir dir;
    CQkPath path;
    // The whole name is checked before the first level is made. The bad character sits in the
    // second level, yet "x" must not appear.
    path.CreateFolder(dir.file("x/y|z"));
    EXPECT_EQ(path.m_nStatus, CQkPath::StatusBadChar);
    EXPECT_FALSE(QFileInfo::exists(dir.file("x")));

    path.CreateFolder(dir.file("x:y"));
    EXPECT_EQ(path.m_nStatus, CQkPath::StatusBadChar);

    // A level longer than any file name can be: the levels before it stay.
    path.CreateFolder(dir.file("x/") + QString(300, u'n'));
    EXPECT_EQ(path.m_nStatus, CQkPath::StatusCreateFailed);
    EXPECT_TRUE(QFileInfo(dir.file("x")).isDir());

    // A null QString counts as an empty name.
    path.CreateFolder(QString());
    EXPECT_EQ(path.m_nStatus, CQkPath::StatusEmpty);
}
