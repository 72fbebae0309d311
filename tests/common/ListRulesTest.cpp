/*
 * Checks the logic behind list and tree windows without opening one: the clipboard text, which
 * commands are enabled, which keys start them, and the search with its history. Most tests feed a
 * local table of cases to functions whose answer depends on the arguments alone. Clipboard texts
 * are built and then parsed back, so both directions have to agree on the format. The history test
 * is the exception, as it writes to the settings of the current user and clears its own key first.
 */
#include "common/ListClipText.h"
#include "common/ListCommandRules.h"
#include "common/ListFind.h"
#include "common/ListFindHistory.h"
#include "common/QkCommandIds.h"
#include "common/QkRegistry.h"
#include "platform/CommandIds.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

// The text is the word for copy or cut, the source directly after it, a line feed, then each key
// with a line feed of its own.
TEST(ListClipText, CopyAndCutCarryTheSourceAndOneKeyPerLine)
{
    const QString source = u"/账套/2006.gzd"_qs;
    EXPECT_EQ(u"复制/账套/2006.gzd\n101\n102\n"_qs, BuildListClipText(false, source, {"101", "102"}));
    EXPECT_EQ(u"剪切/账套/2006.gzd\n工资报表\n2006\n"_qs,
              BuildListClipText(true, source, {u"工资报表"_qs, "2006"}));

    ListClipContent content;
    // The empty key in the middle must survive the round trip. It becomes a line feed with nothing
    // before it, so a parser that skips empty pieces would lose it.
    ASSERT_TRUE(ParseListClipText(BuildListClipText(true, source, {"101", "", "102"}), content));
    EXPECT_TRUE(content.bCut);
    EXPECT_EQ(source, content.strSource);
    EXPECT_EQ(QStringList({"101", "", "102"}), content.keys);

    // The same content object is used again on purpose: it still holds three keys and the cut
    // flag, so the parser has to reset both.
    ASSERT_TRUE(ParseListClipText(BuildListClipText(false, source, {}), content));
    EXPECT_FALSE(content.bCut);
    EXPECT_EQ(QStringList(), content.keys);
}

// The clipboard can hold text from any program. A refused text must report false and leave no
// keys, and a text cut off in the middle must not yield half a key.
TEST(ListClipText, ForeignOrDamagedTextsGiveNoKeys)
{
    struct Case
    {
        const char* name;
        QString text;
        // The source needs at least two bytes, counted in the Chinese encoding: "D" is refused,
        // while "DB" or one Chinese character is enough.
        bool valid;
        QStringList keys;
    };
    const Case cases[] = {
        {"other head", u"粘贴/d/2006.gzd\n101\n"_qs, false, {}},
        {"plain text", u"101\t102\n"_qs, false, {}},
        {"empty", QString(), false, {}},
        {"no line feed after the source", u"复制/d/2006.gzd"_qs, false, {}},
        {"empty source", u"复制\n101\n"_qs, false, {}},
        {"one-byte source", u"复制D\n101\n"_qs, false, {}},
        {"two-byte source", u"复制DB\n101\n"_qs, true, {"101"}},
        {"one Chinese character is two bytes", u"剪切账\n101\n"_qs, true, {"101"}},
        {"last piece without line feed is dropped", u"复制/d\n101\n102"_qs, true, {"101"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each row keeps keys of an earlier row from hiding a wrong result.
        ListClipContent content;
        EXPECT_EQ(c.valid, ParseListClipText(c.text, content));
        EXPECT_EQ(c.keys, content.keys);
    }
}

// The contexts differ in one property at a time, so a failed row points at the property that
// decides. They are copied from none after its item count is set, so all but empty have 3 items.
TEST(ListCommandRules, ListRuleByCommand)
{
    ListCommandContext none;
    none.nItems = 3;
    ListCommandContext one = none;
    one.nSelected = 1;
    ListCommandContext two = none;
    two.nSelected = 2;
    ListCommandContext single = one;
    // A list that allows one selected item has no use for selecting all or inverting, even though
    // it has items.
    single.bSingleSelection = true;
    const ListCommandContext empty;

    struct Case
    {
        int id;
        // A reference, so the contexts above must outlive the table and must not change before the
        // loop has run.
        const ListCommandContext& context;
        // Opening accepts several selected items, but NextItem needs exactly one: none and two
        // both disable it. PreviousItem is enabled even in an empty list.
        bool enabled;
    };
    const Case cases[] = {
        {QkCmd::OpenItem, none, false},
        {QkCmd::OpenItem, two, true},
        {QkCmd::ModifyItem, one, true},
        {QkCmd::DeleteItem, none, false},
        {Cmd::EditCopy, two, true},
        {Cmd::EditCut, none, false},
        {QkCmd::NextItem, one, true},
        {QkCmd::NextItem, two, false},
        {QkCmd::NextItem, none, false},
        {Cmd::EditSelectAll, none, true},
        {Cmd::EditSelectAll, single, false},
        {Cmd::EditSelectAll, empty, false},
        {QkCmd::InvertSelection, single, false},
        {QkCmd::InvertSelection, two, true},
        {Cmd::EditFind, empty, false},
        {Cmd::EditFind, none, true},
        {Cmd::EditRepeat, none, false},
        {Cmd::FilePrint, one, false},
        {Cmd::FilePageSetup, one, false},
        {Cmd::EditPaste, one, false},
        {QkCmd::NewItem, empty, true},
        {QkCmd::PreviousItem, empty, true},
        {QkCmd::Calculator, empty, true},
        {QkCmd::ViewDetails, empty, true},
        {Cmd::FilePrintSetup, empty, true},
        {Cmd::Help, empty, false}, // no help file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(c.enabled, IsListCommandEnabled(c.id, c.context));
    }

    // Each flag opens commands that were refused in the table: printing, pasting and repeating a
    // search.
    ListCommandContext ready = none;
    ready.bCanPrint = true;
    ready.bClipboardHasFormat = true;
    ready.bHasFindText = true;
    EXPECT_TRUE(IsListCommandEnabled(Cmd::FilePrint, ready));
    EXPECT_TRUE(IsListCommandEnabled(Cmd::FilePageSetup, ready));
    EXPECT_TRUE(IsListCommandEnabled(Cmd::EditPaste, ready));
    EXPECT_TRUE(IsListCommandEnabled(Cmd::EditRepeat, ready));
    // A remembered search text is not enough for repeating, as there must also be items to search.
    ready.nItems = 0;
    EXPECT_FALSE(IsListCommandEnabled(Cmd::EditRepeat, ready));
}

// The first flag governs the commands that act on a tree item, the second one pasting.
TEST(ListCommandRules, TreeRuleByCommand)
{
    // The casts give the braced list a single element type, which the loop needs to deduce it.
    for (int nId : {int(QkCmd::OpenItem), int(QkCmd::ModifyItem), int(QkCmd::DeleteItem), int(Cmd::EditCopy),
                    int(Cmd::EditCut)}) {
        SCOPED_TRACE(nId);
        // The flags are crossed on purpose: the one for pasting must not enable these commands,
        // and they must not depend on it.
        EXPECT_FALSE(IsTreeCommandEnabled(nId, false, true));
        EXPECT_TRUE(IsTreeCommandEnabled(nId, true, false));
    }
    EXPECT_FALSE(IsTreeCommandEnabled(Cmd::EditPaste, true, false));
    EXPECT_TRUE(IsTreeCommandEnabled(Cmd::EditPaste, false, true));
    for (int nId : {int(QkCmd::NewItem), int(QkCmd::Calculator)}) {
        SCOPED_TRACE(nId);
        EXPECT_TRUE(IsTreeCommandEnabled(nId, false, false));
    }
    EXPECT_FALSE(IsTreeCommandEnabled(Cmd::Help, true, true)) << "no help file";
}

// Lists and trees share most keys, but selecting all, inverting, finding, printing and the arrow
// keys belong to lists alone.
TEST(ListCommandRules, KeysOfListsAndTrees)
{
    struct Case
    {
        const char* name;
        int key;
        bool ctrl;
        // Shift is tested before Ctrl for Home, so both together paste. With Delete, Shift cuts
        // and Ctrl makes no difference.
        bool shift;
        // 0 means that the key starts no command, for example a letter without Ctrl or an arrow
        // key with it.
        int list;
        int tree;
    };
    const Case cases[] = {
        {"Ctrl+A", Qt::Key_A, true, false, Cmd::EditSelectAll, 0},
        {"Ctrl+Shift+A", Qt::Key_A, true, true, Cmd::EditSelectAll, 0},
        {"A", Qt::Key_A, false, false, 0, 0},
        {"Ctrl+C", Qt::Key_C, true, false, Cmd::EditCopy, Cmd::EditCopy},
        {"Ctrl+Home", Qt::Key_Home, true, false, Cmd::EditCopy, Cmd::EditCopy},
        {"Shift+Home", Qt::Key_Home, false, true, Cmd::EditPaste, Cmd::EditPaste},
        {"Ctrl+Shift+Home pastes", Qt::Key_Home, true, true, Cmd::EditPaste, Cmd::EditPaste},
        {"Home", Qt::Key_Home, false, false, 0, 0},
        {"Ctrl+F", Qt::Key_F, true, false, Cmd::EditFind, 0},
        {"Ctrl+M", Qt::Key_M, true, false, QkCmd::ModifyItem, QkCmd::ModifyItem},
        {"Ctrl+N", Qt::Key_N, true, false, QkCmd::NewItem, QkCmd::NewItem},
        {"Ctrl+O", Qt::Key_O, true, false, QkCmd::OpenItem, QkCmd::OpenItem},
        {"Ctrl+P", Qt::Key_P, true, false, Cmd::FilePrint, 0},
        {"Ctrl+R", Qt::Key_R, true, false, QkCmd::InvertSelection, 0},
        {"Ctrl+V", Qt::Key_V, true, false, Cmd::EditPaste, Cmd::EditPaste},
        {"Ctrl+X", Qt::Key_X, true, false, Cmd::EditCut, Cmd::EditCut},
        {"Shift+Delete", Qt::Key_Delete, false, true, Cmd::EditCut, Cmd::EditCut},
        {"Delete", Qt::Key_Delete, false, false, QkCmd::DeleteItem, QkCmd::DeleteItem},
        {"Ctrl+Delete", Qt::Key_Delete, true, false, QkCmd::DeleteItem, QkCmd::DeleteItem},
        {"Left", Qt::Key_Left, false, false, QkCmd::PreviousItem, 0},
        {"Ctrl+Left", Qt::Key_Left, true, false, 0, 0},
        {"Right", Qt::Key_Right, false, true, QkCmd::NextItem, 0},
        {"Ctrl+Right", Qt::Key_Right, true, false, 0, 0},
        {"F3", Qt::Key_F3, false, false, Cmd::EditRepeat, 0},
        {"F12", Qt::Key_F12, false, false, QkCmd::Calculator, QkCmd::Calculator},
        {"Ctrl+F1", Qt::Key_F1, true, false, 0, 0},
        {"Ctrl+F7", Qt::Key_F7, true, false, 0, 0},
        {"Ctrl+F9", Qt::Key_F9, true, false, 0, 0},
        {"Ctrl+keypad 1", Qt::Key_1, true, false, 0, 0},
        {"Ctrl+Q", Qt::Key_Q, true, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.list, ListKeyCommand(c.key, c.ctrl, c.shift));
        EXPECT_EQ(c.tree, TreeKeyCommand(c.key, c.ctrl, c.shift));
    }
}

// The search begins one past the start, wraps at the end and tries the start itself last. From 3,
// "GZ" passes items 4 and 0 and hits item 1.
TEST(ListFind, NextHitAfterTheStartWrapping)
{
    const QStringList texts = {u"部门"_qs, u"工资"_qs, u"gz"_qs, u"工资表"_qs, u"姓名"_qs};
    struct Case
    {
        const char* name;
        QString find;
        int start;
        // When set, the search text is compared with the pinyin initials. Single-byte letters keep
        // their case there, so from 1 the item "gz" is passed over and "GZ" hits item 3, whose
        // initials are GZB.
        bool initials;
        // The index in texts, or -1 for no hit. A start outside the list, such as 9 or -1, makes
        // the search begin at the top.
        int hit;
    };
    const Case cases[] = {
        {"initials after the start", "GZ", 0, true, 1},
        {"wraps to the top", "GZ", 3, true, 1},
        {"typed letters do not find lower case", "GZ", 1, true, 3},
        {"the start itself comes last", "BM", 0, true, 0},
        {"stale start searches from the top", "GZ", 9, true, 1},
        {"no start", "BM", -1, true, 0},
        {"texts as they are", u"资表"_qs, 0, false, 3},
        {"case-sensitive", "GZ", 0, false, -1},
        {"lower case as typed in the dialog", "gz", 0, false, 2},
        {"no hit", "xyz", 2, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.hit, FindListText(texts, c.find, c.start, c.initials));
    }
    EXPECT_EQ(-1, FindListText({}, "GZ", 0, true));
    EXPECT_EQ(u"没有查找到含 “xyz”的项！"_qs, ListFindFailedText("xyz"));
}

// The widths put the columns at 0 to 59, 60 to 159 and 160 to 239, so a border belongs to the
// column on its right.
TEST(ListFind, ColumnUnderPoint)
{
    const QList<int> widths = {60, 100, 80};
    EXPECT_EQ(0, ColumnAtX(widths, 0));
    EXPECT_EQ(0, ColumnAtX(widths, 59));
    EXPECT_EQ(1, ColumnAtX(widths, 60));
    EXPECT_EQ(2, ColumnAtX(widths, 239));
    EXPECT_EQ(0, ColumnAtX(widths, 240)); // right of all columns
    // The result is 0 even without columns, so the caller has to check that column 0 exists before
    // using it.
    EXPECT_EQ(0, ColumnAtX({}, 10));
}

TEST(ListFindHistory, KeepsOrderAndAtMostFifty)
{
    const QString owner = u"人员列表"_qs;
    // The history outlives the test run, so texts left by an earlier run would break the counts
    // below.
    CQkRegistry().DeleteKeyTree(SettingsRoot::CurrentUser, ListFindHistoryPath(owner));
    EXPECT_EQ(QStringList(), LoadListFindHistory(owner));

    QStringList history;
    for (int i = 1; i <= 12; ++i) {
        // Saving takes the list as loaded before, so it is loaded again after each save to carry
        // the new text into the next one.
        SaveListFindHistory(owner, history, QString("text%1").arg(i));
        history = LoadListFindHistory(owner);
    }
    ASSERT_EQ(12, history.size());
    // "10" after "9", as written.
    EXPECT_EQ("text9", history[8]);
    // Sorting the stored entries by name would put "10" before "9" and fail here.
    EXPECT_EQ("text10", history[9]);
    // The check for a known text ignores case, unlike FindListText.
    EXPECT_TRUE(ListFindHistoryHas(history, "TEXT3"));
    EXPECT_FALSE(ListFindHistoryHas(history, "text13"));

    for (int i = 13; i <= 51; ++i) {
        SaveListFindHistory(owner, history, QString("text%1").arg(i));
        history = LoadListFindHistory(owner);
    }
    ASSERT_EQ(50, history.size());
    // A full history keeps its old texts and does not take the new one: after 51 saves the last is
    // text50, not text51.
    EXPECT_EQ("text50", history.last());
    // Another owner window keeps its own texts.
    EXPECT_EQ(QStringList(), LoadListFindHistory(u"月份列表"_qs));
}

} // namespace
