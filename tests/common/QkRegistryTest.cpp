/*
 * Exercises a tree of keys and string values that CQkRegistry keeps in a settings file. Some calls
 * name the root and key each time, such as ReadString, WriteString and EnumValues; others, such as
 * QueryString and EnumValueData, work from a key that Open holds and give InvalidHandle before
 * that. Keys and values are found without regard to case. Each test starts with the file removed,
 * so it sees only what it wrote itself.
 */
#include "common/QkRegistry.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {
const SettingsRoot kUser = SettingsRoot::CurrentUser;

class QkRegistryTest : public ::testing::Test
{
protected:
    // Removing the file before a test, not after it, also clears what an aborted run left behind.
    // The result is ignored because the file need not exist.
    void SetUp() override { QFile::remove(SettingsFile(kUser)); }

    // GoogleTest builds a new fixture for each test, so no key is held at the start. The
    // InvalidHandle checks depend on that.
    CQkRegistry reg;
};
} // namespace

TEST_F(QkRegistryTest, ReadStringOfAMissingValueOrKeyIsFalseAndEmpty)
{
    const QString key = ProgramSettingsPath(13, "A4.6");
    QString value = "stale";
    // Here the key itself is missing; further down the key exists and only the value is missing.
    // Both cases must return false and empty the old text.
    EXPECT_FALSE(reg.ReadString(kUser, key, "BakMode", value));
    EXPECT_EQ(value, QString());

    ASSERT_TRUE(reg.WriteString(kUser, key, "BakTime", "3"));
    value = "stale";
    EXPECT_FALSE(reg.ReadString(kUser, key, "BakMode", value));
    EXPECT_EQ(value, QString());
    // The value was written as "BakTime"; its name is matched without case.
    EXPECT_TRUE(reg.ReadString(kUser, key, "baktime", value));
    EXPECT_EQ(value, "3");
}

TEST_F(QkRegistryTest, WriteStringCreatesEveryMissingLevel)
{
    const QString key = DataFileSettingsPath("Vodi", "A4.6");
    // One write into an empty store has to make the whole chain of keys above the value.
    ASSERT_TRUE(reg.WriteString(kUser, key, "DataDir", "/home/会计/2024.gzd"));
    QStringList names;
    // Only direct children are listed, so "Vodi" does not appear at this level. The next call
    // replaces the list instead of adding to it.
    ASSERT_TRUE(reg.EnumSubKeys(kUser, "Software", names));
    EXPECT_EQ(names, QStringList{"RiZeraz"});
    ASSERT_TRUE(reg.EnumSubKeys(kUser, "Software\\RiZeraz\\Vodi", names));
    EXPECT_EQ(names, QStringList{"A4.6"});
    QString value;
    ASSERT_TRUE(reg.ReadString(kUser, key, "DataDir", value));
    EXPECT_EQ(value, "/home/会计/2024.gzd");
}

TEST_F(QkRegistryTest, QueryStringReadsSeveralValuesOfTheHeldKey)
{
    const QString key = DataFileSettingsPath("Vodi", "A4.6");
    ASSERT_TRUE(reg.WriteString(kUser, key, "Opno", "101"));
    ASSERT_TRUE(reg.WriteString(kUser, key, "RootDir", "/srv/账套"));

    QString value = "stale";
    // No key is held yet. The call must report that and still empty the output.
    EXPECT_EQ(reg.QueryString(value, "Opno"), SettingsError::InvalidHandle);
    EXPECT_EQ(value, QString());
    ASSERT_EQ(reg.Open(kUser, key), SettingsError::Success);
    // The held key stays open between queries, so several values can be read after a single Open.
    EXPECT_EQ(reg.QueryString(value, "Opno"), SettingsError::Success);
    EXPECT_EQ(value, "101");
    EXPECT_EQ(reg.QueryString(value, "RootDir"), SettingsError::Success);
    EXPECT_EQ(value, "/srv/账套");
    EXPECT_EQ(reg.QueryString(value, "ListStyle"), SettingsError::FileNotFound);
    // Open does not create a key that is missing.
    EXPECT_EQ(reg.Open(kUser, "Software\\Missing"), SettingsError::FileNotFound);
}

TEST_F(QkRegistryTest, EnumValuesInEachSortMode)
{
    const QString key = ListFindHistoryPath("员工表");
    // Written in an order of their own; mode 0 gives the store's order, which
    // is not asserted.
    for (const char* name : {"10", "x", "2", "1", "y"})
        ASSERT_TRUE(reg.WriteString(kUser, key, name, "text " + QString(name)));

    QStringList names;
    QStringList data;
    // With the order left open, only the count and the pairing are checked: data[i] must belong to
    // names[i].
    ASSERT_TRUE(reg.EnumValues(kUser, key, names, data, 0));
    EXPECT_EQ(names.size(), 5);
    for (qsizetype i = 0; i < names.size(); ++i)
        EXPECT_EQ(data[i], "text " + names[i]);

    // Mode 1 compares names as text, so "10" comes before "2" because '1' is less than '2'.
    ASSERT_TRUE(reg.EnumValues(kUser, key, names, data, 1));
    EXPECT_EQ(names, (QStringList{"1", "10", "2", "x", "y"}));

    // Non-numbers count as 0 and keep their order ahead of 1, 2, 10.
    ASSERT_TRUE(reg.EnumValues(kUser, key, names, data, 2));
    const QStringList byNumber = {"x", "y", "1", "2", "10"};
    EXPECT_EQ(names, byNumber);
    // Sorting must move each value's data along with its name; sorting the names alone would break
    // these pairs.
    for (qsizetype i = 0; i < names.size(); ++i)
        EXPECT_EQ(data[i], "text " + byNumber[i]);

    // Both lists still hold five entries from the call above. A failed call must empty them, not
    // leave old results.
    EXPECT_FALSE(reg.EnumValues(kUser, "Software\\Missing", names, data, 2));
    EXPECT_TRUE(names.isEmpty());
    EXPECT_TRUE(data.isEmpty());
}

TEST_F(QkRegistryTest, SortModeOneComparesGbkBytes)
{
    // Bytes: B 0x42 < a 0x61 < 阿 0xB0A2 < 中 0xD6D0; Unicode would put 中
    // (U+4E2D) before 阿 (U+963F), and a case-blind order a before B.
    const QString key = "Software\\RiZeraz\\Order";
    // Name and data are the same text, so after sorting the two lists can be compared directly.
    for (const char* name : {"中", "a", "阿", "B"})
        ASSERT_TRUE(reg.WriteString(kUser, key, name, name));
    QStringList names;
    QStringList data;
    ASSERT_TRUE(reg.EnumValues(kUser, key, names, data, 1));
    EXPECT_EQ(names, (QStringList{"B", "a", "阿", "中"}));
    EXPECT_EQ(data, names);
}

TEST_F(QkRegistryTest, EnumFromTheHeldRoot)
{
    // An empty list name does not give an empty level in the path: the subkey listed further down,
    // "泓岳丰列表框", takes its place.
    const QString key = ListFindHistoryPath(QString());
    ASSERT_TRUE(reg.WriteString(kUser, key, "1", "张三"));
    QStringList names;
    QStringList data;
    // The output order is data first, then names, the reverse of EnumValues. Both are string
    // lists, so swapping them would still compile.
    EXPECT_EQ(reg.EnumValueData(data, names, key), SettingsError::InvalidHandle);

    // An empty subkey opens the root itself, and the calls below then take full paths relative to
    // it.
    ASSERT_EQ(reg.Open(kUser, QString()), SettingsError::Success);
    EXPECT_EQ(reg.EnumValueData(data, names, key), SettingsError::Success);
    EXPECT_EQ(names, QStringList{"1"});
    EXPECT_EQ(data, QStringList{"张三"});
    EXPECT_EQ(reg.EnumSubKeyNames(names, "Software\\RiZeraz\\QkListCtrl"), SettingsError::Success);
    EXPECT_EQ(names, QStringList{"泓岳丰列表框"});
    EXPECT_EQ(reg.EnumSubKeyNames(names, "Software\\Missing"), SettingsError::FileNotFound);
    EXPECT_TRUE(names.isEmpty());
}

TEST_F(QkRegistryTest, DeleteValueAndDeleteKey)
{
    const QString key = "Software\\DaVavo\\13\\A4.6";
    ASSERT_TRUE(reg.WriteString(kUser, key, "SaveAsDir", "/tmp"));
    ASSERT_TRUE(reg.WriteString(kUser, key + "\\Child", "x", "1"));

    EXPECT_TRUE(reg.DeleteValue(kUser, key, "saveasdir"));
    // The value was removed just above under another case, so a second delete finds nothing and
    // returns false.
    EXPECT_FALSE(reg.DeleteValue(kUser, key, "SaveAsDir"));
    EXPECT_FALSE(reg.DeleteValue(kUser, "Software\\Missing", "x"));

    EXPECT_FALSE(reg.DeleteKey(kUser, key)); // it has a subkey
    EXPECT_TRUE(reg.DeleteKey(kUser, key + "\\Child"));
    EXPECT_TRUE(reg.DeleteKey(kUser, key)); // now empty
    EXPECT_FALSE(reg.DeleteKey(kUser, key));
    QStringList names;
    // Deleting the last child leaves its parent in place with no subkeys.
    ASSERT_TRUE(reg.EnumSubKeys(kUser, "Software\\DaVavo\\13", names));
    EXPECT_TRUE(names.isEmpty());
}

TEST_F(QkRegistryTest, DeleteAllValuesKeepsTheKeyAndItsSubkeys)
{
    const QString key = ListFindHistoryPath("部门");
    // With this many values, a loop that deleted by a rising index would show itself: each removal
    // shifts the rest down, and every second value would be skipped.
    for (int i = 1; i <= 50; ++i)
        ASSERT_TRUE(reg.WriteString(kUser, key, QString::number(i), QString("找%1").arg(i)));
    ASSERT_TRUE(reg.WriteString(kUser, key + "\\Sub", "a", "1"));

    EXPECT_TRUE(reg.DeleteAllValues(kUser, key));
    QStringList names;
    QStringList data;
    ASSERT_TRUE(reg.EnumValues(kUser, key, names, data, 0));
    EXPECT_TRUE(names.isEmpty());
    ASSERT_TRUE(reg.EnumSubKeys(kUser, key, names));
    EXPECT_EQ(names, QStringList{"Sub"});
    EXPECT_FALSE(reg.DeleteAllValues(kUser, "Software\\Missing"));
}

TEST_F(QkRegistryTest, DeleteKeyTreeRemovesNestedKeysAndNothingBeside)
{
    const QString top = "Software\\RiZeraz\\QkListCtrl";
    ASSERT_TRUE(reg.WriteString(kUser, top, "v", "1"));
    ASSERT_TRUE(reg.WriteString(kUser, top + "\\甲", "1", "a"));
    // The key "乙" is made only as a step on the way to "丙" and holds no value of its own. The tree
    // delete has to go through it all the same.
    ASSERT_TRUE(reg.WriteString(kUser, top + "\\甲\\乙\\丙", "2", "b"));
    // An empty value name is accepted and stands for the key's default value.
    ASSERT_TRUE(reg.WriteString(kUser, top + "\\丁", QString(), "default"));
    ASSERT_TRUE(reg.WriteString(kUser, "Software\\RiZeraz\\Vodi\\A4.6", "Opno", "101"));

    // The top key is given in another case than it was written in. Its sibling "Vodi" must stay,
    // with its value still readable.
    EXPECT_TRUE(reg.DeleteKeyTree(kUser, "software\\rizeraz\\qklistctrl"));
    QStringList names;
    ASSERT_TRUE(reg.EnumSubKeys(kUser, "Software\\RiZeraz", names));
    EXPECT_EQ(names, QStringList{"Vodi"});
    QString value;
    EXPECT_TRUE(reg.ReadString(kUser, "Software\\RiZeraz\\Vodi\\A4.6", "Opno", value));

    EXPECT_FALSE(reg.DeleteKeyTree(kUser, top));
    // An empty subkey would take the whole root with it.
    EXPECT_FALSE(reg.DeleteKeyTree(kUser, QString()));
    EXPECT_TRUE(reg.ReadString(kUser, "Software\\RiZeraz\\Vodi\\A4.6", "Opno", value));
}
