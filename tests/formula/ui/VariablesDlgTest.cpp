/*
 * Checks the dialog for one variable, the dialog that lists them all, and the list control inside
 * it. The control works on its own copy in m_varList, and CVariablesDlg gives that out in m_result
 * only when accepted. Adding and modifying open CVariableDlg modally, so a test must arrange what
 * happens in it before making the call that opens it. Questions and errors are answered and read
 * through a MessageRecorder. Child widgets are found by their numeric object names.
 */
#include "common/QkCommandIds.h"
#include "common/ui/QkClipboard.h"
#include "common/ui/QkEdit.h"
#include "formula/FormulaCommandIds.h"
#include "formula/VariableTexts.h"
#include "formula/ui/VariableDlg.h"
#include "formula/ui/VariableListCtrl.h"
#include "formula/ui/VariablesDlg.h"
#include "platform/CommandIds.h"
#include "platform/MessageRecorder.h"
#include "platform/ui/CommandTable.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace {
const QString kNameMessage =
    QStringLiteral("变量名必须是以“#”开始且由“数字、字母”构\r\r成的非空字符串！“#”必须在第一位。");

// One variable of each type, in an order the tests rely on by row number. With m_nSoft at 0 the
// defaults are the built-in #z, #y and #y1.
CQkVarList sampleList()
{
    CQkVarList list;
    list.m_nSoft = 0;
    list.Add(CQkVar("#a", "1+1", CQkVar::TYPE_NUMBER, "甲"));
    list.Add(CQkVar("#b", "\"x\"", CQkVar::TYPE_STRING, "乙"));
    list.Add(CQkVar("#c", "#a", CQkVar::TYPE_AUTO, ""));
    return list;
}

QStringList rowNames(const CVariableListCtrl& list)
{
    QStringList names;
    for (int i = 0; i < list.GetItemCount(); ++i)
        names.append(list.GetItemText(i, 0));
    return names;
}

QList<int> selectedRows(const CVariableListCtrl& list)
{
    QList<int> rows;
    for (int i = 0; i < list.GetItemCount(); ++i)
        if (list.IsItemSelected(i))
            rows.append(i);
    return rows;
}

// Sets every row, so rows not named lose their selection and an empty list clears it.
void select(CVariableListCtrl& list, const QList<int>& rows)
{
    for (int i = 0; i < list.GetItemCount(); ++i)
        list.SetItemSelected(i, rows.contains(i));
}

// Runs work on dialog 822 once it shows, modally, inside the call that opens it.
void onVariableDlg(std::function<void(CVariableDlg&)> work)
{
    // Must come before the call that opens the dialog, since that call does not return until the
    // dialog closes. The timer fires inside the dialog's own event loop. The work is copied
    // because the parameter is gone by then.
    QTimer::singleShot(0, [work] {
        auto* pDlg = qobject_cast<CVariableDlg*>(QApplication::activeModalWidget());
        // A failed ASSERT leaves only this function and not the test that set it up.
        ASSERT_NE(pDlg, nullptr);
        work(*pDlg);
        // Whatever the work leaves open is cancelled here; otherwise the opening call would never
        // return. Tests of Cancel rely on this.
        if (pDlg->isVisible())
            pDlg->reject();
    });
}

// Goes through the edit, as typing does, so its limits apply and m_strName follows.
void setName(CVariableDlg& dlg, const QString& name)
{
    dlg.findChild<CQkEdit*>("1045")->setText(name);
}
} // namespace

TEST(VariableDlg, NameCheck)
{
    const CQkVarList list = sampleList();
    MessageRecorder messages;
    for (const char* bad : {"#", "a1", "#a#", ""}) {
        SCOPED_TRACE(bad);
        CVariableDlg dlg("新增变量", "", &list, nullptr);
        // Set past the edit, which would refuse some of these texts, so that the check in accept
        // itself is met.
        dlg.m_strName = bad;
        dlg.accept();
        EXPECT_NE(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(messages.last(), kNameMessage);
    }
    // The second argument is the name the variable already has. Keeping it is allowed although the
    // list contains it, while the name of another variable is refused below.
    CVariableDlg keep("修改变量", "#a", &list, nullptr);
    keep.m_strName = "#a";
    keep.accept();
    EXPECT_EQ(keep.result(), QDialog::Accepted);

    // Without this, last() could still return the message of an earlier case.
    messages.clear();
    CVariableDlg rename("修改变量", "#a", &list, nullptr);
    rename.m_strName = "#b";
    rename.accept();
    EXPECT_NE(rename.result(), QDialog::Accepted);
    EXPECT_EQ(messages.last(), "变量名“#b”已被使用！");

    CVariableDlg add("新增变量", "", &list, nullptr);
    add.m_strName = "#d";
    add.accept();
    EXPECT_EQ(add.result(), QDialog::Accepted);
}

TEST(VariableDlg, TypeBoxesActAsOneChoiceAndEditsKeepTheLimits)
{
    CVariableDlg dlg("新增变量", "", nullptr, nullptr);
    dlg.show();
    auto* pString = dlg.findChild<QCheckBox*>("1059");
    auto* pNumber = dlg.findChild<QCheckBox*>("1060");
    auto* pAuto = dlg.findChild<QCheckBox*>("1053");
    EXPECT_TRUE(pAuto->isChecked());
    EXPECT_EQ(dlg.GetType(), 100);
    pString->click();
    EXPECT_EQ(dlg.GetType(), 5);
    EXPECT_FALSE(pAuto->isChecked());
    // An ordinary check box would go off at a second click. Here the choice stays, so the variable
    // keeps a type.
    pString->click();
    EXPECT_TRUE(pString->isChecked());
    EXPECT_EQ(dlg.GetType(), 5);
    pNumber->click();
    EXPECT_EQ(dlg.GetType(), 4);
    EXPECT_FALSE(pString->isChecked());

    auto* pName = dlg.findChild<CQkEdit*>("1045");
    pName->setText("#abc");
    // A text that breaks a rule is refused whole and the one before it stays; it is not cut to
    // fit. The checks below all work by setting a good text and then a bad one.
    pName->setText("#a b");
    EXPECT_EQ(dlg.m_strName, "#abc");
    // Ten characters just fill the name; the eleventh is refused.
    pName->setText("#abcdefghi");
    pName->setText("#abcdefghij");
    EXPECT_EQ(dlg.m_strName, "#abcdefghi");
    auto* pValue = dlg.findChild<CQkEdit*>("1046");
    pValue->setText(QString(200, 'x'));
    pValue->setText(QString(201, 'x'));
    EXPECT_EQ(dlg.m_strValue, QString(200, 'x'));
    auto* pNote = dlg.findChild<CQkEdit*>("1047");
    // Notes are counted in GBK bytes: 30 of these characters make the full 60, and 31 would make
    // 62.
    pNote->setText(QString(30, QChar(0x8BF4)));
    pNote->setText(QString(31, QChar(0x8BF4)));
    EXPECT_EQ(dlg.m_strNote, QString(30, QChar(0x8BF4)));
}

TEST(VariablesDlg, ListsTheVariablesAndKeepsTheCallersListOnCancel)
{
    const CQkVarList list = sampleList();
    CVariablesDlg dlg(list, nullptr);
    CVariableListCtrl& ctrl = *dlg.List();
    EXPECT_EQ(dlg.windowTitle(), "变量的增加、修改及删除");
    ASSERT_EQ(ctrl.GetItemCount(), 3);
    EXPECT_EQ(ctrl.GetItemText(0, 1), "1+1");
    EXPECT_EQ(ctrl.GetItemText(0, 2), "数值");
    EXPECT_EQ(ctrl.GetItemText(1, 2), "字符");
    EXPECT_EQ(ctrl.GetItemText(2, 2), "自动");
    EXPECT_EQ(ctrl.GetItemText(1, 3), "乙");
    auto* pModify = dlg.findChild<QPushButton*>("1003");
    auto* pDelete = dlg.findChild<QPushButton*>("1004");
    EXPECT_FALSE(pModify->isEnabled());
    EXPECT_FALSE(pDelete->isEnabled());
    // Modify needs exactly one selected row, while Delete is content with one or more.
    select(ctrl, {0, 1});
    EXPECT_FALSE(pModify->isEnabled());
    EXPECT_TRUE(pDelete->isEnabled());
    select(ctrl, {1});
    EXPECT_TRUE(pModify->isEnabled());

    // Deletes from the control's copy only. After reject, m_result is still empty and the list
    // passed in is unchanged.
    ctrl.OnDeleteItem();
    dlg.reject();
    EXPECT_EQ(ctrl.GetItemCount(), 2);
    EXPECT_EQ(dlg.m_result.GetCount(), 0);
    EXPECT_EQ(list, sampleList());

    CVariablesDlg ok(list, nullptr);
    select(*ok.List(), {2});
    ok.List()->OnDeleteItem();
    ok.accept();
    EXPECT_EQ(ok.result(), QDialog::Accepted);
    ASSERT_EQ(ok.m_result.GetCount(), 2);
    EXPECT_EQ(ok.m_result.GetAt(1).m_strName, "#b");
}

TEST(VariablesDlg, AddStartsFromTheSelectedVariable)
{
    CVariablesDlg dlg(sampleList(), nullptr);
    CVariableListCtrl& ctrl = *dlg.List();
    select(ctrl, {1});
    onVariableDlg([](CVariableDlg& var) {
        EXPECT_EQ(var.windowTitle(), "新增变量");
        // The new variable takes value, type and note from the selected one, but its name starts
        // with just the hash because it has to be a new one.
        EXPECT_EQ(var.m_strName, "#");
        EXPECT_EQ(var.m_strValue, "\"x\"");
        EXPECT_EQ(var.GetType(), 5);
        EXPECT_EQ(var.m_strNote, "乙");
        // A name already used keeps the dialog open.
        MessageRecorder messages;
        setName(var, "#a");
        var.accept();
        EXPECT_TRUE(var.isVisible());
        EXPECT_EQ(messages.last(), "变量名“#a”已被使用！");
        setName(var, "#new");
        var.findChild<QPushButton*>("1062")->click();
    });
    // The click returns only after the work above has run and the dialog has closed, so the new
    // row is already there.
    dlg.findChild<QPushButton*>("1059")->click();
    EXPECT_EQ(rowNames(ctrl), QStringList({"#a", "#b", "#c", "#new"}));
    EXPECT_EQ(ctrl.m_varList.GetAt(3), CQkVar("#new", "\"x\"", 5, "乙"));
    // The added row becomes the only selected one, which is also why Modify is enabled.
    EXPECT_EQ(selectedRows(ctrl), QList<int>({3}));
    EXPECT_TRUE(dlg.findChild<QPushButton*>("1003")->isEnabled());

    // Without a selection the new variable starts empty and 自动; Cancel adds nothing.
    select(ctrl, {});
    // The work closes nothing, so the helper cancels the dialog and the count stays at four.
    onVariableDlg([](CVariableDlg& var) {
        EXPECT_EQ(var.m_strValue, "");
        EXPECT_EQ(var.GetType(), 100);
    });
    ctrl.OnNewItem();
    EXPECT_EQ(ctrl.GetItemCount(), 4);
}

TEST(VariablesDlg, ModifyKeepsOrRenamesTheVariable)
{
    CVariablesDlg dlg(sampleList(), nullptr);
    CVariableListCtrl& ctrl = *dlg.List();
    // With no row selected this must return without opening a dialog. No work is waiting for one,
    // so an open dialog would hold the test here.
    ctrl.OnModifyItem();
    select(ctrl, {0});
    onVariableDlg([](CVariableDlg& var) {
        EXPECT_EQ(var.windowTitle(), "修改变量");
        EXPECT_EQ(var.m_strName, "#a");
        EXPECT_EQ(var.GetType(), 4);
        var.findChild<CQkEdit*>("1046")->setText("2+2");
        var.accept();
    });
    ctrl.OnModifyItem();
    // Only the value was edited; name, type and note come through as they were.
    EXPECT_EQ(ctrl.m_varList.GetAt(0), CQkVar("#a", "2+2", 4, "甲"));
    select(ctrl, {2});
    onVariableDlg([](CVariableDlg& var) {
        setName(var, "#z");
        var.findChild<QCheckBox*>("1059")->click();
        var.accept();
    });
    // Opening a row leads to the same dialog as modifying it. The variable stays in its place and
    // stays selected, even under a new name.
    ctrl.OnOpenItem();
    EXPECT_EQ(ctrl.m_varList.GetAt(2), CQkVar("#z", "#a", 5, ""));
    EXPECT_EQ(ctrl.GetItemText(2, 2), "字符");
    EXPECT_EQ(selectedRows(ctrl), QList<int>({2}));
}

TEST(VariablesDlg, DeleteSelectsTheRowThatTookThePlace)
{
    CQkVarList list = sampleList();
    list.Add(CQkVar("#d", "4", 100, ""));
    CVariablesDlg dlg(list, nullptr);
    CVariableListCtrl& ctrl = *dlg.List();
    // With rows 1 and 2 gone, #d moves up from row 3 to row 1 and is selected.
    select(ctrl, {1, 2});
    ctrl.OnDeleteItem();
    EXPECT_EQ(rowNames(ctrl), QStringList({"#a", "#d"}));
    EXPECT_EQ(selectedRows(ctrl), QList<int>({1}));
    // Now the last row goes and nothing moves into its place, so the selection falls back to the
    // row before it.
    ctrl.OnDeleteItem();
    EXPECT_EQ(rowNames(ctrl), QStringList({"#a"}));
    EXPECT_EQ(selectedRows(ctrl), QList<int>({0}));
    // Once the list is empty nothing can be selected, and Delete is switched off.
    ctrl.OnDeleteItem();
    EXPECT_EQ(ctrl.GetItemCount(), 0);
    EXPECT_FALSE(dlg.findChild<QPushButton*>("1004")->isEnabled());
}

TEST(VariablesDlg, CopyAndPasteBetweenLists)
{
    MessageRecorder messages;
    CVariablesDlg from(sampleList(), nullptr);
    select(*from.List(), {0, 1});
    from.List()->OnCopy();
    QString text;
    // The variables travel under a clipboard format of their own, in the layout of four lines
    // each.
    ASSERT_TRUE(GetClipboardText(text, CVariableListCtrl::CLIP_VARIABLES));
    EXPECT_EQ(text, "#a\n1+1\n4\n甲\n#b\n\"x\"\n5\n乙\n");

    CQkVarList other;
    other.Add(CQkVar("#a", "9", 100, "旧"));
    other.Add(CQkVar("#b", "8", 100, "旧"));
    CVariablesDlg to(other, nullptr);
    CVariableListCtrl& ctrl = *to.List();
    EXPECT_TRUE(ctrl.IsCommandEnabled(Cmd::EditPaste));
    // Answers are used in the order of the questions: yes for #a, no for #b.
    messages.answer({Msg::IdYes, Msg::IdNo});
    ctrl.OnPaste();
    EXPECT_EQ(messages.texts(), QStringList({"变量“#a”已存在，覆盖它吗？", "变量“#b”已存在，覆盖它吗？"}));
    // The second button is the default, so a hasty Enter does not overwrite a variable.
    EXPECT_EQ(messages.flags().value(0), unsigned(Msg::YesNo | Msg::IconWarning | Msg::DefButton2));
    // Overwriting replaces expression, type and note together and keeps the row where it is.
    EXPECT_EQ(ctrl.m_varList.GetAt(0), CQkVar("#a", "1+1", 4, "甲"));
    EXPECT_EQ(ctrl.m_varList.GetAt(1), CQkVar("#b", "8", 100, "旧"));

    // New names are appended; names or texts that could not be typed are
    // refused, all in one box (once a box each, thousands for a paste of
    // thousands).
    messages.clear();
    // Only #n passes. "bad" lacks the hash, the note of "#long" has 61 bytes, "#bad name" holds a
    // blank, and type 0 is none of 4, 5 and 100. The last name is far too long, and the message
    // shows just its first 20 characters.
    SetClipboardText(
        VariablesToClipText({CQkVar("#n", "1", 4, ""), CQkVar("bad", "1", 4, ""),
                             CQkVar("#long", "1", 4, QString(61, 'x')), CQkVar("#bad name", "1", 4, ""),
                             CQkVar("#t", "1", 0, ""), CQkVar(QString(3000, u'长'), "1", 4, "")}),
        CVariableListCtrl::CLIP_VARIABLES);
    ctrl.OnPaste();
    EXPECT_EQ(rowNames(ctrl), QStringList({"#a", "#b", "#n"}));
    // The rows just pasted replace the earlier selection.
    EXPECT_EQ(selectedRows(ctrl), QList<int>({2}));
    EXPECT_EQ(messages.texts(), QStringList{"变量“bad”的名称、类型或长度不合要求，不能粘贴！\n"
                                            "变量“#long”的名称、类型或长度不合要求，不能粘贴！\n"
                                            "变量“#bad name”的名称、类型或长度不合要求，不能粘贴！\n"
                                            "变量“#t”的名称、类型或长度不合要求，不能粘贴！\n"
                                            "变量“" +
                                            QString(20, u'长') + "…”的名称、类型或长度不合要求，不能粘贴！"});

    // Text under another format does not enable Paste, even though the clipboard is not empty.
    SetClipboardText("plain", 1);
    EXPECT_FALSE(ctrl.IsCommandEnabled(Cmd::EditPaste));
}

TEST(VariablesDlg, DefaultsReplaceTheListAfterAsking)
{
    MessageRecorder messages;
    CQkVarList empty;
    CVariablesDlg fresh(empty, nullptr);
    // An empty list has nothing to lose, so no question is asked.
    fresh.List()->ResetDefaults();
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(rowNames(*fresh.List()), QStringList({"#z", "#y", "#y1"}));

    CVariablesDlg dlg(sampleList(), nullptr);
    CVariableListCtrl& ctrl = *dlg.List();
    // After a no, the list must be exactly as it was.
    messages.answer({Msg::IdNo});
    ctrl.ResetDefaults();
    EXPECT_EQ(messages.last(), "取默认值时将先清除当前变量表，继续吗？");
    EXPECT_EQ(ctrl.m_varList, sampleList());
    messages.answer({Msg::IdYes});
    ctrl.ResetDefaults();
    EXPECT_EQ(rowNames(ctrl), QStringList({"#z", "#y", "#y1"}));
}

TEST(VariablesDlg, ContextMenuAndCommands)
{
    CVariablesDlg dlg(sampleList(), nullptr);
    CVariableListCtrl& ctrl = *dlg.List();
    select(ctrl, {0, 1});
    // The caller owns the menu that is returned, so it is held in a unique_ptr.
    std::unique_ptr<QMenu> menu(ctrl.CreateContextMenu());
    QList<int> ids;
    for (QAction* pAction : menu->actions())
        ids.append(CommandTable::commandId(pAction));
    EXPECT_FALSE(ids.contains(Cmd::EditCut));
    const qsizetype defaults = ids.indexOf(FormulaCmd::VariableDefaults);
    // Stops here if the entry is absent, because the index of -1 would be used in at() below.
    ASSERT_GE(defaults, 0);
    // An entry without a command number separates the defaults from Copy.
    EXPECT_EQ(ids.value(defaults + 1), 0);
    EXPECT_EQ(ids.value(defaults + 2), Cmd::EditCopy);
    EXPECT_EQ(menu->actions().at(defaults)->text(), "取默认值");

    // Two rows are selected: too many to modify or open, but fine to delete or copy.
    EXPECT_FALSE(ctrl.IsCommandEnabled(QkCmd::ModifyItem));
    EXPECT_FALSE(ctrl.IsCommandEnabled(QkCmd::OpenItem));
    EXPECT_TRUE(ctrl.IsCommandEnabled(QkCmd::DeleteItem));
    EXPECT_TRUE(ctrl.IsCommandEnabled(Cmd::EditCopy));
    EXPECT_FALSE(ctrl.IsCommandEnabled(Cmd::EditCut));
    select(ctrl, {1});
    EXPECT_TRUE(ctrl.IsCommandEnabled(QkCmd::ModifyItem));
    // SelectAll returns how many rows it selected. With three selected, Modify goes off again, and
    // the dialog's buttons follow without any further call.
    EXPECT_EQ(ctrl.SelectAll(), 3);
    EXPECT_TRUE(dlg.findChild<QPushButton*>("1004")->isEnabled());
    EXPECT_FALSE(dlg.findChild<QPushButton*>("1003")->isEnabled());
}
