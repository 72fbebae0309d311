/*
 * Tests the rules behind the payroll settings: formats and their items, departments and employees,
 * pastes from the clipboard, month copies, item formulas and tax rates. A database test fills db,
 * and at times a second year file, calls a rules object or a record, then compares the tables, the
 * messages shown and the log. Another program is played by changes made between reading a list and
 * acting on it, which the rules must notice. FaultHook breaks a write part way to show that it is
 * undone as a whole.
 */
#include "SettingsFixture.h"

#include "common/ListClipText.h"
#include "common/QkCommandIds.h"
#include "formula/FormulaCommandIds.h"
#include "formula/FormulaFunctions.h"
#include "payroll/GzDataType.h"
#include "payroll/GzFormulaFunctions.h"
#include "payroll/GzDeptEmployeeRules.h"
#include "payroll/GzFormatItemRules.h"
#include "payroll/GzMonthCopy.h"
#include "payroll/GzSettingsTexts.h"
#include "support/WritesDuringMessages.h"
#include "payroll/GzTaxRates.h"
#include "payroll/PayrollCommandIds.h"
#include "platform/CommandIds.h"
#include "platform/DatabaseError.h"
#include "platform/FaultHook.h"
#include "module/ShellCommandIds.h"

#include <QFile>

#include <functional>
#include <optional>

namespace {
using Field = GzFormatItemRules::Field;
using DeptField = GzDeptEmployeeRules::Field;
} // namespace

TEST(GzSettingsTexts, EmployeeCodesFitTheCodeLength)
{
    // Short codes get zeros on the left and long ones keep their last digits: 12345 at length 3
    // becomes 345. Two different long codes can therefore end up the same.
    const struct
    {
        const char* code;
        int length;
        const char* fitted;
    } cases[] = {{"7", 3, "007"}, {"12345", 3, "345"}, {"042", 3, "042"}, {"0042", 2, "42"}, {"5", 1, "5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(FitEmployeeCode(c.code, c.length), c.fitted);
    }
}

TEST(GzSettingsTexts, EmployeeClipboardTextRoundTripsAndRefusesBrokenTexts)
{
    const QString text = BuildEmployeeClipText(
        "/a/2024.gzd", "03", {{"001", "", "", "张三", "6222", "03"}, {"002", "", "", "李四", "", "03"}});
    // Path and month come first, then three lines a person: code, name, account. The empty account
    // of 李四 is a line of its own, hence the two line feeds at the end. Department and format are
    // not in the text, so a paste has to be told them.
    EXPECT_EQ(text, "/a/2024.gzd\n03\n001\n张三\n6222\n002\n李四\n\n");
    GzEmployeeClip clip;
    ASSERT_TRUE(ParseEmployeeClipText(text, clip));
    EXPECT_EQ(clip.strSource, "/a/2024.gzd");
    EXPECT_EQ(clip.strMonth, "03");
    ASSERT_TRUE(clip.bComplete);
    ASSERT_EQ(clip.people.size(), 2);
    EXPECT_EQ(clip.people[1].strName, "李四");
    EXPECT_EQ(clip.people[1].strBank, "");

    EXPECT_FALSE(ParseEmployeeClipText("/a/2024.gzd\n03", clip))
        << "a rest after the last line feed is no line";
    // The header is whole but the person lacks the account line. Parsing succeeds, marks the clip
    // incomplete and empties the people left in it from the first parse, so callers must look at
    // bComplete as well as the result.
    ASSERT_TRUE(ParseEmployeeClipText("/a/2024.gzd\n03\n001\n张三\n", clip));
    EXPECT_FALSE(clip.bComplete);
    EXPECT_TRUE(clip.people.isEmpty());
}

TEST(GzSettingsTexts, ItemClipboardTextNamesTheFormatFirst)
{
    EXPECT_EQ(BuildItemClipText("/a/2024.gzd", "1", {"01", "05"}), "复制/a/2024.gzd\n1\n01\n05\n");
    // The separator follows every code, the last one included.
    EXPECT_EQ(CodesNote("新增部门：", {"01", "02"}, u';'), "新增部门：01;02;");
}

TEST_F(SettingsTest, OneDataFileUnderTwoPathsIsTheSameFile)
{
    // The file name differs here, so comparing the path strings alone would take the link for
    // another file and let a paste into its own source through.
    const QString link = dir.file("link.gzd");
    ASSERT_TRUE(QFile::link(db.path(), link));
    EXPECT_TRUE(IsSameDataFile(db.path(), link));
    EXPECT_TRUE(IsSameDataFile(db.path(), dir.file("sub/../2024.gzd")));
    EXPECT_FALSE(IsSameDataFile(db.path(), dir.file("2025.gzd")));
}

TEST_F(SettingsTest, InputChecksOfTheEditDialogs)
{
    EXPECT_EQ(GzFormatItemRules::CheckFormat("0", "甲").strMessage, "格式号必须是１～９之一!");
    EXPECT_EQ(GzFormatItemRules::CheckFormat("", "甲").field, Field::Number);
    EXPECT_EQ(GzFormatItemRules::CheckFormat("9", "").strMessage, "格式名不能为空!");
    EXPECT_EQ(GzFormatItemRules::CheckFormat("9", " ").field, Field::None) << "the name is not trimmed";

    // CheckItem takes the number by reference and hands it back two digits wide, 5 as 05, so
    // callers must store the variable after the check and not the text typed.
    QString number = "5";
    EXPECT_EQ(GzFormatItemRules::CheckItem(number, "基本").field, Field::None);
    EXPECT_EQ(number, "05");
    for (const char* bad : {"0", "97", "a"}) {
        QString n = bad;
        EXPECT_EQ(GzFormatItemRules::CheckItem(n, "基本").strMessage, "序号必须是 1～96之一!") << bad;
    }
    number = "7";
    EXPECT_EQ(GzFormatItemRules::CheckItem(number, "").field, Field::Name);

    // CheckDepartment rewrites both arguments: the code is padded to two digits and the blanks
    // after the name are cut. A name of blanks alone is thus empty and refused, unlike a format
    // name above.
    QString code = "0", name = "财务部";
    EXPECT_EQ(GzDeptEmployeeRules::CheckDepartment(code, name).strMessage, "代码必须是 01～99之一!");
    code = "3";
    name = "财务部  ";
    EXPECT_EQ(GzDeptEmployeeRules::CheckDepartment(code, name).field, DeptField::None);
    EXPECT_EQ(code, "03");
    EXPECT_EQ(name, "财务部");
    name = "  ";
    EXPECT_EQ(GzDeptEmployeeRules::CheckDepartment(code, name).strMessage, "名称不能为空!");

    // The code is tested as a number, so 00 is refused along with the empty text.
    for (const char* bad : {"", "0", "00"}) {
        QString c = bad, n = "张三";
        EXPECT_EQ(GzDeptEmployeeRules::CheckEmployee(c, n, 3, "1", "01").strMessage, "代码不能为空或小于1!")
            << bad;
    }
    code = "12";
    name = "张三";
    EXPECT_EQ(GzDeptEmployeeRules::CheckEmployee(code, name, 3, "", "01").strMessage, "未选择工资表格式!");
    // The code has been fitted to three digits although the check failed on the missing format: a
    // refusal does not mean the arguments are unchanged.
    EXPECT_EQ(code, "012");
    EXPECT_EQ(GzDeptEmployeeRules::CheckEmployee(code, name, 3, "1", "").field, DeptField::Department);
    name = " ";
    EXPECT_EQ(GzDeptEmployeeRules::CheckEmployee(code, name, 3, "1", "01").strMessage, "姓名不能为空!");
}

TEST_F(SettingsTest, ProposedNumbersStopAtTheLastFormatAndItem)
{
    // Proposals go one above the highest number in use and do not fill gaps: with format 3 alone
    // the answer is 4, not 1. At the last number, 9 or 96, the proposal stays there even though it
    // is taken, and adding it is then left to the duplicate check.
    const GzFormatItemRules rules(&db);
    EXPECT_EQ(rules.ProposeFormatNumber(), 1);
    EXPECT_EQ(rules.ProposeItemNumber("1"), 1);
    addFormat("3");
    EXPECT_EQ(rules.ProposeFormatNumber(), 4);
    addFormat("9");
    EXPECT_EQ(rules.ProposeFormatNumber(), 9);
    addItem("3", "95");
    EXPECT_EQ(rules.ProposeItemNumber("3"), 96);
    addItem("3", "96");
    EXPECT_EQ(rules.ProposeItemNumber("3"), 96);
    // Items are numbered within their format, so the items 95 and 96 of format 3 do not count for
    // format 9.
    EXPECT_EQ(rules.ProposeItemNumber("9"), 1);
}

// Regression: the note named every selected code, refused ones too, and the
// deletion of the last row went unlogged.
TEST_F(SettingsTest, DeletionsLogExactlyTheCodesDeleted)
{
    for (const char* f : {"1", "2", "3"})
        addFormat(f);
    addItem("2", "01");
    addItem("2", "02");
    // One obstacle for each kind of deletion: this value holds item 02 of format 2, the items hold
    // format 2 itself, and the employee added below holds department 02.
    addValue("01", "0001", 2, 5, "01", "2");
    addDept("01");
    addDept("02");
    addDept("03");
    addEmployee("01", "0001", "张三", "02", "2");

    const GzFormatItemRules formats(&db);
    EXPECT_EQ(formats.DeleteFormats({"1", "2", "3"}), QStringList({"1", "3"}));
    EXPECT_EQ(messages.texts(), QStringList({"此格式已定义工资项目!"}));
    EXPECT_EQ(formats.DeleteItems(listedItems("2", {"01", "02"})), QStringList({"01"}));
    // A call that deletes nothing adds no log entry; neither this one nor the second department
    // call shows up in the log compared at the end.
    EXPECT_TRUE(formats.DeleteItems(listedItems("2", {"02"})).isEmpty());
    const GzDeptEmployeeRules depts(&db);
    EXPECT_EQ(depts.DeleteDepartments(listedDepartments({"01", "02", "03"})), QStringList({"01", "03"}));
    EXPECT_EQ(depts.DeleteDepartments(listedDepartments({"02"})), QStringList());

    // The last format standing goes once its employee and values are gone.
    db.execute("Delete From GzVal");
    db.execute("Delete From GzMen");
    // The item has to go before its format, since a format that still has items is refused.
    EXPECT_EQ(formats.DeleteItems(listedItems("2", {"02"})), QStringList({"02"}));
    EXPECT_EQ(formats.DeleteFormats({"2"}), QStringList({"2"}));
    EXPECT_EQ(count("Select Count(*) From GzFmt"), 0);

    // Formats and items are logged under 600, departments under 601. There is one entry for each
    // call, with the codes it really deleted.
    EXPECT_EQ(logEntries(),
              QStringList({"600 删除工资格式：1 3", "600 删除格式“2”下的项目：01", "601 删除部门：01 03",
                           "600 删除格式“2”下的项目：02", "600 删除工资格式：2"}));
}

TEST_F(SettingsTest, FormatsPasteFromAnotherFileWithTheirItems)
{
    Database other;
    ASSERT_TRUE(makeYearFile(&other, dir.file("2023.gzd")));
    addFormat("1", &other);
    addFormat("2", &other);
    addItem("1", "01", true, 0, &other);
    addItem("1", "05", false, 1, &other);
    addItem("2", "03", false, 0, &other);
    addFormat("2");
    // PasteFormats is given just the path and opens the file itself, so the test's own connection
    // is closed first.
    other.close();

    const GzFormatItemRules rules(&db);
    // While the refusal is told, another program may write to the file.
    std::optional<WritesDuringMessages> others(std::in_place, db.path());
    // Logged before the refusal box stands: a program ended meanwhile keeps
    // its entry.
    QStringList loggedWhileTold;
    // SetMessageHandler returns the handler it replaces. The lambda reads told by reference when a
    // message comes, so told must be declared before it and outlive it; passing the call on keeps
    // the messages recorded as usual.
    MessageHandler told;
    told = SetMessageHandler([&](const QString& text, unsigned nFlags, const QString& caption) {
        loggedWhileTold = logEntries();
        return told(text, nFlags, caption);
    });
    const auto pasted = rules.PasteFormats({false, dir.file("2023.gzd"), {"1", "2", "7"}});
    // The handlers come off in the reverse order of their setting up: this one first, others
    // further down.
    SetMessageHandler(told);
    EXPECT_EQ(loggedWhileTold, QStringList({"600 复制工资表格式：1"}));
    const QStringList othersWrites = others->tries();
    others.reset();
    // No value means the paste was refused as a whole, as in the two calls at the end of this
    // test. A list, even an empty one, means that it ran and names what went in.
    ASSERT_TRUE(pasted);
    EXPECT_EQ(*pasted, QStringList({"1"})) << "2 is taken here, 7 is gone there";
    EXPECT_EQ(messages.texts(), QStringList({"2 格式2：格式号重复!"})) << "the refused format named";
    EXPECT_EQ(othersWrites, QStringList({"written"}));
    // Format, number, name, copy flag, text flag, formula. Item 01 brings its copy flag and 05 its
    // text flag, and nothing of the refused format 2 arrives.
    EXPECT_EQ(dump("gzCol"), QStringList({"1|01|项目01|1|0|", "1|05|项目05|0|1|"}));

    messages.clear();
    EXPECT_FALSE(rules.PasteFormats({false, db.path(), {"2"}}));
    EXPECT_EQ(messages.texts(), QStringList({"不能就地粘贴！"}));
    EXPECT_FALSE(rules.PasteFormats({false, dir.file("none.gzd"), {"3"}}));
    EXPECT_EQ(logEntries(), QStringList({"600 复制工资表格式：1"}));
}

// Once the fault: pasted formats and items skipped the checks the dialogs
// make (formats "x" and "", items "ab" and "99" went in, and a format ""
// could not be deleted again), and a refused item showed its box unnamed
// while the paste's write held every other program off the file.
TEST_F(SettingsTest, PastedFormatsAndItemsPassTheChecksTypedOnesDo)
{
    Database other;
    // Each format meets the check differently: 4 has one good item and two bad numbers, x is
    // itself no format number, 5 is in order, and the item of 6 calls a function that does not
    // exist.
    ASSERT_TRUE(makeYearFile(&other, dir.file("2023.gzd")));
    for (const char* code : {"4", "x", "5", "6"})
        addFormat(code, &other);
    for (const GzColRecord& item :
         {GzColRecord{"01", "基本", "4", "", "0", 0}, GzColRecord{"ab", "坏", "4", "", "0", 0},
          GzColRecord{"99", "超", "4", "", "0", 0}, GzColRecord{"3", "补贴", "5", "", "0", 0},
          GzColRecord{"02", "奖金", "6", "foo(1)", "0", 0}})
        ASSERT_TRUE(item.Insert(&other));
    addFormat("1");
    addItem("1", "01");
    other.close();

    const GzFormatItemRules rules(&db);
    std::optional<WritesDuringMessages> others(std::in_place, db.path());
    const auto pasted = rules.PasteFormats({false, dir.file("2023.gzd"), {"4", "x", "5", "6"}});
    EXPECT_EQ(others->tries(), QStringList({"written"}));
    others.reset();
    ASSERT_TRUE(pasted);
    // One bad item keeps its whole format out: 01 基本 of format 4 is in order, yet neither it nor
    // the format is pasted.
    EXPECT_EQ(*pasted, QStringList({"5"}));
    EXPECT_EQ(messages.texts(), QStringList{"4 格式4：99 超：序号必须是 1～96之一!\n"
                                            "4 格式4：ab 坏：序号必须是 1～96之一!\n"
                                            "x 格式x：格式号必须是１～９之一!\n"
                                            "6 格式6：02 奖金：公式中的函数“foo”不存在！"});
    EXPECT_EQ(dump("GzFmt"), QStringList({"1|格式1", "5|格式5"}));
    // Item 3 of the other file arrives as 03, so the paste stores the number as the check rewrote
    // it, not as it was read.
    EXPECT_EQ(dump("gzCol"), QStringList({"1|01|项目01|0|0|", "5|03|补贴|0|0|"}));

    messages.clear();
    // The list holds the source format first and then the item numbers. Here a bad item is merely
    // skipped: 01 goes in, though as part of format 4 it was held back above.
    const auto items = rules.PasteItems({false, dir.file("2023.gzd"), {"4", "01", "ab"}}, "5");
    ASSERT_TRUE(items);
    EXPECT_EQ(*items, QStringList({"01"}));
    EXPECT_EQ(messages.texts(), QStringList{"ab 坏：序号必须是 1～96之一!"});
}

TEST_F(SettingsTest, ItemsPasteIntoAnotherFormatOfTheSameFileOnly)
{
    addFormat("1");
    addFormat("2");
    addItem("1", "01", true);
    addItem("1", "02");
    const GzFormatItemRules rules(&db);
    // The text goes through the clipboard's own builder and parser, so this also shows that the
    // two agree on the layout. 01 is listed twice and 09 does not exist in format 1.
    const QString text = BuildItemClipText(db.path(), "1", {"01", "02", "01", "09"});
    ListClipContent clip;
    ASSERT_TRUE(ParseListClipText(text, clip));

    // Same file and same format is refused outright; another format of that file is a proper
    // target.
    EXPECT_FALSE(rules.PasteItems(clip, "1"));
    EXPECT_EQ(messages.texts(), QStringList({"不能就地粘贴！"}));
    const auto pasted = rules.PasteItems(clip, "2");
    ASSERT_TRUE(pasted);
    EXPECT_EQ(*pasted, QStringList({"01", "02"})) << "01 listed twice is pasted once, 09 is not there";
    EXPECT_EQ(count("Select Count(*) From gzCol Where FMT='2'"), 2);
    // The copy flag comes from the source row, since the clipboard text carries no more than the
    // number.
    EXPECT_EQ(count("Select Count(*) From gzCol Where FMT='2' And KNO='01' And COPY='1'"), 1);

    // The source format lost its items meanwhile.
    db.execute("Delete From gzCol Where FMT='1'");
    messages.clear();
    // With none of the listed items left in the source, the paste is refused as a whole and gives
    // no value instead of an empty list.
    EXPECT_FALSE(rules.PasteItems(clip, "2"));
    EXPECT_EQ(messages.texts(), QStringList({"源对象已不存在!"}));
    // Of the three pastes, the one that wrote something is logged, under the target format and
    // with 01 named once.
    EXPECT_EQ(logEntries(), QStringList({"600 在“2”格式中粘贴下列项目：01 02"}));
}

// Once the fault: an item added or pasted into a format another program
// had deleted was kept, and the next format of that number had it.
TEST_F(SettingsTest, NoItemGoesIntoAFormatDeletedMeanwhile)
{
    addFormat("1");
    addFormat("2");
    addItem("1", "01");
    addItem("1", "02");
    ListClipContent clip;
    // The clip is made while format 2 still stands, so the deletion below falls between copying
    // and pasting.
    ASSERT_TRUE(ParseListClipText(BuildItemClipText(db.path(), "1", {"01", "02"}), clip));
    ASSERT_TRUE(GzFmtRecord().Delete("2", &db));
    EXPECT_FALSE((GzColRecord{"03", "孤儿项", "2", "", "0", 0}).Insert(&db));
    const auto pasted = GzFormatItemRules(&db).PasteItems(clip, "2");
    ASSERT_TRUE(pasted);
    EXPECT_EQ(*pasted, QStringList());
    // One message comes from the single insert and one from the paste, although the paste had two
    // items to refuse.
    EXPECT_EQ(messages.texts(), QStringList(2, "工资表格式已不存在,增加失败!")) << "once for the paste";
    EXPECT_EQ(count("Select Count(*) From gzCol Where FMT='2'"), 0);

    // Items the format has already are named, after the others are pasted.
    addFormat("2");
    addItem("2", "02");
    messages.clear();
    // Format 2 exists again with 02 as its single item, so 01 goes in and 02 is turned down as a
    // duplicate without stopping the rest.
    EXPECT_EQ(*GzFormatItemRules(&db).PasteItems(clip, "2"), QStringList{"01"});
    EXPECT_EQ(messages.texts(), QStringList{"02 项目02：工资项目号重复!"});
}

TEST_F(SettingsTest, ClearingItemsDeletesTheirValuesOfEveryMonth)
{
    addFormat("1");
    addDept("01");
    for (const char* item : {"01", "02", "03"})
        addItem("1", item);
    addEmployee("01", "0001", "张三");
    addEmployee("07", "0001", "张三");
    // Each item gets its number times ten in both months, so the rows left over show which item
    // they belong to: 20 is item 02.
    for (const char* month : {"01", "07"})
        for (int col = 1; col <= 3; ++col)
            addValue(month, "0001", col, col * 10);
    EXPECT_TRUE(GzFormatItemRules(&db).ClearItemValues(listedItems("1", {"01", "03"})));
    EXPECT_EQ(dump("GzVal"), QStringList({"01|0001|01|1|02|20|", "07|0001|01|1|02|20|"}));
    EXPECT_EQ(logEntries(), QStringList({"600 清空格式“1”下的下列项目的全年数据：01 03"}));

    // Once the fault: a list read before another program gave the number to
    // another item cleared that item's year.
    const QList<GzColRecord> listed = listedItems("1", {"02"});
    // Three steps give the number 02 to another item: 03 is deleted, 项目02 moves to 03, and 扣款 is
    // added as 02. The old list still says 02 项目02.
    ASSERT_TRUE((GzColRecord{"", "", "1", "", "", 0}).Delete("03", &db));
    ASSERT_TRUE((GzColRecord{"03", "项目02", "1", "", "0", 0}).Modify("02", &db));
    ASSERT_TRUE((GzColRecord{"02", "扣款", "1", "", "0", 0}).Insert(&db));
    // Puts the two values, of months 01 and 07, under the new item 02, so that a clearing by
    // number alone would wipe them and change the count below.
    db.execute("Update GzVal Set COL='02' Where COL='03'");
    EXPECT_FALSE(GzFormatItemRules(&db).ClearItemValues(listed));
    EXPECT_EQ(messages.texts(), QStringList{"项目“02 项目02”已被其他用户修改，请重新选择！"});
    EXPECT_EQ(count("Select Count(*) From GzVal"), 2);
    EXPECT_FALSE(GzFormatItemRules(&db).ListedItemsStand(listed));
    // ListedItemsStand shows the same refusal as the writes, so its message has to go before the
    // deletion is checked.
    messages.clear();
    EXPECT_TRUE(GzFormatItemRules(&db).DeleteItems(listed).isEmpty()) << "nor is another item deleted";
    EXPECT_EQ(messages.texts(), QStringList{"项目“02 项目02”已被其他用户修改，请重新选择！"});
    EXPECT_EQ(count("Select Count(*) From gzCol Where KNO='02'"), 1);
    // A list read after the renumbering stands, which shows that the check compares contents and
    // does not refuse every number that once changed hands.
    EXPECT_TRUE(GzFormatItemRules(&db).ListedItemsStand(listedItems("1", {"01", "02", "03"})));
}

// Regression: the writes of a clearing or of a format paste ran one by one,
// so a failure part way left some of them done.
TEST_F(SettingsTest, AFailurePartWayThroughClearingOrPastingChangesNothing)
{
    Database other;
    ASSERT_TRUE(makeYearFile(&other, dir.file("2023.gzd")));
    // Format 1 has no 07 or 08, so pasting these two items there meets no duplicate and has at
    // least two rows to write.
    addFormat("3", &other);
    addItem("3", "01", false, 0, &other);
    addItem("3", "07", false, 0, &other);
    addItem("3", "08", false, 0, &other);
    other.close();
    addFormat("1");
    addDept("01");
    addDept("02");
    addItem("1", "01");
    addItem("1", "02");
    addEmployee("05", "0001", "张三", "01");
    addEmployee("05", "0002", "李四", "02");
    for (int col : {1, 2}) {
        addValue("05", "0001", col, 10, "01");
        addValue("05", "0002", col, 20, "02");
    }
    // Each entry has two or more rows to work on. A write that needed a single statement would
    // finish before the fault came, and EXPECT_THROW would fail.
    const struct
    {
        const char* name;
        std::function<void()> write;
    } writes[] = {
        {"items",
         [&] {
             GzFormatItemRules(&db).ClearItemValues(listedItems("1", {"01", "02"}));
         }},
        {"departments",
         [&] {
             GzDeptEmployeeRules(&db).ClearDepartmentValues(listedDepartments({"01", "02"}), "1", "05");
         }},
        {"employees",
         [&] {
             GzDeptEmployeeRules(&db).ClearEmployeeValues(listedEmployees("05", {"0001", "0002"}));
         }},
        {"formats",
         [&] {
             GzFormatItemRules(&db).PasteFormats({false, dir.file("2023.gzd"), {"3"}});
         }},
        {"items",
         [&] {
             GzFormatItemRules(&db).PasteItems({false, dir.file("2023.gzd"), {"3", "07", "08"}}, "1");
         }},
    };
    const QStringList before = dumpAll();
    for (const auto& w : writes) {
        SCOPED_TRACE(w.name);
        // The second writing statement fails, so the first has already run and must be rolled back
        // for the dump to match.
        FaultHook::FailStatement(2, FaultHook::Runs::Writing);
        EXPECT_THROW(w.write(), DatabaseError);
        // The hook is cleared before the tables are read and before the next write sets its own
        // fault.
        FaultHook::Clear();
        EXPECT_EQ(dumpAll(), before);
    }
    // The log entry belongs to the write as well: no failed write may leave a note saying that it
    // was done.
    EXPECT_EQ(logEntries(), QStringList());
}

TEST_F(SettingsTest, PastedEmployeesTakeTheCodeLengthAndNeverTheirOwnMonth)
{
    addFormat("1");
    addDept("01");
    // Sets the length to three digits while there are no employees yet; the paste fits its codes
    // to it, 7 as 007 and 12345 as 345.
    ASSERT_TRUE(GzMenRecord::ChangeCodeLength(3, &db));
    const QString link = dir.file("same.gzd");
    ASSERT_TRUE(QFile::link(db.path(), link));
    GzEmployeeClip clip;
    ASSERT_TRUE(ParseEmployeeClipText(
        BuildEmployeeClipText(link, "03",
                              {{"7", "", "", "张三", "6222", ""}, {"12345", "", "", "李四", "", ""}}),
        clip));
    const GzDeptEmployeeRules rules(&db);

    // The clip names the link and not db's own path, so the refusal depends on seeing that both
    // are one file. The same clip may go into month 04.
    EXPECT_FALSE(rules.CanPaste(clip, "03"));
    EXPECT_EQ(messages.texts(), QStringList({"不能执行同月同库复制！"}));
    ASSERT_TRUE(rules.CanPaste(clip, "04"));
    int nSteps = 0;
    // The last argument is called once for each person, two times here, so a caller can show
    // progress.
    EXPECT_EQ(rules.PasteEmployees(clip, "01", "1", "04", [&] { ++nSteps; }), QStringList({"007", "345"}));
    EXPECT_EQ(nSteps, 2);
    // Department 01, format 1 and month 04 come from the arguments, as the clip says nothing of
    // the first two.
    EXPECT_EQ(dump("GzMen"), QStringList({"04|007|01|1|张三|6222", "04|345|01|1|李四|"}));
    EXPECT_EQ(logEntries(), QStringList()) << "employee pastes write no log entry";
}

TEST_F(SettingsTest, AnEmployeeTheTableRefusesIsSkippedAndTheOthersArePasted)
{
    addFormat("1");
    addDept("01");
    const QString longName = QString(11, u'长'); // 22 bytes, over the field's 20
    GzEmployeeClip clip;
    ASSERT_TRUE(ParseEmployeeClipText(BuildEmployeeClipText(dir.file("other.gzd"), "03",
                                                            {{"01", "", "", "张三", "", ""},
                                                             {"02", "", "", longName, "", ""},
                                                             {"03", "", "", "李四", QString(31, u'9'), ""},
                                                             {"04", "", "", "王五", "", ""}}),
                                      clip));
    // No progress callback is given here, and the paste must run without one. The result keeps the
    // clip's order and leaves a gap where 02 and 03 were refused.
    EXPECT_EQ(GzDeptEmployeeRules(&db).PasteEmployees(clip, "01", "1", "04", {}), QStringList({"01", "04"}));
    EXPECT_EQ(dump("GzMen"), QStringList({"04|01|01|1|张三|", "04|04|01|1|王五|"}));
    // The name is cut to nine characters and an ellipsis so that one long name cannot stretch the
    // box, while the short one of 03 is shown in full. The account of 03 has 31 digits where 30
    // bytes fit.
    EXPECT_EQ(messages.texts(), QStringList({"02 " + longName.left(9) + "…" +
                                             "：姓名不能超过20个字节\n"
                                             "03 李四：银行账号不能超过30个字节"}));
}

// Regression: each refusal of a paste had a box of its own, thousands of
// clicks for a paste of thousands into a month that holds them already.
TEST_F(SettingsTest, ThePastesRefusalsComeInOneBox)
{
    addFormat("1");
    addDept("01");
    // Five more people than the box shows, so that a paste refused in full has some left over for
    // the closing line.
    QList<GzMenRecord> people;
    for (int n = 1; n <= kShownRefusals + 5; ++n)
        people.append({QString::number(n), "", "", "员工", "", ""});
    people[1].strName = QString(400, u'长'); // a box as tall as the screen, uncut
    GzEmployeeClip clip;
    ASSERT_TRUE(ParseEmployeeClipText(BuildEmployeeClipText(dir.file("other.gzd"), "03", people), clip));
    const GzDeptEmployeeRules rules(&db);
    // Everyone except the overlong name goes in: five more than the limit, less one.
    EXPECT_EQ(rules.PasteEmployees(clip, "01", "1", "04", {}).size(), kShownRefusals + 4);
    // Drops the box for the overlong name, so the count below covers the second paste alone.
    messages.clear();
    EXPECT_EQ(rules.PasteEmployees(clip, "01", "1", "04", {}), QStringList());
    ASSERT_EQ(messages.texts().size(), 1);
    const QStringList lines = messages.last().split(u'\n');
    // One line for each refusal shown and one closing line with the number left out:
    // kShownRefusals + 5 are refused, so it says 5.
    ASSERT_EQ(lines.size(), kShownRefusals + 1);
    // Pasting the very same people again counts as a duplicate, even though code and name both
    // match. This line gives the code as fitted, 01 for 1, while the next one keeps the 2 of the
    // clipboard.
    EXPECT_EQ(lines.first(), "01 员工：本月份员工已使用该代码,修改失败!");
    EXPECT_EQ(lines[1], "2 " + QString(9, u'长') + "…：姓名不能超过20个字节");
    EXPECT_EQ(lines.last(), "……另有5项被拒绝。");
}

// Regression: a paste's refusal named only the employee who holds the code,
// never the one pasted; the table's own refusals stay named once.
TEST_F(SettingsTest, APastedEmployeeRefusedIsNamedOnce)
{
    addFormat("1");
    addDept("01");
    addEmployee("04", "01", "别人");
    GzEmployeeClip clip;
    ASSERT_TRUE(ParseEmployeeClipText(
        BuildEmployeeClipText(dir.file("other.gzd"), "03",
                              {{"01", "", "", "张三", "", ""}, {"02", "", "", QString(11, u'长'), "", ""}}),
        clip));
    EXPECT_EQ(GzDeptEmployeeRules(&db).PasteEmployees(clip, "01", "1", "04", {}), QStringList());
    // The first line names the person pasted and then the holder of the code. In the second the
    // refusal names nobody, so code and name are put in front just once.
    EXPECT_EQ(messages.texts(), QStringList({"01 张三：本月份别人已使用该代码,修改失败!\n"
                                             "02 " +
                                             QString(9, u'长') + "…：姓名不能超过20个字节"}));
}

// Regression: a hand-made clipboard wrote codes and names the employee dialog
// refuses (letters, a sign, a blank, 00, no name).
TEST_F(SettingsTest, PastedRowsTheEmployeeDialogWouldRefuseAreRefused)
{
    addFormat("1");
    addDept("01");
    GzEmployeeClip clip;
    // Six rows break one rule each and the last is in order. 100 is the subtle one: it is a good
    // number, but fitted to two digits it becomes 00, so the check for zero has to look at the
    // fitted code.
    ASSERT_TRUE(ParseEmployeeClipText(BuildEmployeeClipText(dir.file("other.gzd"), "03",
                                                            {{"abc", "", "", "字母码", "", ""},
                                                             {"", "", "", "空码", "", ""},
                                                             {"100", "", "", "截成零", "", ""},
                                                             {"-5", "", "", "负码", "", ""},
                                                             {" 8", "", "", "空格码", "", ""},
                                                             {"7", "", "", "  ", "", ""},
                                                             {"9", "", "", "张三 ", "", ""}}),
                                      clip));
    EXPECT_EQ(GzDeptEmployeeRules(&db).PasteEmployees(clip, "01", "1", "04", {}), QStringList({"09"}));
    // The accepted row is stored as the check rewrote it: 9 as 09, and 张三 without the blank after
    // it.
    EXPECT_EQ(dump("GzMen"), QStringList({"04|09|01|1|张三|"}));
    // The refused rows are named as they came, blanks included, so that they can be found again in
    // the source.
    EXPECT_EQ(messages.texts(),
              QStringList({"abc 字母码：代码不能为空或小于1!\n 空码：代码不能为空或小于1!\n"
                           "100 截成零：代码不能为空或小于1!\n-5 负码：代码不能为空或小于1!\n"
                           " 8 空格码：代码不能为空或小于1!\n7   ：姓名不能为空!"}));
}

TEST_F(SettingsTest, DeletingEmployeesKeepsThoseWithValues)
{
    addFormat("1");
    addDept("01");
    for (const char* code : {"0001", "0002", "0003"})
        addEmployee("05", code, QString("员工") + code);
    addValue("05", "0002", 1, 100);
    // 0002 is held by its value for the month; the refusal does not stop the loop, and 0003 after
    // it is still deleted.
    EXPECT_EQ(GzDeptEmployeeRules(&db).DeleteEmployees(listedEmployees("05", {"0001", "0002", "0003"})),
              QStringList({"0001", "0003"}));
    EXPECT_EQ(messages.texts(), QStringList({"此此职工本月已有工资数据!"}));
    EXPECT_EQ(count("Select Count(*) From GzMen"), 1);
    // Deleting employees writes no log entry, unlike deleting departments.
    EXPECT_EQ(logEntries(), QStringList());
}

// Once the fault: a list read before another program renumbered its
// employee or department deleted whichever one held the code now.
TEST_F(SettingsTest, DeletingFromAListReadBeforeARenumberingIsRefused)
{
    addFormat("1");
    addDept("01");
    addDept("02");
    addEmployee("05", "0003", "王五", "01");
    // Both lists are read now and used after the renumbering below, when 0003 means 赵六 and
    // department 02 means 后勤部.
    const QList<GzMenRecord> people = listedEmployees("05", {"0003"});
    const QList<GzDwRecord> depts = listedDepartments({"02"});
    ASSERT_TRUE((GzMenRecord{"0008", "01", "1", "王五", "", "05"}).Modify("0003", &db));
    addEmployee("05", "0003", "赵六", "02");
    ASSERT_TRUE((GzDwRecord{"05", "财务部"}).Modify("02", &db));
    ASSERT_TRUE((GzDwRecord{"02", "后勤部"}).Insert(&db));
    const QStringList before = dumpAll();

    const GzDeptEmployeeRules rules(&db);
    EXPECT_EQ(rules.DeleteEmployees(people), QStringList());
    EXPECT_EQ(rules.DeleteDepartments(depts), QStringList());
    // The refusals give the names from the stale lists, which are the ones the user chose.
    EXPECT_EQ(messages.texts(), QStringList({"员工“0003 王五”已被其他用户修改，请重新选择！",
                                             "部门“02 部门02”已被其他用户修改，请重新选择！"}));
    EXPECT_EQ(dumpAll(), before);
    // A refusal must also end its transaction; if one stayed open, the deletions that follow would
    // run inside it.
    EXPECT_EQ(db.transactionDepth(), 0);

    // Listed again, the same codes go.
    EXPECT_EQ(rules.DeleteEmployees(listedEmployees("05", {"0003"})), QStringList({"0003"}));
    // The employee has to be deleted first: 赵六 is in department 02 and would keep it from being
    // deleted.
    EXPECT_EQ(rules.DeleteDepartments(listedDepartments({"02"})), QStringList({"02"}));
}

// Once the fault: clearing from a list read before another program gave the
// code to another employee or department cleared that one's month.
TEST_F(SettingsTest, ClearingFromAListReadBeforeARenumberingIsRefused)
{
    addFormat("1");
    addDept("01");
    addDept("02");
    addEmployee("05", "0001", "张三", "01");
    addEmployee("05", "0002", "李四", "02");
    addValue("05", "0001", 1, 1000, "01");
    addValue("05", "0002", 1, 2000, "02");
    const QList<GzMenRecord> people = listedEmployees("05", {"0001"});
    const QList<GzDwRecord> depts = listedDepartments({"01", "02"});
    // The codes move along a chain, each freed before it is taken again: 0001 goes to 0009, then
    // 0002 to 0001, and likewise department 02 to 05, then 01 to 02. Every code in the old lists
    // now belongs to someone else or to nobody.
    ASSERT_TRUE((GzMenRecord{"0009", "01", "1", "张三", "", "05"}).Modify("0001", &db));
    ASSERT_TRUE((GzMenRecord{"0001", "02", "1", "李四", "", "05"}).Modify("0002", &db));
    ASSERT_TRUE((GzDwRecord{"05", "部门02"}).Modify("02", &db));
    ASSERT_TRUE((GzDwRecord{"02", "部门01"}).Modify("01", &db));
    const QStringList before = dumpAll();

    const GzDeptEmployeeRules rules(&db);
    EXPECT_FALSE(rules.ClearEmployeeValues(people));
    // Both departments in the list are out of date, yet just the first is named: the check stops
    // there, before anything is cleared.
    EXPECT_FALSE(rules.ClearDepartmentValues(depts, "1", "05"));
    EXPECT_EQ(messages.texts(), QStringList({"员工“0001 张三”已被其他用户修改，请重新选择！",
                                             "部门“01 部门01”已被其他用户修改，请重新选择！"}));
    EXPECT_EQ(dumpAll(), before);
    EXPECT_EQ(logEntries(), QStringList());

    // Listed again, each clears its own month only.
    EXPECT_TRUE(rules.ClearEmployeeValues(listedEmployees("05", {"0009"})));
    // 0001 is now 李四, whose value must survive the clearing of 0009.
    EXPECT_EQ(count("Select Count(*) From GzVal Where KNO='0001'"), 1);
    // Department 05 is the former 02 with 李四 in it, and the last value goes with it, so the values
    // did follow both renumberings.
    EXPECT_TRUE(rules.ClearDepartmentValues(listedDepartments({"05"}), "1", "05"));
    EXPECT_EQ(count("Select Count(*) From GzVal"), 0);
    EXPECT_EQ(logEntries(),
              QStringList({"601 清空下列员工05月份的数据：0009", "601 清空下列部门05月份的数据：05"}));
}

TEST(GzMonthCopy, ProposesTheLatestMonthAndTheNext)
{
    QString from, to;
    // A file without months has nothing to copy from, and Propose says so by its result.
    EXPECT_FALSE(GzMonthCopy::Propose({}, &from, &to));
    ASSERT_TRUE(GzMonthCopy::Propose({"01", "02", "03"}, &from, &to));
    EXPECT_EQ(from + ">" + to, "03>04");
    ASSERT_TRUE(GzMonthCopy::Propose({"05", "12"}, &from, &to));
    // December has no month after it, so source and target are both proposed as 12.
    EXPECT_EQ(from + ">" + to, "12>12");
}

// Month 03 is the source, with 张三 and 李四, and month 04 already holds somebody else. Item 01 has
// the copy flag and item 02 does not, so a copy must tell the two values of 张三 apart.
class MonthCopyTest : public SettingsTest
{
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        addFormat("1");
        addDept("01");
        addItem("1", "01", true);
        addItem("1", "02");
        addEmployee("03", "0001", "张三");
        addEmployee("03", "0002", "李四");
        addValue("03", "0001", 1, 100);
        addValue("03", "0001", 2, 50);
        addEmployee("04", "0009", "王五");
        addValue("04", "0009", 1, 7);
    }
};

TEST_F(MonthCopyTest, TheTargetMonthHoldsOnlyTheCopiedEmployeesAndCarriedValues)
{
    // The result counts the employees copied, not the values: 李四 has no value and still counts.
    EXPECT_EQ(GzMonthCopy::Copy("03", "04", true, &db), 2);
    EXPECT_EQ(dump("GzMen").filter(QRegularExpression("^04")),
              QStringList({"04|0001|01|1|张三|62220001", "04|0002|01|1|李四|62220002"}));
    // The 100 of item 01 is carried over, the 50 of item 02 is not, and the 7 that 王五 had in month
    // 04 is gone with him.
    EXPECT_EQ(dump("GzVal").filter(QRegularExpression("^04")), QStringList({"04|0001|01|1|01|100|"}));
    EXPECT_EQ(logEntries(), QStringList()) << "month copies write no log entry";
}

// Regression: the deletions ran on their own, so a failure part way left the
// target month empty.
TEST_F(MonthCopyTest, AFailurePartWayLeavesTheTargetMonthAsItWas)
{
    const QStringList before = dumpAll();
    for (int n : {1, 2, 3}) {
        SCOPED_TRACE(n);
        // Statements 2, 3 and 4 fail in turn. The first is left out, because a failure there has
        // nothing before it to undo.
        FaultHook::FailStatement(n + 1, FaultHook::Runs::Writing);
        EXPECT_THROW(GzMonthCopy::Copy("03", "04", true, &db), DatabaseError);
        FaultHook::Clear();
        EXPECT_EQ(dumpAll(), before);
    }
}

// Caught: IIF was accepted here and failed only when the table computed.
TEST_F(SettingsTest, ItemFormulasCallOnlyFunctionsThatExist)
{
    CGzDataType type;
    type.Initialize(app);
    app.AddDataType(&type);
    // Function names are compared with their case: iif exists, IIF and Iif do not, and the refusal
    // spells the name as typed. Calls nested in arguments are searched too. Names inside comments,
    // braces or quoted text do not count, which is why foo, bar and iff pass.
    const struct
    {
        const char* formula;
        const char* unknown; // the function named, "" when accepted
    } cases[] = {
        {"IIF(#c3>0,#c3,0)", "IIF"},
        {"iif(#c3>0,#c3,0)", ""},
        {"round(Iif(#c1>0,1,0),2,2)", "Iif"},
        {"gzb(01,1:3)+max(#c1,#c2)", "max"},
        {"gzz(IIF(#c1>0,\"0001\",\"0002\"),1)", "IIF"},
        {"#c1:3*2 // foo(1)", ""},
        {"2: money(#c1) {bar()}", ""},
        {"sql(\"Select Count(*) From GzMen\")+pzt()", ""},
        {"\"iff(\"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        const GzFormatItemRules::Check check = GzFormatItemRules::CheckItemFormula(c.formula);
        // An empty text starts with its terminating zero, so *c.unknown is false exactly for the
        // accepted formulas.
        EXPECT_EQ(check.field, *c.unknown ? Field::Formula : Field::None);
        if (*c.unknown) {
            EXPECT_EQ(check.strMessage, QStringLiteral("公式中的函数“%1”不存在！").arg(c.unknown));
        }
    }
    // Each known name is tried with the single argument #c1, whatever number the function takes:
    // this check looks at names and leaves the arguments to the evaluation.
    QStringList known = BuiltinFunctionNames() + GzFormulaFunctions::Names();
    for (const QString& name : std::as_const(known))
        EXPECT_EQ(GzFormatItemRules::CheckItemFormula(name + "(#c1)").field, Field::None) << qPrintable(name);
}

TEST_F(SettingsTest, PayrollModuleRightsAndLogOperations)
{
    CGzDataType type;
    type.Initialize(app);
    app.AddDataType(&type);
    EXPECT_EQ(type.m_nType, 6);
    EXPECT_EQ(type.m_nResourceId, 313);
    EXPECT_EQ(type.m_strLabel, "工资");
    EXPECT_EQ(app.FindDataType(6), &type);
    QStringList codes, names;
    type.GetRights(&codes, &names);
    // Codes and names are parallel lists joined by position, so 04 is 工资表编辑. A name inserted in
    // the middle without its code would shift the meaning of those behind it.
    EXPECT_EQ(codes, QStringList({"01", "02", "03", "04", "05", "06", "07", "08", "09", "10"}));
    EXPECT_EQ(names, QStringList({"工资表格式和工资项目", "部门与员工", "员工代码长度", "工资表编辑",
                                  "工资表查询", "工资表汇总", "复制往月工资信息", "工资发放单",
                                  "个人年度工资表", "个人所得税税率表"}));
    // These numbers lead the log entries compared in this file; 600 also carries the entries for
    // deleting and pasting formats.
    for (const auto& [op, name] : {std::pair{603, "工资表格式"},
                                   {600, "工资项目"},
                                   {601, "部门管理"},
                                   {602, "员工表"},
                                   {604, "个人所得税税率表"}})
        EXPECT_EQ(CQkLogTask::GetOperationName(op), name) << op;

    // Every new year file gets the payroll tables.
    Database fresh;
    ASSERT_TRUE(CreateDatabase(&fresh, dir.file("2025.gzd")));
    app.CreateSystemTables(&fresh);
    EXPECT_TRUE(TableExists(&fresh, "GzVal"));
}

TEST(PayrollCommandIds, EveryNumberHasOneName)
{
    // A number used under two names would let one command set off another, so the lists are
    // compared together and not each on its own. A further list of commands is covered once it is
    // added here.
    EXPECT_EQ(SharedCommandIds({{"Cmd", Cmd::kAll},
                                {"QkCmd", QkCmd::kAll},
                                {"FormulaCmd", FormulaCmd::kAll},
                                {"AdminCmd", AdminCmd::kAll},
                                {"ShellCmd", ShellCmd::kAll},
                                {"PayrollCmd", PayrollCmd::kAll}}),
              QList<QString>());
}

// A year file without the setting (every file made before it) reads the
// legal figures; what is saved reads back and is logged; figures that could
// not tax are refused.
TEST_F(SettingsTest, TaxRatesDefaultRoundTripAndRefusals)
{
    const CGzTaxRates legal = CGzTaxRates::Load(&db);
    EXPECT_EQ(legal, CGzTaxRates());
    EXPECT_EQ(legal.m_dMonthly, 5000);
    // A step is its upper bound, its rate in percent and its quick deduction. Index 0 is the first
    // step, which the messages call 第1级.
    EXPECT_EQ(legal.m_cumulative[0], (CGzTaxRates::Step{36000, 3, 0}));
    EXPECT_EQ(legal.m_cumulative[6].dQuick, 181920);
    EXPECT_EQ(legal.m_bonus[5], (CGzTaxRates::Step{80000, 35, 7160}));

    CGzTaxRates changed;
    changed.m_dMonthly = 6000.5;
    changed.m_cumulative[0] = {40000, 0, 0};
    // The last step's bound is 0 in the legal figures as well: the log below names a new rate and
    // deduction for it but no new bound.
    changed.m_bonus[6] = {0, 40, 12345.67};
    changed.Save(&db);
    EXPECT_EQ(CGzTaxRates::Load(&db), changed);
    // Each figure changed is logged with its old and new value.
    EXPECT_EQ(logEntries(), QStringList{"604 修改个人所得税税率表：每月减除费用5000→6000.5，"
                                        "累计预扣率表第1级上限36000→40000，累计预扣率表第1级税率3%→0%，"
                                        "年终奖月度税率表第7级税率45%→40%，"
                                        "年终奖月度税率表第7级速算扣除数15160→12345.67"});

    // Each case spoils one figure. The bound of 420000 equals that of the step before, so equal is
    // refused as well as lower. The largest quick deduction is the step's lower bound times its
    // rate: 3000 at 10% allows 300, so 2100 is refused, and the first step starts at 0 and allows
    // none.
    const struct
    {
        const char* name;
        std::function<void(CGzTaxRates&)> change;
        const char* refusal;
    } cases[] = {
        {"no deduction", [](CGzTaxRates& r) { r.m_dMonthly = 0; }, "每月减除费用必须大于0！"},
        {"rate above 100", [](CGzTaxRates& r) { r.m_cumulative[2].dRate = 100.5; },
         "累计预扣率表第3级的税率必须在0～100之间！"},
        {"negative quick", [](CGzTaxRates& r) { r.m_bonus[1].dQuick = -1; },
         "年终奖月度税率表第2级的速算扣除数不能小于0！"},
        {"bound not rising", [](CGzTaxRates& r) { r.m_cumulative[4].dUpTo = 420000; },
         "累计预扣率表第5级的上限必须大于上一级！"},
        {"first bound 0", [](CGzTaxRates& r) { r.m_bonus[0].dUpTo = 0; },
         "年终奖月度税率表第1级的上限必须大于上一级！"},
        // A quick deduction above what the step's rate takes at its lower
        // bound gives a negative tax there: a bonus tax that raises net pay.
        {"quick on the first step", [](CGzTaxRates& r) { r.m_cumulative[0].dQuick = 100; },
         "累计预扣率表第1级的速算扣除数不能大于0！"},
        {"quick typed ten times", [](CGzTaxRates& r) { r.m_bonus[1].dQuick = 2100; },
         "年终奖月度税率表第2级的速算扣除数不能大于300！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from fresh legal figures, so the message can come from no other
        // change.
        CGzTaxRates rates;
        c.change(rates);
        EXPECT_EQ(rates.Check(), c.refusal);
    }

    // An unreadable row gives way to the legal figure, the others stand.
    db.execute("Update SysCsTab Set CsVal='x' Where Cs=9121 And CsN=11");
    // The first step returns whole to 36000 at 3%, not to the saved 40000 at 0%, while the saved
    // 6000.5 is still read.
    const CGzTaxRates read = CGzTaxRates::Load(&db);
    EXPECT_EQ(read.m_cumulative[0], legal.m_cumulative[0]);
    EXPECT_EQ(read.m_dMonthly, 6000.5);
}

// Once the fault: a modify from a list read before another program changed
// the item's formula or copy flag put the old ones back.
TEST_F(SettingsTest, AnItemsFormulaOrCopyFlagChangedSinceItWasListedIsNotPutBack)
{
    addFormat("1");
    addItem("1", "01");
    addItem("1", "02");
    db.execute("Update gzCol Set FLA='#c1*2' Where KNO='02'");
    const struct
    {
        const char* name;
        const char* change;
    } cases[] = {{"formula", "Update gzCol Set FLA='#c1*3+100' Where KNO='02'"},
                 {"copy flag", "Update gzCol Set COPY='1' Where KNO='02'"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Read anew for each case, as the formula changed in the first one stays in the table; an
        // older list would be refused for that and prove nothing about the copy flag.
        const GzColRecord listed = listedItems("1", {"02"}).value(0);
        db.execute(c.change);
        GzColRecord edited = listed;
        edited.strName = "应发";
        messages.clear();
        EXPECT_FALSE(GzFormatItemRules(&db).ListedItemsStand({listed}));
        // The third argument is the row as it was listed. Modify compares it with the table before
        // writing, so a rename cannot carry an old formula or flag along.
        EXPECT_FALSE(edited.Modify("02", &db, &listed));
        EXPECT_EQ(messages.texts(), QStringList({"项目“02 项目02”已被其他用户修改，请重新选择！",
                                                 "被修改对象已被其他用户修改,修改失败!"}));
    }
    // Both changes of the other program are in place, and the name is still the old one.
    EXPECT_EQ(dump("gzCol").value(1), "1|02|项目02|1|0|#c1*3+100");

    // Read again, the change goes through and keeps the other's formula.
    GzColRecord edited = listedItems("1", {"02"}).value(0);
    // The untouched copy must be taken before the name is edited, since it stands for what was
    // read.
    const GzColRecord listed = edited;
    edited.strName = "应发";
    EXPECT_TRUE(edited.Modify("02", &db, &listed));
    EXPECT_EQ(count("Select Count(*) From gzCol Where NA='应发' And FLA='#c1*3+100'"), 1);
}

// Once the fault: a format or item refusal stood in its box while the write
// transaction was still open, and every write of another program failed
// as long as the box stood.
TEST_F(SettingsTest, FormatAndItemRefusalsShowOnceTheFileIsFree)
{
    addFormat("1");
    addFormat("2");
    addFormat("3");
    addItem("1", "01");
    addItem("1", "02");
    addDept("01");
    addEmployee("05", "0001", "张三");
    // Format 3 has no items but is used by 李四, while format 1 has items; the two refusals of
    // GzFmtRecord::Delete can so be told apart.
    addEmployee("05", "0002", "李四", "01", "3");
    addValue("05", "0001", 1, 10);
    // Its name differs from the 格式2 in the table, which makes it a listing gone out of date.
    const GzFmtRecord listedFormat{"2", "旧名"};
    const GzColRecord item{"01", "重复", "1", "", "0", 0};
    // Each entry returns whether the write went through, so all of them must give false. The
    // DeleteItems entries turn their list of deleted numbers into that answer.
    const struct
    {
        const char* refusal;
        std::function<bool()> write;
    } cases[] = {
        {"格式号重复!",
         [&] {
             return GzFmtRecord{"1", "重复"}.Insert(&db);
         }},
        {"格式号重复,修改失败!",
         [&] {
             return GzFmtRecord{"1", "改名"}.Modify("2", &db);
         }},
        {"被修改对象已被其他用户修改,修改失败!",
         [&] {
             return GzFmtRecord{"2", "改名"}.Modify("2", &db, &listedFormat);
         }},
        {"此格式已定义工资项目!", [&] { return GzFmtRecord().Delete("1", &db); }},
        {"此格式已被部门的工资表采用!", [&] { return GzFmtRecord().Delete("3", &db); }},
        {"工资项目号重复!", [&] { return item.Insert(&db); }},
        {"工资表格式已不存在,增加失败!",
         [&] { return GzColRecord{"05", "新", "9", "", "0", 0}.Insert(&db); }},
        {"工资项目号重复,修改失败!", [&] { return item.Modify("02", &db); }},
        {"此工资项目已有工资数据!", [&] { return item.Delete("01", &db); }},
        {"此工资项目已有工资数据!",
         [&] { return !GzFormatItemRules(&db).DeleteItems(listedItems("1", {"01"})).isEmpty(); }},
        {"项目“02 旧名”已被其他用户修改，请重新选择！",
         [&] {
             return !GzFormatItemRules(&db).DeleteItems({{"02", "旧名", "1", "", "0", 0}}).isEmpty();
         }},
    };
    QList<int> depths;
    // Setting an empty handler is just the way to get hold of the recording one. The handler set
    // next notes how deep in transactions db is at the moment a message appears and then passes
    // the message on.
    const MessageHandler recorder = SetMessageHandler({});
    SetMessageHandler([&](const QString& text, unsigned flags, const QString& caption) {
        depths.append(db.transactionDepth());
        return recorder(text, flags, caption);
    });
    const QStringList before = dumpAll();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal);
        messages.clear();
        depths.clear();
        EXPECT_FALSE(c.write());
        EXPECT_EQ(messages.texts(), QStringList{c.refusal});
        // Exactly one box, shown at depth 0: the transaction has ended before the user is asked to
        // read anything.
        EXPECT_EQ(depths, QList<int>{0});
        EXPECT_EQ(dumpAll(), before);
    }
    // The lambda refers to depths and recorder, both locals of this test, so it must be taken off
    // before they go.
    SetMessageHandler(recorder);
}

// Once the fault: an edit dialog opened from a list read before another
// program renamed or renumbered its record wrote over whichever record held
// the code now.
TEST_F(SettingsTest, AnEditOfARecordChangedSinceItWasListedIsRefused)
{
    addFormat("1");
    addItem("1", "02");
    addDept("02");
    // These three match the rows as the fixture made them, and the SQL below then renames each row
    // behind their back while the codes stay the same.
    const GzFmtRecord format{"1", "格式1"};
    const GzColRecord item{"02", "项目02", "1", "", "0", 0};
    const GzDwRecord dept{"02", "部门02"};
    db.execute("Update GzFmt Set Na='财务' Where KNO='1'");
    db.execute("Update gzCol Set NA='奖金' Where KNO='02'");
    db.execute("Update gzDw Set NA='后勤部' Where KNO='02'");
    EXPECT_FALSE((GzFmtRecord{"1", "改名"}).Modify("1", &db, &format));
    EXPECT_FALSE((GzColRecord{"02", "改名", "1", "", "0", 0}).Modify("02", &db, &item));
    EXPECT_FALSE((GzDwRecord{"02", "改名"}).Modify("02", &db, &dept));
    EXPECT_EQ(messages.texts(), QStringList(3, "被修改对象已被其他用户修改,修改失败!"));
    // One row in each table still has the other program's name, so the sum is 3 only if none of
    // the three edits was written.
    EXPECT_EQ(count("Select Count(*) From GzFmt Where Na='财务'") +
                  count("Select Count(*) From gzCol Where NA='奖金'") +
                  count("Select Count(*) From gzDw Where NA='后勤部'"),
              3);

    messages.clear();
    db.execute("Delete From gzCol");
    // The row is gone altogether, which has its own message, different from that for a row that
    // was changed.
    EXPECT_FALSE((GzColRecord{"02", "改名", "1", "", "0", 0}).Modify("02", &db, &item));
    EXPECT_EQ(messages.texts(), QStringList{"被修改对象已不存在,修改失败!"}) << "not a doubled number";
}
