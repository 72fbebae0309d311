/*
 * Exercises a registry-like store of keys and values kept in one ini file for each root. Most
 * tests write through one SettingsKey and read through another object, or through the file itself,
 * so that what is checked is the stored state and not what one object remembers. They cover names
 * with special characters, case, error codes, deletion and file modes. The tests share the same
 * files on disk, so the fixture removes these before each test.
 */
#include "platform/SettingsKey.h"

#include "support/FileMode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {
class SettingsKeyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Runs before each test body, so what an earlier test stored cannot be found by the next
        // one. A file that does not exist is no error here, as the result of remove is not looked
        // at.
        for (SettingsRoot root :
             {SettingsRoot::CurrentUser, SettingsRoot::LocalMachine, SettingsRoot::ClassesRoot})
            QFile::remove(SettingsFile(root));
    }
};
} // namespace

TEST_F(SettingsKeyTest, FilesLieInTheConfigFolderOneForEachRoot)
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    EXPECT_EQ(SettingsFile(SettingsRoot::CurrentUser), config + "/vodi/current-user.ini");
    EXPECT_EQ(SettingsFile(SettingsRoot::LocalMachine), config + "/vodi/local-machine.ini");
    EXPECT_EQ(SettingsFile(SettingsRoot::ClassesRoot), config + "/vodi/classes-root.ini");
    // SetUp deletes files in this folder, so it must lie below the HOME the tests run with.
    EXPECT_TRUE(config.startsWith(qEnvironmentVariable("HOME")));

    SettingsKey key;
    ASSERT_EQ(key.create(SettingsRoot::ClassesRoot, ".gzd"), SettingsError::Success);
    // The empty name is the key's default value. Writing it under ClassesRoot must make that
    // root's file and leave the one of CurrentUser unmade.
    ASSERT_EQ(key.setValue(QString(), "gzdFile"), SettingsError::Success);
    EXPECT_TRUE(QFile::exists(SettingsFile(SettingsRoot::ClassesRoot)));
    EXPECT_FALSE(QFile::exists(SettingsFile(SettingsRoot::CurrentUser)));
}

// Regression: current-user.ini, which holds the last login, was made 0644.
TEST_F(SettingsKeyTest, EachFileIsItsOwnersAlone)
{
    SettingsKey key;
    ASSERT_EQ(key.create(SettingsRoot::CurrentUser, "Software\\RiZeraz\\Vodi\\A4.6"), SettingsError::Success);
    // The mode is checked twice: once the key is created, when the file first appears, and again
    // after a value is written, since a rewrite that replaces the file could bring back the
    // default mode.
    EXPECT_EQ(FileMode(SettingsFile(SettingsRoot::CurrentUser)), 0600);
    ASSERT_EQ(key.setValue("DataDir", "/home/会计/2024.gzd"), SettingsError::Success);
    EXPECT_EQ(FileMode(SettingsFile(SettingsRoot::CurrentUser)), 0600) << "kept when written over";
}

TEST_F(SettingsKeyTest, TheSettingsFolderIsItsOwnersAloneWhateverTheUmask)
{
    const QString folder = QFileInfo(SettingsFile(SettingsRoot::CurrentUser)).absolutePath();
    // With mask 000 a plainly made folder would get 0777 and with 022 it would get 0755, so 0700
    // under both shows that the mode does not come from the umask.
    for (const mode_t mask : {mode_t(000), mode_t(022)}) {
        SCOPED_TRACE(mask);
        const ScopedUmask scoped(mask);
        // The folder has to go first: one left from the pass before would keep its mode and prove
        // nothing about this umask.
        ASSERT_TRUE(QDir(folder).removeRecursively());
        SettingsKey key;
        ASSERT_EQ(key.create(SettingsRoot::CurrentUser, "Software\\RiZeraz\\Vodi\\A4.6"),
                  SettingsError::Success);
        EXPECT_EQ(FileMode(folder), 0700);
        EXPECT_EQ(FileMode(SettingsFile(SettingsRoot::CurrentUser)), 0600);
    }
}

TEST_F(SettingsKeyTest, ProgramKeyPaths)
{
    EXPECT_EQ(ProgramSettingsPath(13, "A4.6"), QString("Software\\DaVavo\\13\\A4.6"));
    EXPECT_EQ(DataFileSettingsPath("Vodi", "A4.6"), QString("Software\\RiZeraz\\Vodi\\A4.6"));
    EXPECT_EQ(ListFindHistoryPath("员工表"), QString("Software\\RiZeraz\\QkListCtrl\\员工表"));
    // Without a list name the path ends in a fixed default name, so it never ends in a bare
    // backslash.
    EXPECT_EQ(ListFindHistoryPath(QString()), QString("Software\\RiZeraz\\QkListCtrl\\泓岳丰列表框"));
}

TEST_F(SettingsKeyTest, NamesOfAnyTextSurviveTheFile)
{
    // Names QSettings would otherwise take for levels, escapes or its own
    // markers, and the default value (empty name); values that begin with "@"
    // as QSettings' typed values do.
    const QStringList names = {"a/b",         "c\\d",    "50%",     "@",      "@@",
                               "@Variant(x)", "General", "工资 表", QString()};
    SettingsKey key;
    // Only the backslash parts levels, so this path has three: Software, 工资/奖金 and %41. The last
    // would turn into "A" if the percent sign were not itself escaped in the file.
    ASSERT_EQ(key.create(SettingsRoot::CurrentUser, "Software\\工资/奖金\\%41"), SettingsError::Success);
    for (const QString& name : names)
        ASSERT_EQ(key.setValue(name, "@v:" + name), SettingsError::Success) << name.toStdString();

    SettingsKey again;
    ASSERT_EQ(again.open(SettingsRoot::CurrentUser, "Software\\工资/奖金\\%41"), SettingsError::Success);
    QStringList stored;
    ASSERT_EQ(again.valueNames(stored), SettingsError::Success);
    // The equal count, together with the contains checks below, shows that no name was lost,
    // doubled or added.
    EXPECT_EQ(stored.size(), names.size());
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(stored.contains(name));
        QString value;
        EXPECT_EQ(again.queryValue(name, value), SettingsError::Success);
        EXPECT_EQ(value, "@v:" + name);
    }
    SettingsKey software;
    ASSERT_EQ(software.open(SettingsRoot::CurrentUser, "Software"), SettingsError::Success);
    QStringList subKeys;
    ASSERT_EQ(software.subKeyNames(subKeys), SettingsError::Success);
    // One subkey with the slash still in its name: 工资/奖金 was not split into two levels.
    EXPECT_EQ(subKeys, QStringList{"工资/奖金"});
}

TEST_F(SettingsKeyTest, NamesAreFoundWithoutCaseAndKeepTheirFirstSpelling)
{
    SettingsKey key;
    ASSERT_EQ(key.create(SettingsRoot::CurrentUser, "Software\\DaVavo\\13\\A4.6"), SettingsError::Success);
    ASSERT_EQ(key.setValue("BakPath", "/data/备份"), SettingsError::Success);

    SettingsKey other;
    // Creating a key that exists in another spelling opens that same key, so the write through
    // other is seen through key below.
    ASSERT_EQ(other.create(SettingsRoot::CurrentUser, "SOFTWARE\\davavo\\13\\a4.6"), SettingsError::Success);
    ASSERT_EQ(other.setValue("BAKPATH", "/other"), SettingsError::Success);
    QString value;
    EXPECT_EQ(key.queryValue("bakpath", value), SettingsError::Success);
    EXPECT_EQ(value, "/other");

    QStringList names;
    ASSERT_EQ(other.valueNames(names), SettingsError::Success);
    // Writing BAKPATH changed the value but made no second name and did not respell the first.
    EXPECT_EQ(names, QStringList{"BakPath"});
    SettingsKey root;
    // An empty path opens the root itself, whose subkeys are the top levels.
    ASSERT_EQ(root.open(SettingsRoot::CurrentUser, QString()), SettingsError::Success);
    ASSERT_EQ(root.subKeyNames(names), SettingsError::Success);
    EXPECT_EQ(names, QStringList{"Software"});
}

TEST_F(SettingsKeyTest, MissingKeysAndValues)
{
    SettingsKey key;
    EXPECT_EQ(key.open(SettingsRoot::CurrentUser, "Software\\Nothing"), SettingsError::FileNotFound);
    EXPECT_FALSE(key.isOpen());
    // Filled beforehand to show that a failed query empties the result, so a caller cannot go on
    // with an old value.
    QString value = "old";
    EXPECT_EQ(key.queryValue("x", value), SettingsError::InvalidHandle);
    EXPECT_EQ(value, QString());

    ASSERT_EQ(key.create(SettingsRoot::CurrentUser, "Software\\Here"), SettingsError::Success);
    // The key is open now, so the same query reports a missing value (FileNotFound) where the
    // unopened key gave InvalidHandle.
    EXPECT_EQ(key.queryValue("x", value), SettingsError::FileNotFound);
    EXPECT_EQ(key.deleteValue("x"), SettingsError::FileNotFound);
    EXPECT_EQ(key.deleteKey("Nothing"), SettingsError::FileNotFound);
    SettingsKey sub;
    EXPECT_EQ(key.openSubKey("Nothing", sub), SettingsError::FileNotFound);
}

TEST_F(SettingsKeyTest, AKeyStaysWhenItsLastValueIsDeleted)
{
    SettingsKey key;
    ASSERT_EQ(key.create(SettingsRoot::CurrentUser, "Software\\Empty"), SettingsError::Success);
    ASSERT_EQ(key.setValue("only", "1"), SettingsError::Success);
    ASSERT_EQ(key.deleteValue("ONLY"), SettingsError::Success);

    SettingsKey again;
    EXPECT_EQ(again.open(SettingsRoot::CurrentUser, "Software\\Empty"), SettingsError::Success);
    // The stale entry shows that valueNames replaces the list and does not append to it.
    QStringList names = {"stale"};
    EXPECT_EQ(again.valueNames(names), SettingsError::Success);
    EXPECT_EQ(names, QStringList());
}

TEST_F(SettingsKeyTest, AValueAndASubkeyOfOneNameAreDeletedApart)
{
    SettingsKey key;
    ASSERT_EQ(key.create(SettingsRoot::CurrentUser, "Software\\Both"), SettingsError::Success);
    ASSERT_EQ(key.setValue("twin", "value"), SettingsError::Success);
    SettingsKey twin;
    // Creating the deep path makes twin on the way, so Both now holds a value and a subkey of the
    // same name.
    ASSERT_EQ(twin.create(SettingsRoot::CurrentUser, "Software\\Both\\twin\\deep"), SettingsError::Success);
    ASSERT_EQ(twin.setValue("inner", "kept"), SettingsError::Success);

    ASSERT_EQ(key.deleteValue("twin"), SettingsError::Success);
    QString value;
    // Deleting the value must not take along what is stored below the subkey of that name.
    ASSERT_EQ(twin.queryValue("inner", value), SettingsError::Success);
    EXPECT_EQ(value, "kept");

    ASSERT_EQ(key.setValue("twin", "again"), SettingsError::Success);
    EXPECT_EQ(key.deleteKey("twin"), SettingsError::AccessDenied); // it has a subkey
    // A key with subkeys is refused, so deletion goes from the deepest level up. The path is
    // relative to the open key.
    ASSERT_EQ(key.deleteKey("twin\\deep"), SettingsError::Success);
    ASSERT_EQ(key.deleteKey("twin"), SettingsError::Success);
    EXPECT_EQ(key.queryValue("twin", value), SettingsError::Success);
    EXPECT_EQ(value, "again");
    QStringList subKeys;
    ASSERT_EQ(key.subKeyNames(subKeys), SettingsError::Success);
    EXPECT_EQ(subKeys, QStringList());
}

TEST_F(SettingsKeyTest, AnOpenKeyDeletedByAnotherObject)
{
    SettingsKey key;
    ASSERT_EQ(key.create(SettingsRoot::CurrentUser, "Software\\Gone"), SettingsError::Success);
    SettingsKey software;
    ASSERT_EQ(software.open(SettingsRoot::CurrentUser, "Software"), SettingsError::Success);
    ASSERT_EQ(software.deleteKey("Gone"), SettingsError::Success);
    // The object is still open while its key is gone from the store. That gives KeyDeleted, and
    // the write must not bring the key back, as the open below confirms.
    EXPECT_EQ(key.setValue("x", "1"), SettingsError::KeyDeleted);
    EXPECT_EQ(software.open(SettingsRoot::CurrentUser, "Software\\Gone"), SettingsError::FileNotFound);
}

TEST_F(SettingsKeyTest, AnUnquotedListInAHandEditedFileReadsAsItsText)
{
    const QString file = SettingsFile(SettingsRoot::CurrentUser);
    // No SettingsKey has been used yet in this test, so the folder may not exist.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // QSettings reads an unquoted comma as a list, here "/srv/a" and "b". queryValue must give it
    // back as the one text "/srv/a, b". The section and the backslash name the key Software\Hand
    // and its value RootDir.
    out.write("[Software]\nHand\\RootDir=/srv/a, b\n");
    out.close();

    SettingsKey key;
    ASSERT_EQ(key.open(SettingsRoot::CurrentUser, "software\\hand"), SettingsError::Success);
    QString value;
    ASSERT_EQ(key.queryValue("rootdir", value), SettingsError::Success);
    EXPECT_EQ(value, "/srv/a, b");
}
