/*
 * Exercises saving, finding, copying and restoring backup archives on real files in a temporary
 * folder. The recorder collects the message texts and gives answers queued beforehand, so a test
 * can compare both the result and the wording, and must queue its answer before the call that
 * asks. The restore tests save an archive first and change the open database afterwards; the unit
 * name NA then tells whether the current rows or the archived ones are in the file. After a failed
 * restore they look at the rows, and several also at the inode and the folder's contents, to prove
 * that the year file was not replaced.
 */
#include "ShellFixture.h"

#include "common/QkMDBBak.h"
#include "platform/FaultHook.h"
#include "platform/MessageRecorder.h"
#include "shell/FileCompaction.h"
#include "shell/BackupRestore.h"
#include "shell/FileVersion.h"
#include "platform/FileUse.h"
#include "support/FileMode.h"
#include "support/FileSizeLimit.h"
#include "support/ImmutableFolder.h"
#include "support/QStringPrinter.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {
// Tells whether a path still leads to the same file: a file put in its place by renaming has
// another inode, even with equal contents. It returns 0 when stat fails, so take the first value
// while the file exists.
ino_t inodeOf(const QString& path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// Replaces the whole contents, as WriteOnly truncates. The assertion leaves just this helper when
// the file can't be opened; the calling test is marked failed but goes on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Gives empty bytes both for an empty file and for one that can't be opened, so callers compare
// with contents that are not empty.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

TEST(BackupRestore, ProposedNameAndMediumFolder)
{
    // The date is padded to eight digits, 5 March 2005 becoming 20050305; the year of the data and
    // the extension follow, each after an underscore.
    EXPECT_EQ(BackupRestore::ProposedTargetName("××单位", QDate(2005, 3, 5), 2005, "gzd"),
              "××单位20050305_2005_gzd.bak");
    EXPECT_EQ(BackupRestore::ProposedTargetName("甲", QDate(2024, 12, 31), 2024, "gzd"),
              "甲20241231_2024_gzd.bak");

    TempDir dir;
    TestApp app;
    ASSERT_TRUE(app.OpenParamFileAt(dir.file("p.PST")));
    // Nothing has been written to this new parameter file yet, so the home folder is the default.
    EXPECT_EQ(BackupRestore::ReadMediumFolder(&app.ParamFile()), QDir::homePath() + "/");
    // The same folder is written with and without its last slash. It reads back with exactly one,
    // so a file name can be appended directly.
    BackupRestore::WriteMediumFolder(&app.ParamFile(), "/media/usb/bak/");
    BackupRestore::WriteMediumFolder(&app.ParamFile(), "/media/usb/bak");
    EXPECT_EQ(BackupRestore::ReadMediumFolder(&app.ParamFile()), "/media/usb/bak/");
}

TEST(BackupRestore, OnlyArchivesOfThisProductAndYearAreOffered)
{
    TempDir dir;
    MessageRecorder rec;
    TestApp app;
    app.InitIdentity();
    QDir(dir.path()).mkpath("media/sub");
    ASSERT_TRUE(app.makeYearFile(dir.file("2024.gzd"), 2024));
    ASSERT_TRUE(app.makeYearFile(dir.file("2023.gzd"), 2023));
    ASSERT_TRUE(app.YearFile().Open(dir.file("2023.gzd"), "101", false, "gzd"));
    // This archive is sound and of the same product, but the year file opened for the search below
    // is that of 2024, so its year rules it out.
    ASSERT_TRUE(CQkMDBBak(app.YearFile().GetDatabase(), app.BakIdentity())
                    .SaveArchive(dir.file("media/a2023_gzd.bak")));
    ASSERT_TRUE(app.YearFile().Open(dir.file("2024.gzd"), "101", false, "gzd"));
    const QkBakIdentity identity = app.BakIdentity();
    // The one archive to be found lies in a subfolder and has an upper-case name ending: the
    // search must go down the folders and ignore case.
    ASSERT_TRUE(
        CQkMDBBak(app.YearFile().GetDatabase(), identity).SaveArchive(dir.file("media/sub/b2024_GZD.BAK")));
    // A plain copy of the year file that merely bears the ending of a backup. It must be neither
    // offered nor described as usable.
    QFile::copy(dir.file("2024.gzd"), dir.file("media/2024.gzd.bak"));
    // Cut within its header: passed over without a box of its own.
    writeFile(dir.file("media/c2024_gzd.bak"), readFile(dir.file("media/sub/b2024_GZD.BAK")).left(40));

    // Four candidates lie under media: one of another year, one that is no archive, one cut to 40
    // bytes, and the good one. The exact list shows that the other three were passed over.
    EXPECT_EQ(BackupRestore::FindArchives(app.YearFile().GetDatabase(), dir.file("media"), "gzd", identity),
              QStringList{dir.file("media/sub/b2024_GZD.BAK")});
    EXPECT_EQ(rec.texts(), QStringList());
    bool valid = false;
    const QString hint = BackupRestore::ArchiveDescription(
        app.YearFile().GetDatabase(), dir.file("media/sub/b2024_GZD.BAK"), identity, &valid);
    EXPECT_TRUE(valid);
    EXPECT_TRUE(hint.startsWith("    这是一个可用备份件：\r\n")) << hint.toStdString();
    EXPECT_TRUE(hint.contains("    数据文件的主体：××单位\r\n"));
    // The flag still holds true from the call before, so finding false proves that the function
    // writes it for an unusable file too.
    BackupRestore::ArchiveDescription(app.YearFile().GetDatabase(), dir.file("media/2024.gzd.bak"), identity,
                                      &valid);
    EXPECT_FALSE(valid);
}

TEST(BackupRestore, CopyToMediumAsksBeforeReplacing)
{
    TempDir dir;
    MessageRecorder rec;
    QFile f(dir.file("a.bak"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("archive");
    f.close();
    // The missing folder is found before anything is copied, and the message names the folder, not
    // the target file.
    EXPECT_FALSE(BackupRestore::CopyToMedium(dir.file("a.bak"), dir.file("none"), dir.file("none/b.bak")));
    EXPECT_EQ(rec.last(), "“" + dir.file("none") + "”不存在！");
    // The target doesn't exist yet, so no question comes and no answer is queued.
    EXPECT_TRUE(BackupRestore::CopyToMedium(dir.file("a.bak"), dir.path(), dir.file("b.bak")));
    // From here b.bak exists. Answering No gives the same false as a failure; the recorded
    // question is what tells the two apart.
    rec.answer({Msg::IdNo});
    EXPECT_FALSE(BackupRestore::CopyToMedium(dir.file("a.bak"), dir.path(), dir.file("b.bak")));
    EXPECT_EQ(rec.last(), "“" + dir.file("b.bak") + "”已存在，覆盖它吗？");

    // Once the fault: the archive replaced the open year file, and the
    // program went on writing to the deleted one.
    writeFile(dir.file("2024.gzd"), "year data");
    QFile::link(dir.file("2024.gzd"), dir.file("link.gzd"));
    // Three spellings of one open file: its plain path, a symbolic link to it, and a path with a
    // "./" in it. Comparing the path texts would catch the first and miss the other two.
    for (const char* target : {"2024.gzd", "link.gzd", "./2024.gzd"}) {
        SCOPED_TRACE(target);
        rec.clear();
        // Yes is queued so that a question about overwriting would be accepted. The single
        // recorded text then shows that the refusal came without that question being asked.
        rec.answer({Msg::IdYes});
        const QString path = dir.path() + "/" + target;
        // The last argument lists the files this program has open. It holds the plain path, so the
        // link has to be followed to the file before the two can match.
        EXPECT_FALSE(BackupRestore::CopyToMedium(dir.file("a.bak"), dir.path(), path,
                                                 {QString(), dir.file("2024.gzd")}));
        EXPECT_EQ(rec.texts(), QStringList{"“" + path + "”正在使用，不能用备份件覆盖它！"});
    }
    // Reading the contents back covers the link as well, since a write through it would have
    // landed in this file.
    EXPECT_EQ(readFile(dir.file("2024.gzd")), "year data");

    // Nor another program's year file, open there.
    Database other;
    ASSERT_TRUE(CreateDatabase(&other, dir.file("2023.gzd")));
    ASSERT_TRUE(ReopenDatabase(&other));
    rec.clear();
    rec.answer({Msg::IdYes});
    // No list of open files is passed here. The refusal has to come from finding that the file is
    // in use while the other connection holds it.
    EXPECT_FALSE(BackupRestore::CopyToMedium(dir.file("a.bak"), dir.path(), dir.file("2023.gzd")));
    EXPECT_EQ(rec.texts(), QStringList{"“" + dir.file("2023.gzd") + "”正在使用，不能用备份件覆盖它！"});
}

// Regression: the old backup was deleted first, so a full medium left none.
TEST(BackupRestore, CopyToAFullMediumKeepsTheOldBackup)
{
    TempDir dir;
    MessageRecorder rec;
    // 300000 bytes against the limit of 100000 below: the copy must break off partway, as on a
    // full medium.
    writeFile(dir.file("a.bak"), QByteArray(300000, 'a'));
    writeFile(dir.file("b.bak"), "old backup");
    rec.answer({Msg::IdYes});
    {
        // The limit is tied to this block. It must be gone before the second copy, which has to
        // write the full 300000 bytes.
        FileSizeLimit full(100000);
        EXPECT_FALSE(BackupRestore::CopyToMedium(dir.file("a.bak"), dir.path(), dir.file("b.bak")));
    }
    EXPECT_EQ(readFile(dir.file("b.bak")), "old backup");
    // The exact listing shows that the broken copy left no partial file under another name either.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"a.bak", "b.bak"}));
    // The first Yes was used up by the failed copy, so the second question needs an answer of its
    // own.
    rec.answer({Msg::IdYes});
    EXPECT_TRUE(BackupRestore::CopyToMedium(dir.file("a.bak"), dir.path(), dir.file("b.bak")));
    EXPECT_EQ(readFile(dir.file("b.bak")).size(), 300000);
    // Mode 0600 lets the owner alone read and write the copy.
    EXPECT_EQ(FileMode(dir.file("b.bak")), 0600);
}

// The manager logged into a year file 2024.gzd of the temporary folder.
class YearFileRestore : public ::testing::Test
{
protected:
    // Makes the year file, in strSubfolder when one is named, and logs in.
    void openYearFile(const QString& strSubfolder = {})
    {
        app.InitIdentity();
        const QString folder = strSubfolder.isEmpty() ? dir.path() : dir.file(strSubfolder);
        ASSERT_TRUE(QDir().mkpath(folder));
        path = folder + "/2024.gzd";
        ASSERT_TRUE(app.makeYearFile(path, 2024));
        ASSERT_TRUE(app.YearFile().Open(path, "101", false, "gzd"));
        // The pointer belongs to the app's year file. After closing and opening the year file
        // again, a test has to fetch it anew.
        db = app.YearFile().GetDatabase();
    }
    // Restores into the open database as this program would: with its identity, a callback that
    // creates the system tables in the database handed to it, and the version numbers that the
    // archived data are compared with.
    BackupRestore::RestoreResult restore(const QString& strArchive)
    {
        return BackupRestore::Restore(
            db, strArchive, app.BakIdentity(), [this](Database* pDb) { app.CreateSystemTables(pDb); },
            {.m_nMajor = app.GetDbMajorVersion(), .m_nMinor = app.GetDbMinorVersion()});
    }

    // Members are destroyed in reverse order, so the folder declared first goes last, after app
    // and the database files it holds open.
    TempDir dir;
    MessageRecorder rec;
    TestApp app;
    QString path;
    // Null until openYearFile has run to its end; not owned here.
    Database* db = nullptr;
};

// Regression: a failed restore renamed the intact file away and copied the
// safety copy back, which a crash could leave with no year file at all.
TEST_F(YearFileRestore, FailedRestoreLeavesTheFileAlone)
{
    // A fatal assertion inside the helper would leave just the helper. This wrapper ends the test
    // as well, before the null db is used.
    ASSERT_NO_FATAL_FAILURE(openYearFile());
    ASSERT_TRUE(CQkMDBBak(db, app.BakIdentity()).SaveArchive(dir.file("x2024_gzd.bak")));
    EXPECT_EQ(FileMode(dir.file("x2024_gzd.bak")), 0600);
    // Changed after the archive was saved, so 改过 marks the current file and the original name
    // would mean that archived rows got in.
    db->execute("UPDATE SYSTAB SET NA='改过'");
    const ino_t inode = inodeOf(path);
    // Makes the restore break at its third, eighth and twentieth statement, so that it is stopped
    // at different stages. The rounds can share one archive and one inode because a failure must
    // leave both as they were.
    for (int nth : {3, 8, 20}) {
        SCOPED_TRACE(nth);
        FaultHook::FailStatement(nth);
        EXPECT_EQ(restore(dir.file("x2024_gzd.bak")), BackupRestore::RestoreResult::Failed);
        // Cleared before the checks, which run a query of their own.
        FaultHook::Clear();
        EXPECT_EQ(inodeOf(path), inode);
        ASSERT_TRUE(db->isOpen());
        EXPECT_EQ(QueryScalarString(db, "SELECT NA FROM SYSTAB"), "改过");
        // Besides the year file and the archive, only the lock file may remain: no safety copy and
        // no half-built database.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
                  QStringList({"2024.gzd", "2024.gzd.lock", "x2024_gzd.bak"}));
    }
    // Now a rename fails instead of a statement. The outcome must be the same: the old inode stays
    // in place and the message says that the data are unchanged.
    FaultHook::FailNextRename();
    EXPECT_EQ(restore(dir.file("x2024_gzd.bak")), BackupRestore::RestoreResult::Failed);
    EXPECT_EQ(inodeOf(path), inode);
    EXPECT_EQ(rec.last(), "数据恢复失败！\n  当前数据文件没有改变。");
}

// Regression: an archive of a newer program, or one whose data were of
// another year or had no operator, replaced the file and said "数据恢复成功！";
// the login then refused the file, and with it the way back to a good backup.
TEST_F(YearFileRestore, ArchiveTheLoginWouldRefuseIsNotRestored)
{
    ASSERT_NO_FATAL_FAILURE(openYearFile());
    db->execute("UPDATE SYSTAB SET NA='现在'");
    // Pairs a statement that spoils the data before archiving with the reason the restore must
    // give. The first raises the stored version to 9999 99, above that of the program; the
    // creator's name is read while the file is still intact.
    const struct
    {
        const char* change;
        QString refusal;
    } cases[] = {
        {"UPDATE SysCsTab SET CsVal='9999 99' WHERE Cs=9133 AND CsN=1",
         "备份件中的数据是高版本软件“" + ReadFileVersion(db).m_strCreator +
             "”创建的，本软件不能打开，不能恢复！"},
        {"UPDATE SYSTAB SET PY=2023", "备份件中的数据是2023年度的，不是2024年度的，不能恢复！"},
        {"DELETE FROM SYSTAB", "备份件中没有单位信息，不能恢复！"},
        {"DELETE FROM OPR", "备份件中没有操作员，不能恢复！"},
    };
    // A round sets the intact file aside, spoils the open one, archives it and puts the intact
    // file back. So the archive holds the bad data while the current file is good.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        const QString archive = dir.file("x2024_gzd.bak");
        QFile::remove(archive);
        // QFile::copy does not overwrite. The rename further down takes keep.gzd away again, which
        // frees the name for the next round.
        ASSERT_TRUE(QFile::copy(path, dir.file("keep.gzd")));
        db->execute(c.change);
        ASSERT_TRUE(CQkMDBBak(db, app.BakIdentity()).SaveArchive(archive));
        // Closed before the file is exchanged; an open connection would stay with the deleted file
        // instead of the one put back.
        db->close();
        ASSERT_TRUE(QFile::remove(path) && QFile::rename(dir.file("keep.gzd"), path));
        ASSERT_TRUE(OpenDatabase(db, path));
        // Makes sure the current file is of the program's own version again, so that the refusal
        // can only come from the archive.
        ASSERT_EQ(ReadFileVersion(db).CompareWith(app.GetDbMajorVersion(), app.GetDbMinorVersion()),
                  CFileVersion::Same);
        // Taken anew in each round, as the file put back is a fresh copy with its own inode.
        const ino_t inode = inodeOf(path);
        rec.clear();
        EXPECT_EQ(restore(archive), BackupRestore::RestoreResult::Failed);
        // The particular reason comes first, then the general message that the restore failed and
        // nothing changed.
        EXPECT_EQ(rec.texts(), QStringList({c.refusal, "数据恢复失败！\n  当前数据文件没有改变。"}));
        EXPECT_EQ(inodeOf(path), inode);
        EXPECT_EQ(QueryScalarString(db, "SELECT NA FROM SYSTAB"), "现在");
        EXPECT_EQ(QueryScalarInt(db, "SELECT PY FROM SYSTAB"), 2024);
    }
}

TEST_F(YearFileRestore, RestoreIsRefusedWhileAnotherUserHasTheFileOpen)
{
    ASSERT_NO_FATAL_FAILURE(openYearFile());
    ASSERT_TRUE(CQkMDBBak(db, app.BakIdentity()).SaveArchive(dir.file("x2024_gzd.bak")));
    db->execute("UPDATE SYSTAB SET NA='改过'");
    Database other;
    // A second connection to the same file plays the other user.
    ASSERT_TRUE(OpenDatabase(&other, path));
    EXPECT_EQ(restore(dir.file("x2024_gzd.bak")), BackupRestore::RestoreResult::Failed);
    // Exactly one text: the message that the file is in use stands alone, without the general
    // failure message after it.
    EXPECT_EQ(rec.texts(), QStringList{FileInUseMessage(path)});
    ASSERT_TRUE(db->isOpen());
    EXPECT_EQ(QueryScalarString(db, "SELECT NA FROM SYSTAB"), "改过");
}

// Regression: in a folder nothing can be written in (no lock file could be
// made there at the login) the refusal named another user who had the file
// open, though nobody had.
TEST_F(YearFileRestore, FolderThatCannotBeWrittenIsNotTakenForAnotherUser)
{
    // The year file gets a subfolder to itself, so that this folder can be locked while the
    // archive beside it stays readable and the temporary folder writable.
    ASSERT_NO_FATAL_FAILURE(openYearFile("只读"));
    ASSERT_TRUE(CQkMDBBak(db, app.BakIdentity()).SaveArchive(dir.file("x2024_gzd.bak")));
    db->execute("UPDATE SYSTAB SET NA='改过'");
    // Closing the year file and deleting its lock file must come before the folder is locked,
    // since nothing can be removed from it afterwards.
    app.YearFile().Close();
    QFile::remove(FileUseLockPath(path));
    // A local object, so it is destroyed before the fixture's temporary folder is.
    const ImmutableFolder folder(dir.file("只读"));
    if (!folder.isSet())
        GTEST_SKIP() << "this file system or user cannot make a folder unwritable";
    // Opening must still succeed without a lock file. The pointer is fetched again because the
    // year file was closed in between.
    ASSERT_TRUE(app.YearFile().Open(path, "101", false, "gzd"));
    db = app.YearFile().GetDatabase();
    EXPECT_EQ(restore(dir.file("x2024_gzd.bak")), BackupRestore::RestoreResult::Failed);
    ASSERT_EQ(rec.texts().size(), 1);
    // The message is about the safety copy that could not be made: source and target begin with
    // the same path, the target going on with a dot and its ending. Another user is not mentioned.
    EXPECT_TRUE(rec.last().startsWith("复制当前数据文件：\n" + path + "\n\t成\n" + path + "."))
        << rec.last().toStdString();
    ASSERT_TRUE(db->isOpen());
    EXPECT_EQ(QueryScalarString(db, "SELECT NA FROM SYSTAB"), "改过");
}

TEST_F(YearFileRestore, RestoreGivesBackTheArchivedRowsOrKeepsTheFile)
{
    ASSERT_NO_FATAL_FAILURE(openYearFile());
    ASSERT_TRUE(CQkMDBBak(db, app.BakIdentity()).SaveArchive(dir.file("x2024_gzd.bak")));
    db->execute("UPDATE SYSTAB SET NA='改过'");
    // The file is replaced while db stays the same pointer, which must be open on the restored
    // data afterwards.
    EXPECT_EQ(restore(dir.file("x2024_gzd.bak")), BackupRestore::RestoreResult::Restored);
    EXPECT_EQ(rec.last(), "数据恢复成功！\n  请退出重新注册。");
    ASSERT_TRUE(db->isOpen());
    EXPECT_EQ(QueryScalarString(db, "SELECT NA FROM SYSTAB"), "××单位");

    // Another identification code: the operator declines and nothing changes.
    db->execute("UPDATE SYSTAB SET AN='X1', NA='留下'");
    // The archive was saved before AN was set to X1, so the codes differ and the restore asks.
    // Declined is kept apart from Failed so that a caller can tell a refusal by the operator from
    // an error.
    rec.answer({Msg::IdNo});
    EXPECT_EQ(restore(dir.file("x2024_gzd.bak")), BackupRestore::RestoreResult::Declined);
    EXPECT_EQ(QueryScalarString(db, "SELECT NA FROM SYSTAB"), "留下");
}

TEST(BackupRestore, TheProposedNameHoldsTheUnitNameMadeSafe)
{
    // The name ../x goes in as _x: a separator in it would turn part of the file name into a
    // folder.
    EXPECT_EQ(BackupRestore::ProposedTargetName("../x", QDate(2024, 1, 2), 2024, "gzd"),
              "_x20240102_2024_gzd.bak");
}

TEST_F(YearFileRestore, ArchiveNamedLikeASafetyCopySurvivesTheRestore)
{
    ASSERT_NO_FATAL_FAILURE(openYearFile());
    // The year file's own name with .bak added, a name a safety copy might take. The restore must
    // neither write over it nor delete it when clearing up.
    const QString archive = dir.file("2024.gzd.bak");
    ASSERT_TRUE(CQkMDBBak(db, app.BakIdentity()).SaveArchive(archive));
    EXPECT_EQ(restore(archive), BackupRestore::RestoreResult::Restored);
    EXPECT_TRUE(QFile::exists(archive));
    EXPECT_EQ(QDir(dir.path()).entryList({"*.safe"}), QStringList()) << "the safety copy goes after success";
}

// Regression: chained arg() read a "%1" or "%2" that the operator typed as a
// place for the next value.
TEST_F(YearFileRestore, PercentSignsInUnitAndFolderNamesAreKept)
{
    // The date follows the typed %2 directly, giving x%2 and 20240102 run together. Filled in by
    // chained arg() calls, the %2 would have been taken as a marker and lost.
    EXPECT_EQ(BackupRestore::ProposedTargetName("x%2", QDate(2024, 1, 2), 2024, "gzd"),
              "x%220240102_2024_gzd.bak");

    ASSERT_NO_FATAL_FAILURE(openYearFile("a%1b"));
    ASSERT_TRUE(CQkMDBBak(db, app.BakIdentity()).SaveArchive(dir.file("x.bak")));
    EXPECT_EQ(restore(dir.file("x.bak")), BackupRestore::RestoreResult::Restored)
        << rec.texts().join("|").toStdString();
    // AllEntries lists folders too, so a file or folder made outside a%1b through an altered path
    // would show up here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({"a%1b", "x.bak"}))
        << "the safety copy went beside the year file";
}

// Regression: a restore that failed after the operator accepted another
// identification code was taken for a declined one: nothing shown or logged.
TEST_F(YearFileRestore, FailureAfterAcceptingAnotherCodeIsReported)
{
    ASSERT_NO_FATAL_FAILURE(openYearFile());
    CQkMDBBak bak(db, app.BakIdentity());
    bak.SetPasswords(BackupRestore::ArchivePasswords());
    ASSERT_TRUE(bak.SaveArchive(dir.file("x2024_gzd.bak")));
    QFile file(dir.file("x2024_gzd.bak"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Flips the lowest bit of the last byte, 0x41 becoming 0x40 for instance, so the length stays
    // the same and only the contents are damaged. Reading moves the position on, hence the second
    // seek before writing.
    file.seek(file.size() - 1);
    const char last = file.read(1).at(0);
    file.seek(file.size() - 1);
    file.write(QByteArray(1, char(last ^ 1)));
    file.close();
    // Done after archiving, so that the identification codes differ and the question comes before
    // the damage is met.
    db->execute("UPDATE SYSTAB SET AN='X1', NA='留下'");

    rec.answer({Msg::IdYes});
    EXPECT_EQ(restore(dir.file("x2024_gzd.bak")), BackupRestore::RestoreResult::Failed);
    // Fatal, because the lines below index the list.
    ASSERT_GE(rec.texts().size(), 3);
    // The order matters: the question about the codes, which was answered Yes, then the failure to
    // open the archive, then the general message. The result must be Failed and not Declined.
    EXPECT_TRUE(rec.texts()[0].contains("两者不一致"));
    EXPECT_EQ(rec.texts()[1], "打开文档失败。");
    EXPECT_EQ(rec.texts()[2], "数据恢复失败！\n  当前数据文件没有改变。");
    ASSERT_TRUE(db->isOpen());
    EXPECT_EQ(QueryScalarString(db, "SELECT NA FROM SYSTAB"), "留下");
}
