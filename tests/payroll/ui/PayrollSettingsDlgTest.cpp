// The payroll settings dialogs driven offscreen over real year files.
#include "SettingsFixture.h"

#include "shell/ui/AdminDlgFixture.h"
#include "shell/ui/ShellUiFixture.h"

#include "common/QkCommandIds.h"
#include "common/ui/ProgressDlg.h"
#include "common/ui/QkClipboard.h"
#include "common/ui/QkEdit.h"
#include "payroll/GzSettingsTexts.h"
#include "payroll/PayrollCommandIds.h"
#include "payroll/ui/GzCodeLengthDlg.h"
#include "payroll/ui/GzCopyMonthDlg.h"
#include "payroll/ui/GzDeptEditDlg.h"
#include "payroll/ui/GzDeptEmployeeDlg.h"
#include "payroll/ui/GzDeptList.h"
#include "payroll/ui/GzDeptMonthDlg.h"
#include "payroll/ui/GzEmployeeEditDlg.h"
#include "payroll/ui/GzEmployeeList.h"
#include "payroll/ui/GzFormatEditDlg.h"
#include "payroll/ui/GzFormatItemDlg.h"
#include "payroll/ui/GzFormatList.h"
#include "payroll/ui/GzItemEditDlg.h"
#include "payroll/ui/GzItemList.h"
#include "payroll/ui/GzTaxRatesDlg.h"
#include "platform/CommandIds.h"
#include "platform/ui/CommandTable.h"

#include "common/QkNumber.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QKeyEvent>

namespace {
// Rows are read in the order shown, so a comparison with this checks the order as well as the
// content. Column 0 holds the code.
QStringList column(const CQkListCtrl& list, int nColumn = 0)
{
    QStringList texts;
    for (int i = 0; i < list.GetItemCount(); ++i)
        texts.append(list.GetItemText(i, nColumn));
    return texts;
}

QStringList selected(const CQkListCtrl& list)
{
    QStringList keys;
    list.GetSelectedKeys(keys);
    return keys;
}

// Clears first, so that rows selected earlier do not stay in the selection. Lists that depend on
// this one follow the change.
void select(CQkListCtrl& list, const QStringList& keys)
{
    list.currentView()->clearSelection();
    list.SelectItemsByText(keys);
}

// The texts of the list's context menu, "-" for a separator.
QStringList menuTexts(CQkListCtrl& list)
{
    // The menu is made for the caller, who has to delete it.
    std::unique_ptr<QMenu> menu(list.CreateContextMenu());
    QStringList texts;
    // The text is cut at the first bracket, which drops a key letter in brackets: 新增(N) would give
    // 新增.
    for (QAction* pAction : menu->actions())
        texts.append(pAction->isSeparator() ? QString("-") : pAction->text().section('(', 0, 0));
    // Only the first eleven entries are compared; the tests say nothing of what follows them.
    return texts.mid(0, 11);
}

// Presses OK in a dialog; the message it gave, "" when it closed.
QString press(QDialog* pDialog, MessageRecorder& messages)
{
    // Without this, last() could return a message from an earlier step.
    messages.clear();
    pDialog->accept();
    // An open dialog counts as refused and a hidden one as accepted. A dialog that was never shown
    // would thus look accepted, so tests that build one themselves call show() before they press.
    return pDialog->isVisible() ? messages.last() : QString();
}

// Uses EXPECT because ASSERT can stand only in a function without a result. For a dialog of
// another class it returns null.
template <typename Dlg> Dlg* as(QDialog* pDialog)
{
    auto* pDlg = qobject_cast<Dlg*>(pDialog);
    EXPECT_NE(pDlg, nullptr);
    return pDlg;
}
} // namespace

TEST_F(SettingsTest, FormatsDialogRefusesTakenAndInvalidNumbersAndStaysOpen)
{
    // Takes all the numbers from 1 to 9, so that no free one is left to propose.
    for (int n = 1; n <= 9; ++n)
        addFormat(QString::number(n));
    CGzFormatItemDlg dlg(&db, nullptr);
    EXPECT_EQ(column(*dlg.formatList()).size(), 9);
    // The dialog opens with the first format selected, and the item list shows that format.
    EXPECT_EQ(selected(*dlg.formatList()), QStringList({"1"}));
    EXPECT_EQ(dlg.itemList()->Format(), "1");

    QString proposed;
    ModalScript script({[&](QDialog* pDialog) {
        auto* pDlg = as<CGzFormatEditDlg>(pDialog);
        proposed = pDlg->numberEdit()->text();
        // A valid name is entered first, so the message can only be about the number.
        pDlg->nameEdit()->setText("新格式");
        EXPECT_EQ(press(pDialog, messages), "格式号重复!");
        EXPECT_EQ(pDlg->focusWidget(), pDlg->numberEdit());
        // 0 lies just below the allowed range, and the dialog is still open from the refusal
        // before.
        pDlg->numberEdit()->setText("0");
        EXPECT_EQ(press(pDialog, messages), "格式号必须是１～９之一!");
        pDlg->numberEdit()->setText("5");
        pDlg->nameEdit()->setText("");
        // 5 is taken as well, yet the empty name is what gets reported: the name is checked before
        // the number is looked up in the file.
        EXPECT_EQ(press(pDialog, messages), "格式名不能为空!");
        EXPECT_EQ(pDlg->focusWidget(), pDlg->nameEdit());
        pDlg->reject();
    }});
    dlg.formatList()->OnNewItem();
    EXPECT_EQ(script.remaining(), 0);
    // With no number free the proposal stays at 9, the highest allowed, and does not run on to 10.
    EXPECT_EQ(proposed, "9");
    EXPECT_EQ(count("Select Count(*) From GzFmt"), 9);
    EXPECT_EQ(logEntries(), QStringList()) << "nothing added, nothing logged";

    // With two formats selected there is no single one to show, so the item list is empty, its
    // format is blank, and New is off for want of a format to add to.
    select(*dlg.formatList(), {"2", "3"});
    EXPECT_EQ(dlg.itemList()->Format(), "");
    EXPECT_EQ(dlg.itemList()->GetItemCount(), 0);
    EXPECT_FALSE(dlg.itemList()->IsCommandEnabled(QkCmd::NewItem));
}

TEST_F(SettingsTest, ItemsAreAddedCopiedBetweenFormatsAndCleared)
{
    addFormat("1");
    addFormat("2");
    addDept("01");
    CGzFormatItemDlg dlg(&db, nullptr);
    CGzItemList& items = *dlg.itemList();
    {
        // After each saved item OnNewItem offers another dialog, so two saves need a third
        // callback that cancels.
        ModalScript script({[&](QDialog* pDialog) {
                                auto* pDlg = as<CGzItemEditDlg>(pDialog);
                                EXPECT_EQ(pDlg->numberEdit()->text(), "1");
                                // Skips ahead on purpose: the next dialog must propose 6, one past
                                // the number just saved, and not the lowest free one.
                                pDlg->numberEdit()->setText("5");
                                pDlg->nameEdit()->setText("基本工资");
                                pDlg->carriedBox()->setChecked(true);
                                EXPECT_EQ(press(pDialog, messages), "");
                            },
                            [&](QDialog* pDialog) {
                                auto* pDlg = as<CGzItemEditDlg>(pDialog);
                                EXPECT_EQ(pDlg->numberEdit()->text(), "6");
                                EXPECT_EQ(pDlg->nameEdit()->text(), "基本工资") << "kept for the next";
                                pDlg->nameEdit()->setText("");
                                EXPECT_EQ(press(pDialog, messages), "名称不能为空!");
                                EXPECT_EQ(pDlg->focusWidget(), pDlg->nameEdit());
                                pDlg->nameEdit()->setText("奖金");
                                // The edit turns down the whole text with the slash and keeps the
                                // one set just before.
                                pDlg->nameEdit()->setText("奖/金");
                                EXPECT_EQ(pDlg->nameEdit()->text(), "奖金") << "a slash splits a column";
                                EXPECT_EQ(press(pDialog, messages), "");
                            },
                            [&](QDialog* pDialog) { pDialog->reject(); }});
        items.OnNewItem();
        EXPECT_EQ(script.remaining(), 0);
    }
    // Item numbers are stored with two digits, so the typed 5 is listed as 05.
    EXPECT_EQ(column(items), QStringList({"05", "06"}));
    // Both are marked, although the box was ticked in the first dialog alone: like the name, the
    // tick is kept for the next item.
    EXPECT_EQ(column(items, 4), QStringList({"复制", "复制"}));
    EXPECT_EQ(menuTexts(items), QStringList({"新增", "打开", "修改", "删除", "-", "清空所选项目的全年数据",
                                             "-", "复制", "粘贴", "全选", "反向选择"}));

    // Copy into format 2 of the same file arrives; into format 1 it is refused.
    select(items, {"05", "06"});
    items.OnCopy();
    // Selecting another format switches the item list to it, and that is where the paste goes.
    select(*dlg.formatList(), {"2"});
    ASSERT_EQ(items.Format(), "2");
    items.OnPaste();
    EXPECT_EQ(column(items), QStringList({"05", "06"}));
    select(*dlg.formatList(), {"1"});
    messages.clear();
    // The clip still holds items of format 1, which is now the target as well.
    items.OnPaste();
    EXPECT_EQ(messages.texts(), QStringList({"不能就地粘贴！"}));

    // Clearing two items' values of the whole year.
    addEmployee("01", "0001", "张三");
    addEmployee("02", "0001", "张三");
    // Two months with two items each make the four values counted below.
    for (const char* month : {"01", "02"})
        for (int col : {5, 6})
            addValue(month, "0001", col, 10);
    select(items, {"05", "06"});
    messages.clear();
    // The answers are used in order: No for the first clearing, Yes for the second.
    messages.answer({Msg::IdNo, Msg::IdYes});
    items.OnClearValues();
    EXPECT_EQ(count("Select Count(*) From GzVal"), 4) << "No keeps the values";
    items.OnClearValues();
    // The same question came twice, and its 2 is the number of items selected, not of values.
    EXPECT_EQ(messages.texts(),
              QStringList(2, "数据被清空后，不能恢复！\n\n真的要清空这 2 项的全年数据吗？"));
    EXPECT_EQ(count("Select Count(*) From GzVal"), 0);

    // One entry for each finished command, with all its items together. The refused paste and the
    // clearing answered with No leave none.
    EXPECT_EQ(logEntries(), QStringList({"600 新增工资表项目：05 06", "600 在“2”格式中粘贴下列项目：05 06",
                                         "600 清空格式“1”下的下列项目的全年数据：05 06"}));
}

TEST_F(SettingsTest, EnterInEitherListModifiesAndNeverCloses)
{
    addFormat("1");
    addItem("1", "01");
    CGzFormatItemDlg dlg(&db, nullptr);
    // Shown because focus and visibility are what the test is about.
    dlg.show();
    QStringList titles;
    ModalScript script({[&](QDialog* pDialog) {
                            titles << pDialog->windowTitle();
                            as<CGzFormatEditDlg>(pDialog)->nameEdit()->setText("月薪");
                            EXPECT_EQ(press(pDialog, messages), "");
                        },
                        [&](QDialog* pDialog) {
                            titles << pDialog->windowTitle();
                            pDialog->reject();
                        }});
    dlg.formatList()->currentView()->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Enter in the format list opens the selected format for editing; the first callback renames
    // it.
    QCoreApplication::sendEvent(dlg.formatList()->currentView(), &enter);
    select(*dlg.itemList(), {"01"});
    dlg.itemList()->currentView()->setFocus();
    // With the focus in the item list, accept() must open the selected item and not close the
    // dialog.
    dlg.accept(); // Enter outside the lists' own keys
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_EQ(titles, QStringList({"修改工资表格式", "修改工资表项目"}));
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(column(*dlg.formatList(), 1), QStringList({"月薪"}));
    // Only the format is logged, since the item's dialog was cancelled.
    EXPECT_EQ(logEntries(), QStringList({"600 修改工资表格式：1 格式1 为 1 月薪"}));
}

// One format, two departments, and three employees of month 03 in department 01. Only 002 has a
// value, which is what keeps him from being deleted in the tests.
class DeptEmployeeDlgTest : public SettingsTest
{
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        addFormat("1");
        addDept("01");
        addDept("02");
        // A new file starts with shorter codes, so the length is set to three before codes such as
        // 001 are added.
        ASSERT_TRUE(GzMenRecord::ChangeCodeLength(3, &db));
        for (const char* code : {"001", "002", "003"})
            addEmployee("03", code, QString("员工") + code);
        addValue("03", "002", 1, 100);
    }
};

TEST_F(DeptEmployeeDlgTest, OpensOnTheLatestMonthAndPastesAndDeletesEmployees)
{
    CGzDeptEmployeeDlg dlg(&db, nullptr);
    CGzEmployeeList& people = *dlg.employeeList();
    // 03 is the latest month that has employees.
    EXPECT_EQ(dlg.monthBox()->currentText(), "03");
    EXPECT_EQ(selected(*dlg.deptList()), QStringList({"01"}));
    EXPECT_EQ(column(people), QStringList({"001", "002", "003"}));
    EXPECT_EQ(menuTexts(*dlg.deptList()),
              QStringList({"新增", "打开", "修改", "删除", "-", "清空所选部门和格式的月数据", "-", "全选",
                           "反向选择", "查找", "查找下一个"}));

    // Copied from month 03 of this file: refused into 03, pasted into 04.
    people.SelectAll();
    people.OnCopy();
    messages.clear();
    people.OnPaste();
    EXPECT_EQ(messages.texts(), QStringList({"不能执行同月同库复制！"}));
    dlg.monthBox()->setCurrentIndex(3);
    // setCurrentIndex alone does not emit activated, which Qt sends for a user's choice, so the
    // test emits it for the dialog to load the month. Index 3 is month 04.
    emit dlg.monthBox()->activated(3);
    EXPECT_EQ(people.m_strMonth, "04");
    EXPECT_EQ(people.GetItemCount(), 0);
    people.OnPaste();
    EXPECT_EQ(column(people), QStringList({"001", "002", "003"}));
    // The pasted rows are left selected, so the user sees what arrived.
    EXPECT_EQ(selected(people), QStringList({"001", "002", "003"}));
    // Refused all, in one box, the progress box gone (it stood behind it).
    QStringList progressShown;
    // Declared before the handler is set, because the lambda calls it by reference; the assignment
    // fills it with the handler that was there before.
    MessageHandler told;
    told = SetMessageHandler([&](const QString& text, unsigned nFlags, const QString& caption) {
        for (QWidget* pWidget : QApplication::topLevelWidgets())
            if (qobject_cast<CProgressDlg*>(pWidget) && pWidget->isVisible())
                progressShown.append(text);
        // Passes the message on, so that the recorder still notes and answers it.
        return told(text, nFlags, caption);
    });
    messages.clear();
    // Month 04 now has all three codes, so this second paste is refused for every one of them.
    people.OnPaste();
    // Put back while the variables captured by the lambda still exist.
    SetMessageHandler(told);
    EXPECT_EQ(messages.texts().size(), 1);
    EXPECT_EQ(progressShown, QStringList());

    // Codes of another file are fitted to this file's length.
    SetClipboardText(
        BuildEmployeeClipText(dir.file("2023.gzd"), "04",
                              {{"7", "", "", "赵六", "", ""}, {"12345", "", "", "钱七", "", ""}}),
        CLIP_PAYROLL_EMPLOYEES);
    // This file uses three digits: 7 is filled up to 007, and 12345 keeps its last three digits,
    // 345.
    people.OnPaste();
    EXPECT_EQ(column(people), QStringList({"001", "002", "003", "007", "345"}));

    // Three selected in month 03, one with values: two go, he stays selected.
    dlg.monthBox()->setCurrentIndex(2);
    emit dlg.monthBox()->activated(2);
    people.SelectAll();
    messages.clear();
    // 001 and 003 have no values this month and go; 002 has one and is refused without stopping
    // the others.
    people.OnDeleteItem();
    EXPECT_EQ(messages.texts(), QStringList({"此此职工本月已有工资数据!"}));
    EXPECT_EQ(column(people), QStringList({"002"}));
    EXPECT_EQ(selected(people), QStringList({"002"}));
    EXPECT_EQ(logEntries(), QStringList()) << "employee pastes and deletions are not logged";
}

// Once the fault: deleting or clearing a row another program had changed
// since the list was read hit whoever held the code now.
TEST_F(DeptEmployeeDlgTest, AStaleRowIsNeitherDeletedNorClearedAndTheListIsReadAgain)
{
    CGzDeptEmployeeDlg dlg(&db, nullptr);
    CGzEmployeeList& people = *dlg.employeeList();
    // Written to the file behind the open dialog: the man listed as 003 becomes 009, and the next
    // line gives 003 to someone else in department 02. The list still shows the old row.
    ASSERT_TRUE((GzMenRecord{"009", "01", "1", "员工003", "", "03"}).Modify("003", &db));
    addEmployee("03", "003", "赵六", "02");
    select(people, {"003"});
    messages.clear();
    people.OnDeleteItem();
    // The row is compared with the one the list was read with, so a matching code alone is not
    // enough to delete it.
    EXPECT_EQ(messages.texts(), QStringList({"员工“003 员工003”已被其他用户修改，请重新选择！"}));
    // The list was read again: 009 has appeared, and the new 003 is absent because he belongs to
    // department 02.
    EXPECT_EQ(column(people), QStringList({"001", "002", "009"}));
    EXPECT_EQ(count("Select Count(*) From GzMen Where KNO='003'"), 1);

    // Nor cleared: a row renamed since is refused too.
    addValue("03", "001", 1, 10);
    // Brings the list level with the file, so that the rename on the next line is the only
    // difference.
    people.Reload();
    db.execute("Update GzMen Set NA='改名' Where KNO='001'");
    select(people, {"001"});
    messages.clear();
    // Confirms the question that comes first, which makes the refusal the second message, index 1.
    messages.answer({Msg::IdYes});
    people.OnClearValues();
    EXPECT_EQ(messages.texts().value(1), "员工“001 员工001”已被其他用户修改，请重新选择！");
    EXPECT_EQ(column(people, 1), QStringList({"改名", "员工002", "员工003"}));
    // Both values are still there: that of 002 from SetUp and that of 001 added above.
    EXPECT_EQ(count("Select Count(*) From GzVal"), 2);
}

// Regression: deleting or clearing thousands of employees held the window for
// most of a minute with nothing on the screen.
TEST_F(DeptEmployeeDlgTest, DeletingAndClearingEmployeesWorkUnderThePleaseWaitBox)
{
    CGzDeptEmployeeDlg dlg(&db, nullptr);
    CGzEmployeeList& people = *dlg.employeeList();
    // A value makes the deletion of 001 fail, which brings up a message in the middle of the work.
    addValue("03", "001", 1, 10);
    people.Reload();
    QStringList seen;
    // Notes for each message whether a window with the wait text exists at that moment. The answer
    // is Yes throughout, so the clearing goes ahead after its question.
    const MessageHandler recorder = SetMessageHandler([&](const QString& text, unsigned, const QString&) {
        bool bWaitBox = false;
        for (QWidget* pWidget : QApplication::topLevelWidgets())
            for (const QLabel* pLabel : pWidget->findChildren<QLabel*>())
                bWaitBox = bWaitBox || pLabel->text() == QStringLiteral("请稍候……");
        seen.append(text.left(4) + (bWaitBox ? "|请稍候" : ""));
        return int(Msg::IdYes);
    });
    select(people, {"001"});
    people.OnDeleteItem();
    // Makes the row shown in the list stale, so that the clearing, too, gives a message while it
    // works.
    db.execute("Update GzMen Set NA='改名' Where KNO='001'");
    select(people, {"001"});
    people.OnClearValues();
    SetMessageHandler(recorder);
    // Only the question has no wait box, as it is asked before the work starts. The two refusals
    // come from inside the work.
    EXPECT_EQ(seen, QStringList({"此此职工|请稍候", "数据被清", "员工“0|请稍候"}));
}

TEST_F(DeptEmployeeDlgTest, EditDialogsCheckCodesAndFollowTheDepartment)
{
    CGzDeptEmployeeDlg dlg(&db, nullptr);
    CGzEmployeeList& people = *dlg.employeeList();
    {
        ModalScript script({[&](QDialog* pDialog) {
                                auto* pDlg = as<CGzDeptEditDlg>(pDialog);
                                // The proposal follows the highest code in the file, 02.
                                EXPECT_EQ(pDlg->codeEdit()->text(), "03");
                                pDlg->codeEdit()->setText("0");
                                pDlg->nameEdit()->setText("后勤部");
                                EXPECT_EQ(press(pDialog, messages), "代码必须是 01～99之一!");
                                // A single digit is filled up to two, so 9 is saved as 09.
                                pDlg->codeEdit()->setText("9");
                                EXPECT_EQ(press(pDialog, messages), "");
                            },
                            [&](QDialog* pDialog) { pDialog->reject(); }});
        dlg.deptList()->OnNewItem();
    }
    EXPECT_EQ(column(*dlg.deptList()), QStringList({"01", "02", "09"}));
    EXPECT_EQ(selected(*dlg.deptList()), QStringList({"09"}));

    // The selection had moved to the new department 09, which has no employees, so 01 is chosen
    // again to reach 003.
    select(*dlg.deptList(), {"01"});
    select(people, {"003"});
    {
        ModalScript script({[&](QDialog* pDialog) {
            auto* pDlg = as<CGzEmployeeEditDlg>(pDialog);
            // Both have the value zero, however many digits are typed.
            for (const char* bad : {"0", "00"}) {
                pDlg->codeEdit()->setText(bad);
                EXPECT_EQ(press(pDialog, messages), "代码不能为空或小于1!");
                EXPECT_EQ(pDlg->focusWidget(), pDlg->codeEdit());
            }
            // 3 is filled up to 003, his own code, which must not count as taken by someone else.
            pDlg->codeEdit()->setText("3");
            pDlg->bankEdit()->setText("6222");
            pDlg->deptBox()->setCurrentIndex(1);
            EXPECT_EQ(press(pDialog, messages), "");
        }});
        people.OnModifyItem();
    }
    // The move to department 02 takes the selection along, so the employee just edited stays in
    // view.
    EXPECT_EQ(selected(*dlg.deptList()), QStringList({"02"}));
    EXPECT_EQ(column(people), QStringList({"003"}));
    EXPECT_EQ(selected(people), QStringList({"003"}));
    // The entry gives code, name and bank account before and after; the change of department does
    // not appear in it.
    EXPECT_EQ(logEntries(), QStringList({"601 新增部门：09;",
                                         "601 修改03月份员工：003 员工003 6222003为 003 员工003 6222"}));
}

// Regression: a new record's dialog restored from a minimise proposed its code
// again over the one the clerk had typed, and saved under it.
TEST_F(DeptEmployeeDlgTest, ARestoredDialogKeepsTheCodeTyped)
{
    CGzDeptEmployeeDlg dlg(&db, nullptr);
    // Restoring shows the dialog again. The events are processed after each step so that whatever
    // it does when shown has happened before the code is checked.
    const auto minimiseAndRestore = [](QWidget* pDialog) {
        pDialog->showMinimized();
        QCoreApplication::processEvents();
        pDialog->showNormal();
        QCoreApplication::processEvents();
    };
    // The first two callbacks belong to the department list, one to save and one to cancel the
    // dialog offered next; the third belongs to the employee list.
    ModalScript script({[&](QDialog* pDialog) {
                            auto* pDlg = as<CGzDeptEditDlg>(pDialog);
                            pDlg->codeEdit()->setText("44");
                            pDlg->nameEdit()->setText("仓储部");
                            minimiseAndRestore(pDialog);
                            EXPECT_EQ(pDlg->codeEdit()->text(), "44");
                            EXPECT_EQ(press(pDialog, messages), "");
                        },
                        [&](QDialog* pDialog) { pDialog->reject(); },
                        [&](QDialog* pDialog) {
                            auto* pDlg = as<CGzEmployeeEditDlg>(pDialog);
                            pDlg->codeEdit()->setText("050");
                            minimiseAndRestore(pDialog);
                            EXPECT_EQ(pDlg->codeEdit()->text(), "050");
                            pDialog->reject();
                        }});
    dlg.deptList()->OnNewItem();
    // 44 was saved, and not 03, which a fresh proposal would have put there.
    EXPECT_EQ(column(*dlg.deptList()), QStringList({"01", "02", "44"}));
    dlg.employeeList()->OnNewItem();
}

// Regression: New stayed enabled with 99 departments and proposed "00".
TEST_F(DeptEmployeeDlgTest, NewDepartmentIsDisabledWithNinetyNineLoaded)
{
    // With 01 and 02 from SetUp this makes 98 departments, one short of the limit.
    for (int n = 3; n <= 98; ++n)
        db.execute("Insert Into gzDw (KNO,NA) Values (?,?)", {GetZeroPaddedText(n, 2), "部门"});
    CGzDeptEmployeeDlg dlg(&db, nullptr);
    EXPECT_TRUE(dlg.deptList()->IsCommandEnabled(QkCmd::NewItem));
    db.execute("Insert Into gzDw (KNO,NA) Values ('99','部门')");
    // The list goes by the rows it has loaded, so the 99th counts only after a reload.
    dlg.deptList()->Reload();
    EXPECT_FALSE(dlg.deptList()->IsCommandEnabled(QkCmd::NewItem));
    select(*dlg.deptList(), {"01", "02"});
    // New employees need one department to go to; with two selected the list is empty and New is
    // off.
    EXPECT_EQ(dlg.employeeList()->GetItemCount(), 0);
    EXPECT_FALSE(dlg.employeeList()->IsCommandEnabled(QkCmd::NewItem));
}

// Regression: in dialog 910 the list has no month and format, yet offered
// to clear, asked, deleted nothing and logged a clearing.
TEST_F(DeptEmployeeDlgTest, ClearingDepartmentsNeedsTheListsMonthAndFormat)
{
    CGzDeptEmployeeDlg settings(&db, nullptr);
    select(*settings.deptList(), {"01"});
    EXPECT_TRUE(settings.deptList()->IsCommandEnabled(PayrollCmd::ClearValues));
    CGzDeptMonthDlg choice(&db, nullptr);
    // Fills the list so that a row can be selected.
    choice.deptList()->Reload();
    select(*choice.deptList(), {"01"});
    // The same department is selected as in the first dialog, so the difference comes from the
    // month and format that this list lacks.
    EXPECT_FALSE(choice.deptList()->IsCommandEnabled(PayrollCmd::ClearValues));
}

TEST_F(SettingsTest, MonthCopyDialogProposesAsksAndCopies)
{
    addFormat("1");
    addDept("01");
    // Item 1 is marked as carried to another month and item 2 is not, which decides the values
    // copied below.
    addItem("1", "01", true);
    addItem("1", "02");
    for (const char* month : {"01", "02", "03"})
        addEmployee(month, "0001", "张三");
    addValue("03", "0001", 1, 100);
    addValue("03", "0001", 2, 50);
    CGzCopyMonthDlg dlg(&db);
    // The source is the latest month with employees, and the target is the one after it.
    EXPECT_EQ(dlg.sourceBox()->currentText() + ">" + dlg.targetBox()->currentText(), "03>04");
    messages.clear();
    dlg.OnCopy();
    EXPECT_EQ(messages.texts(), QStringList({"复制完毕！"})) << "an empty target month is not asked about";
    // The month just filled has joined the possible sources; findText gives its position, the
    // fourth, or -1 if it were missing.
    EXPECT_EQ(dlg.sourceBox()->findText("04"), 3);

    addEmployee("04", "0002", "李四");
    messages.clear();
    messages.answer({Msg::IdNo, Msg::IdYes});
    dlg.OnCopy();
    // 0001 from the first copy and 0002 added since are both still there.
    EXPECT_EQ(count("Select Count(*) From GzMen Where TT='04'"), 2) << "No changes nothing";
    dlg.OnCopy();
    EXPECT_EQ(
        messages.texts(),
        QStringList(
            {"    目标月份 04 已有工资信息，若坚持复制，\r\n则系统自动删除这些信息。\r\n\r\n坚持复制吗？",
             "    目标月份 04 已有工资信息，若坚持复制，\r\n则系统自动删除这些信息。\r\n\r\n坚持复制吗？",
             "复制完毕！"}));
    // The rows begin with the month, so the pattern keeps those of 04. 0002 is gone, because the
    // target was emptied before the copy.
    EXPECT_EQ(dump("GzMen").filter(QRegularExpression("^04")), QStringList({"04|0001|01|1|张三|62220001"}));
    // Only the 100 of item 1 is copied; the 50 of item 2 stays behind.
    EXPECT_EQ(dump("GzVal").filter(QRegularExpression("^04")), QStringList({"04|0001|01|1|01|100|"}));

    addEmployee("12", "0001", "张三");
    CGzCopyMonthDlg december(&db);
    // December has no month after it, so the target stays at 12, and OnCopy then refuses the equal
    // pair.
    EXPECT_EQ(december.sourceBox()->currentText() + ">" + december.targetBox()->currentText(), "12>12");
    messages.clear();
    december.OnCopy();
    EXPECT_EQ(messages.texts(), QStringList({"同月数据无需复制！"}));
    EXPECT_EQ(logEntries(), QStringList());
}

TEST_F(SettingsTest, MonthCopyDialogClosesAtOnceWithoutEmployees)
{
    CGzCopyMonthDlg dlg(&db);
    ModalScript script({});
    // exec() returns by itself, with nobody there to close a dialog: without employees there is
    // nothing to choose from.
    EXPECT_EQ(dlg.exec(), QDialog::Rejected);
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(messages.texts(), QStringList({"无任何数据可复制！"}));
}

TEST_F(SettingsTest, CodeLengthShorterThanTheLargestCodeIsRefused)
{
    addFormat("1");
    addDept("01");
    addEmployee("01", "0123", "张三");
    CGzCodeLengthDlg dlg(&db);
    // The setting is still 2, although the employee was added with a code of four digits.
    EXPECT_EQ(dlg.lengthBox()->currentText(), "2");
    auto* pButtons = dlg.findChild<QDialogButtonBox*>();
    ASSERT_NE(pButtons, nullptr);
    QAbstractButton* pOk = pButtons->buttons().value(0);
    ASSERT_EQ(pButtons->buttonRole(pOk), QDialogButtonBox::AcceptRole);
    EXPECT_EQ(pOk->text(), "&S.确定");
    // press() tells a refusal by the dialog being visible, so it has to be shown.
    dlg.show();
    dlg.lengthBox()->setCurrentIndex(1);
    // Index 1 is length 2. The largest code, 0123, needs three digits without its leading zero, so
    // two would cut it.
    EXPECT_EQ(press(&dlg, messages), "员工代码不能少于3位！");
    EXPECT_EQ(dump("GzMen"), QStringList({"01|0123|01|1|张三|62220123"}));
    dlg.lengthBox()->setCurrentIndex(4);
    EXPECT_EQ(press(&dlg, messages), "");
    // Index 4 is length 5: the code is filled up with another zero, and the bank account stays as
    // it was.
    EXPECT_EQ(dump("GzMen"), QStringList({"01|00123|01|1|张三|62220123"}));
    EXPECT_EQ(logEntries(), QStringList());
}

// The dialog opens on the legal figures of a file without the setting;
// a field without a number and a bound that does not rise are refused with
// the dialog open; OK stores and logs a change, and nothing when unchanged.
TEST_F(SettingsTest, TaxRatesDialogShowsChecksAndStores)
{
    CGzTaxRatesDlg dlg(&db);
    dlg.show();
    EXPECT_EQ(dlg.monthlyEdit()->text(), "5000");
    EXPECT_EQ(dlg.cumulativeFields()[0].pUpTo->text(), "36000");
    // The last level has no upper bound and so no field for one; code that walks the levels must
    // allow for the null.
    EXPECT_EQ(dlg.cumulativeFields()[6].pUpTo, nullptr);
    EXPECT_EQ(dlg.cumulativeFields()[6].pQuick->text(), "181920");
    EXPECT_EQ(dlg.bonusFields()[1].pRate->text(), "10");
    EXPECT_EQ(press(&dlg, messages), "");
    EXPECT_EQ(logEntries(), QStringList());
    // OK without a change writes nothing, so the file still has no setting of its own.
    EXPECT_EQ(count("Select Count(*) From SysCsTab Where Cs=9121"), 0);

    // The first dialog was closed by OK, so the refusals need a new one.
    CGzTaxRatesDlg changed(&db);
    changed.show();
    changed.bonusFields()[2].pQuick->setText("元");
    EXPECT_EQ(press(&changed, messages), "请输入数字！");
    EXPECT_EQ(changed.focusWidget(), changed.bonusFields()[2].pQuick);
    // Puts the old figure back, so the bonus table counts as unchanged in the end.
    changed.bonusFields()[2].pQuick->setText("1410");
    changed.cumulativeFields()[1].pUpTo->setText("30000");
    // 30000 at index 1, the second level, is less than the 36000 of the first.
    EXPECT_EQ(press(&changed, messages), "累计预扣率表第2级的上限必须大于上一级！");
    changed.cumulativeFields()[1].pUpTo->setText("144000");
    // A comma between the thousands is accepted, and 6000 is what gets stored.
    changed.monthlyEdit()->setText("6,000");
    EXPECT_EQ(press(&changed, messages), "");
    EXPECT_EQ(CGzTaxRates::Load(&db).m_dMonthly, 6000);
    EXPECT_EQ(CGzTaxRates::Load(&db).m_bonus, CGzTaxRates().m_bonus);
    // The entry names only the figure that differs in the end, not the fields that were changed
    // and put back.
    EXPECT_EQ(logEntries(), QStringList{"604 修改个人所得税税率表：每月减除费用5000→6000"});
}
