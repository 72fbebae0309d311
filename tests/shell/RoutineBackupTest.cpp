/*
 * Exercises the backup that runs by itself at login once enough days have passed. The settings,
 * mode, interval and folder, live under a settings key, while the date of the last backup is kept
 * inside the year file, so the fixture clears the key, makes and opens a 2024 file and then writes
 * weekly settings. A first run merely records the day, and for that reason many tests call run
 * once before the backup they want to look at. The outcome is read from the return value, the
 * archives in the folder, the stored date and the messages.
 */
#include "ShellFixture.h"

#include "common/QkRegistry.h"
#include "common/QkShell.h"
#include "common/SysCsTabRow.h"
#include "platform/EngineError.h"
#include "platform/MessageRecorder.h"
#include "platform/SettingsKey.h"
#include "shell/RoutineBackup.h"
#include "support/DamagedPage.h"
#include "support/FileMode.h"
#include "support/QStringPrinter.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

class RoutineBackupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Settings left by an earlier test would otherwise decide the mode and folder of this one.
        CQkRegistry().DeleteKeyTree(SettingsRoot::CurrentUser, key);
        app.InitIdentity();
        ASSERT_TRUE(app.makeYearFile(dir.file("2024.gzd"), 2024));
        ASSERT_TRUE(app.YearFile().Open(dir.file("2024.gzd"), "101", false, "gzd"));
        backup.WriteSettings(1, 1, dir.file("bak"));
    }
    // A folder that does not exist yet gives an empty list, so the tests may ask before the first
    // backup is made.
    QStringList archives() { return QDir(dir.file("bak")).entryList(QDir::Files); }
    bool run(const QString& today)
    {
        return backup.BackupData(app.YearFile(), app.BakIdentity(), "gzd", today);
    }
    QString lastDate()
    {
        // The stored date of the last backup; the text is empty as long as no row has been
        // written.
        return QueryScalarString(app.YearFile().GetDatabase(),
                                 "SELECT CsVal FROM SysCsTab WHERE Cs=0 AND CsN=1");
    }

    // Must be declared before backup, which is constructed from it: members are initialised in the
    // order of their declaration.
    const QString key = "Software\\DaVavo\\13\\A4.6";
    TempDir dir;
    TestApp app;
    CRoutineBackup backup{key};
    MessageRecorder rec;
};

TEST_F(RoutineBackupTest, FirstLoginRecordsTheDateThenBacksUpWhenDue)
{
    // With no date on record the run succeeds and stores today, but makes no archive.
    EXPECT_TRUE(run("20240301"));
    EXPECT_EQ(lastDate(), "20240301");
    EXPECT_TRUE(archives().isEmpty());
    EXPECT_FALSE(run("20240307")) << "six days";
    EXPECT_TRUE(archives().isEmpty());
    // Interval 1 means seven days: the 7th is six days after the 1st and too early, the 8th is
    // due.
    EXPECT_TRUE(run("20240308"));
    ASSERT_EQ(archives().size(), 1);
    EXPECT_TRUE(archives()[0].startsWith("××单位") && archives()[0].endsWith("_2024_gzd.bak"));
    EXPECT_EQ(rec.last(), "按例执行备份成功，备件：\n" + dir.file("bak/" + archives()[0]));
    EXPECT_EQ(lastDate(), "20240308");

    // Interval 2 means thirty days, counted from 20240308: 20240406 is the 29th day and 20240407
    // the 30th.
    backup.WriteSettings(1, 2, dir.file("bak"));
    EXPECT_FALSE(run("20240406"));
    EXPECT_TRUE(run("20240407")) << "thirty days";
}

// Regression: a date left in the future by a wrong clock held the backups back
// until that day, and an unreadable one for ever, without a word.
// Regression: with another program in the middle of a write, the backup was
// made and told, and then told as failed because its date could not be kept.
TEST_F(RoutineBackupTest, ABackupMadeWhileAnotherProgramWritesIsToldOnce)
{
    ASSERT_TRUE(run("20240301"));
    Database other;
    ASSERT_TRUE(OpenDatabase(&other, dir.file("2024.gzd")));
    other.beginTransaction();
    // The open transaction keeps its write lock, so the backup can read the file but cannot store
    // its new date in it.
    other.execute("UPDATE SYSTAB SET NA='乙单位'");
    rec.clear();
    EXPECT_TRUE(run("20240308"));
    other.rollback();
    EXPECT_EQ(archives().size(), 1);
    ASSERT_EQ(rec.texts().size(), 1);
    EXPECT_TRUE(rec.last().startsWith("按例执行备份成功")) << rec.last().toStdString();
    EXPECT_EQ(lastDate(), "20240301") << "kept for the next login, which backs up again";
}

TEST_F(RoutineBackupTest, AFutureOrUnreadableDateIsReplacedByToday)
{
    // One date lies ahead of today, one is not numeric and one has month 13 and day 99. All three
    // are handled like a first login: today is stored and no archive is made.
    for (const char* stored : {"20300101", "2024ab01", "20241399"}) {
        SCOPED_TRACE(stored);
        CSysCsTabRow row(app.YearFile().GetDatabase()), stamp;
        stamp.Set(CS_GENERAL, 1, "最近一次数据备份时间", stored);
        row.Replace(stamp);
        EXPECT_TRUE(run("20240301"));
        EXPECT_EQ(lastDate(), "20240301");
        EXPECT_TRUE(archives().isEmpty());
    }
    // Seven days after the replaced date the usual rhythm is back.
    EXPECT_TRUE(run("20240308"));
    EXPECT_EQ(archives().size(), 1);
}

// A file damaged since the last backup makes no archive: the backups before
// stay the clerk's good copies, and the damage is told.
TEST_F(RoutineBackupTest, ADamagedFileLeavesTheGoodBackupsAlone)
{
    ASSERT_TRUE(run("20240301"));
    ASSERT_TRUE(run("20240308"));
    const QStringList good = archives();
    // The file is closed while its bytes are changed underneath and opened again afterwards, so
    // the backup meets the damaged page on disk.
    app.YearFile().Close();
    const QString file = dir.file("2024.gzd");
    const YearFilePages pages = FillFormFormulas(file);
    DamagePage(file, pages.nSize, pages.nCount);
    // The damage must spare what opening needs; it is for the backup to find it.
    ASSERT_TRUE(app.YearFile().Open(file, "101", false, "gzd"));
    rec.clear();
    EXPECT_FALSE(run("20240315"));
    EXPECT_EQ(archives(), good);
    // The date stays at the last good backup, so a later login is still due for one.
    EXPECT_EQ(lastDate(), "20240308");
    EXPECT_TRUE(rec.texts().contains("按例执行备份失败！"));
    EXPECT_EQ(rec.last(), DamagedFileMessage(file));
}

TEST_F(RoutineBackupTest, TheBackupFolderIsTheOwnersAloneWhateverTheUmask)
{
    ASSERT_TRUE(run("20240301"));
    // A mask of 000 would leave new folders open to everybody and 022 would leave them readable,
    // so the expected modes cannot come from the mask.
    for (const mode_t mask : {mode_t(000), mode_t(022)}) {
        SCOPED_TRACE(mask);
        const ScopedUmask scoped(mask);
        // Takes away the whole tree so that the run has to create all three levels under the
        // present mask.
        ASSERT_TRUE(QDir(dir.file("bak")).removeRecursively());
        backup.WriteSettings(1, 0, dir.file("bak/年度/备份"));
        // Interval 0 makes the next day due, and the dates therefore rise by one day: the 2nd for
        // mask 000, the 3rd for mask 022.
        ASSERT_TRUE(run(mask ? "20240303" : "20240302"));
        for (const char* folder : {"bak", "bak/年度", "bak/年度/备份"})
            EXPECT_EQ(FileMode(dir.file(folder)), 0700) << folder;
        const QStringList made = QDir(dir.file("bak/年度/备份")).entryList(QDir::Files);
        ASSERT_EQ(made.size(), 1);
        EXPECT_EQ(FileMode(dir.file("bak/年度/备份/" + made[0])), 0600);
    }
}

TEST_F(RoutineBackupTest, ManualModeDoesNothing)
{
    backup.WriteSettings(0, 1, dir.file("bak"));
    // Mode 0 turns the routine off completely: the run reports false and not even the first date
    // is recorded.
    EXPECT_FALSE(run("20240301"));
    EXPECT_EQ(lastDate(), "");
}

TEST_F(RoutineBackupTest, SettingsKeepOnlyWhatDiffersFromTheDefaults)
{
    CQkRegistry reg;
    QStringList names, data;
    // The trailing slash is dropped before the folder is compared with the default, so nothing
    // differs and no value is stored.
    backup.WriteSettings(1, 1, CRoutineBackup::DefaultFolder() + "/");
    reg.EnumValues(SettingsRoot::CurrentUser, key, names, data, 1);
    EXPECT_EQ(names, QStringList());
    backup.WriteSettings(0, 2, "/data/bak/");
    reg.EnumValues(SettingsRoot::CurrentUser, key, names, data, 1);
    EXPECT_EQ(names, QStringList({"BakMode", "BakPath", "BakTime"}));
    // The folder is stored without its trailing slash.
    EXPECT_EQ(data, QStringList({"0", "/data/bak", "2"}));
    int mode = -1, time = -1;
    QString path;
    backup.ReadSettings(&mode, &time, &path);
    EXPECT_EQ(QList<int>({mode, time}), QList<int>({0, 2}));
    EXPECT_EQ(path, "/data/bak");

    // Regression: a folder typed without its root went into whichever
    // account set the program was in, and the message named it so.
    backup.WriteSettings(1, 1, "相对备份");
    backup.ReadSettings(&mode, &time, &path);
    // A folder given without a root is placed under the default data folder, which does not depend
    // on the directory the program runs in.
    EXPECT_EQ(path, GetDefaultDataFolder() + "/相对备份");
}

TEST_F(RoutineBackupTest, ArchiveHoldsNoOperatorHashInTheClear)
{
    app.YearFile().GetDatabase()->execute("UPDATE OPR SET PSDHASH='pbkdf2-sha256$1$c2FsdA$aGFzaA'");
    // Records the date; the archive comes from the second run, seven days later.
    EXPECT_TRUE(run("20240301"));
    EXPECT_TRUE(run("20240308"));
    ASSERT_EQ(archives().size(), 1);
    QFile file(dir.file("bak/" + archives()[0]));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The archive is searched as raw bytes, so a hash or a table heading written as plain text
    // would be found.
    EXPECT_EQ(bytes.indexOf("pbkdf2-sha256"), -1);
    EXPECT_EQ(bytes.indexOf("SysTab("), -1) << "the table sections are sealed";
}
