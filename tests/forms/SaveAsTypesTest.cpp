/*
 * Checks how the save dialog's file types, numbered 0 for txt, 1 for xlsx and 2 for mdb, steer the
 * names it proposes and accepts. The first two tests call functions that work on names and type
 * lists alone. The others go through AcceptSaveAsPath, which also writes the folder and type to
 * the registry and reports a bad name by message.
 */
#include "common/QkRegistry.h"
#include "forms/SaveAsTypes.h"
#include "platform/MessageRecorder.h"

#include "support/QStringPrinter.h"
#include "support/TempDir.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {
const QString kKey = QStringLiteral("Software\\DaVavo\\99\\SaveAsRules");

QString remembered(const QString& name)
{
    QString value;
    CQkRegistry().ReadString(SettingsRoot::CurrentUser, kKey, name, value);
    return value;
}

struct SaveAsSettings : ::testing::Test
{
    // Settings outlast the test that wrote them, so the key is cleared before as well as after, in
    // case an earlier run was cut short.
    void SetUp() override { CQkRegistry().DeleteKeyTree(SettingsRoot::CurrentUser, kKey); }
    void TearDown() override { CQkRegistry().DeleteKeyTree(SettingsRoot::CurrentUser, kKey); }
};
} // namespace

TEST(SaveAsTypes, TypeChangeKeepsTheExtensionInStep)
{
    // Only a known extension is replaced: a.doc keeps its ending and gains another. One that
    // already fits stays as typed, capitals included. A changed name loses its folder, but /x/y/
    // has no name after the slash and becomes /x/y.txt.
    const struct
    {
        const char* typed;
        int type;
        const char* expected;
    } cases[] = {
        {"a.txt", 1, "a.xlsx"},          {"a", 1, "a.xlsx"},       {"a.doc", 1, "a.doc.xlsx"},
        {"a.xls", 1, "a.xlsx"},          {"A.XLSX", 1, "A.XLSX"},  {"a.xlsx", 0, "a.txt"},
        {"/x/y/a.txt", 1, "a.xlsx"},     {"/x/y/", 0, "/x/y.txt"}, {"a.mdb", 0, "a.txt"},
        {"工资表.txt", 2, "工资表.mdb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(SaveAsRetypedName(QString::fromUtf8(c.typed), c.type), QString::fromUtf8(c.expected));
    }
}

TEST(SaveAsTypes, PreselectionAndProposal)
{
    EXPECT_EQ(SaveAsPreselectedType({0, 1}, 1), 1);
    // Type 2 is not on offer, so the first entry of the list is taken; the next line shows that
    // this means first in order, not lowest.
    EXPECT_EQ(SaveAsPreselectedType({0, 1}, 2), 0);
    EXPECT_EQ(SaveAsPreselectedType({1, 0}, 7), 1);
    EXPECT_EQ(SaveAsProposedPath("/data/out//", QStringLiteral("工资表"), "xlsx"),
              QStringLiteral("/data/out/工资表.xlsx"));
    EXPECT_EQ(SaveAsProposedPath("", "t", "txt"), QDir::homePath() + "/t.txt");
    // Regression: a "/" in the title went into the folder part of the name.
    EXPECT_EQ(SaveAsProposedPath("/data/out", QStringLiteral("甲/乙表"), "txt"),
              QStringLiteral("/data/out/甲_乙表.txt"));
    // and a backslash ended the name there: "空文件名！" for the proposal itself.
    EXPECT_EQ(SaveAsProposedPath("/data/out", QStringLiteral("报表\\"), "txt"),
              QStringLiteral("/data/out/报表_.txt"));
    EXPECT_EQ(SaveAsTypeOfFilter(SaveAsFilterEntry(1)), 1);
    EXPECT_EQ(SaveAsFilterEntry(1), QStringLiteral("1 Excel文件(*.xlsx)"));
    EXPECT_FALSE(SaveAsTypesValid({0, 3}));
    EXPECT_FALSE(SaveAsTypesValid({}));
}

TEST_F(SaveAsSettings, AcceptingRemembersFolderAndTypeAndRefusesBadNames)
{
    MessageRecorder messages;
    int type = -1;
    ASSERT_TRUE(AcceptSaveAsPath("/tmp/out/A.XLSX", {0, 1}, kKey, type));
    EXPECT_EQ(type, 1);
    EXPECT_EQ(remembered("SaveAsDir"), "/tmp/out");
    EXPECT_EQ(remembered("SaveAsType"), "1");
    QString folder;
    ReadSaveAsSettings(kKey, folder, type);
    EXPECT_EQ(folder, "/tmp/out");
    EXPECT_EQ(type, 1);

    // The mdb extension is a known type but is not offered here. The folder is remembered all the
    // same, while the type stays at the last accepted one.
    EXPECT_FALSE(AcceptSaveAsPath("/tmp/b/a.mdb", {0, 1}, kKey, type));
    EXPECT_EQ(messages.last(), QStringLiteral("“/tmp/b/a.mdb”，文件名不正确，没有带正确的扩展（类型）名！"));
    EXPECT_EQ(remembered("SaveAsDir"), "/tmp/b");
    EXPECT_EQ(remembered("SaveAsType"), "1");

    // The extension is valid, but only blanks stand before it, which counts as no name; type 0 is
    // therefore not remembered.
    EXPECT_FALSE(AcceptSaveAsPath("/tmp/c/ \t.txt", {0, 1}, kKey, type));
    EXPECT_EQ(messages.last(), QStringLiteral("空文件名！"));
    EXPECT_EQ(remembered("SaveAsType"), "1");
    EXPECT_EQ(messages.texts().size(), 2);
}

TEST_F(SaveAsSettings, AFolderIsRefusedWithoutAMessage)
{
    TempDir dir;
    // The directory carries an offered extension, so only its being a folder can cause the
    // refusal.
    ASSERT_TRUE(QDir(dir.path()).mkdir("x.txt"));
    MessageRecorder messages;
    int type = -1;
    EXPECT_FALSE(AcceptSaveAsPath(dir.file("x.txt"), {0, 1}, kKey, type));
    EXPECT_TRUE(messages.texts().isEmpty());
}
