#include "AdminDlgFixture.h"

#include "common/QkCommandIds.h"
#include "common/ui/QkEdit.h"
#include "platform/CommandIds.h"
#include "platform/ui/CommandTable.h"
#include "shell/OperatorAdmin.h"
#include "module/ShellCommandIds.h"
#include "shell/ui/OperatorEditDlg.h"
#include "shell/ui/OperatorListCtrl.h"
#include "shell/ui/OperatorRightsDlg.h"
#include "shell/ui/RightListCtrl.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>

#include <memory>

namespace {
QStringList column(const CQkListCtrl& list, int nColumn)
{
    QStringList texts;
    for (int i = 0; i < list.GetItemCount(); ++i)
        texts.append(list.GetItemText(i, nColumn));
    return texts;
}

void select(COperatorListCtrl& list, const QString& code)
{
    list.ShowRow(FindOperatorIndex(code, list.Operators()));
}

// Fills dialog 811 and presses OK; the message it gives, "" when it closed.
QString submit(QDialog* pDialog, const QString& code, const QString& name, MessageRecorder& rec)
{
    auto* pDlg = qobject_cast<COperatorEditDlg*>(pDialog);
    EXPECT_NE(pDlg, nullptr);
    pDlg->codeEdit()->setText(code);
    pDlg->nameEdit()->setText(name);
    rec.clear();
    pDlg->accept();
    return pDlg->isVisible() ? rec.last() : QString();
}

class OperatorsDlg : public AdminDlgTest
{
protected:
    int rights(const QString& code)
    {
        return QueryScalarInt(db(), "Select Count(*) From PWR Where OPNO=?", {code});
    }
};
} // namespace

TEST_F(OperatorsDlg, AddModifyAndDeleteOperators)
{
    COperatorRightsDlg dlg(app, db(), nullptr);
    COperatorListCtrl& list = *dlg.operatorList();
    EXPECT_EQ(column(list, 0), QStringList({"101", "102"}));
    EXPECT_EQ(dlg.rightsLabel()->text(), "101 管理员的操作权限：");

    // Adding: the next code is proposed, each refusal keeps the dialog open,
    // and after OK it opens again with the next code and the last name.
    QStringList proposed;
    {
        ModalScript script({[&](QDialog* pDialog) {
                                auto* pDlg = static_cast<COperatorEditDlg*>(pDialog);
                                proposed << pDlg->codeEdit()->text() << pDlg->windowTitle();
                                EXPECT_EQ(submit(pDialog, "102", "张三", rec), "该代码已存在，请重输！");
                                EXPECT_EQ(submit(pDialog, "100", "张三", rec), "代码应不小于101，请重输！");
                                EXPECT_EQ(submit(pDialog, "099", "张三", rec), "代码应不小于101，请重输！");
                                EXPECT_EQ(submit(pDialog, "1a3", "张三", rec), "代码应不小于101，请重输！");
                                EXPECT_EQ(submit(pDialog, "103", "", rec), "姓名不能为空，请重输！");
                                EXPECT_EQ(submit(pDialog, "103", "  ", rec), "姓名不能为空，请重输！");
                                EXPECT_EQ(submit(pDialog, "103", "张三", rec), "");
                            },
                            [&](QDialog* pDialog) {
                                auto* pDlg = static_cast<COperatorEditDlg*>(pDialog);
                                proposed << pDlg->codeEdit()->text() << pDlg->nameEdit()->text();
                                pDlg->reject();
                            }});
        list.OnNewItem();
        EXPECT_EQ(script.remaining(), 0);
        EXPECT_EQ(script.unexpected(), 0);
    }
    EXPECT_EQ(proposed, QStringList({"103", "增加操作员...", "104", "张三"}));
    EXPECT_EQ(column(list, 0), QStringList({"101", "102", "103"}));
    EXPECT_EQ(list.GetFirstSelectedItem(), 2);
    EXPECT_EQ(QueryScalarString(db(), "Select RTrim(PSD) From OPR Where OPNO='103'"), "");

    // Modifying 102 into 105 carries his rights along. His name, tag and
    // all, is shown as it stands.
    const int rights102 = rights("102");
    ASSERT_GT(rights102, 0);
    select(list, "102");
    {
        ModalScript modify(
            {[&](QDialog* pDialog) { EXPECT_EQ(submit(pDialog, "105", "<b>李四", rec), ""); }});
        list.OnModifyItem();
    }
    EXPECT_EQ(column(list, 0), QStringList({"101", "103", "105"}));
    EXPECT_EQ(rights("105"), rights102);
    EXPECT_EQ(rights("102"), 0);
    EXPECT_EQ(dlg.rightsLabel()->text(), "“105<b>李四”的操作权限：");
    EXPECT_EQ(dlg.rightsLabel()->textFormat(), Qt::PlainText);

    // Modifying the manager: his code is fixed, his new name is the login's.
    select(list, "101");
    bool codeEnabled = true;
    {
        ModalScript manager({[&](QDialog* pDialog) {
            auto* pDlg = static_cast<COperatorEditDlg*>(pDialog);
            codeEnabled = pDlg->codeEdit()->isEnabled();
            EXPECT_EQ(pDlg->windowTitle(), "修改操作员...");
            EXPECT_EQ(submit(pDialog, "101", "老板", rec), "");
        }});
        list.OnModifyItem();
    }
    EXPECT_FALSE(codeEnabled);
    EXPECT_EQ(app.YearFile().GetOperatorName(), "老板");
    EXPECT_EQ(dlg.rightsLabel()->text(), "“101老板”的操作权限：") << "a name-only change shows";

    // The manager cannot be deleted; another operator goes without a question.
    EXPECT_FALSE(list.IsCommandEnabled(QkCmd::DeleteItem));
    list.OnDeleteItem();
    EXPECT_EQ(column(list, 0), QStringList({"101", "103", "105"}));
    select(list, "105");
    EXPECT_TRUE(list.IsCommandEnabled(QkCmd::DeleteItem));
    rec.clear();
    list.OnDeleteItem();
    EXPECT_EQ(rec.texts(), QStringList());
    EXPECT_EQ(column(list, 0), QStringList({"101", "103"}));
    EXPECT_EQ(list.GetFirstSelectedItem(), 1);
    EXPECT_EQ(rights("105"), 0);

    EXPECT_EQ(logNotes(10), QStringList({"增加操作员：张三(103)", "修改操作员(102)为：<b>李四(105)",
                                         "修改操作员(101)为：老板(101)", "删除操作员：<b>李四(105)"}));
}

TEST_F(OperatorsDlg, AFailedChangeLeavesOperatorsRightsAndReferencesAsTheyWere)
{
    TestModule module(6);
    module.references = {{"GZREF", "OPNO", ""}};
    app.AddDataType(&module);
    db()->execute("CREATE TABLE GZREF(OPNO CHAR(3), N Long)");
    db()->execute("INSERT INTO GZREF VALUES('102', 1)");
    const int rights102 = rights("102");
    COperatorAdmin admin(app, db());

    // OPR.NA holds 8 bytes: the last statement fails and takes the others with it.
    EXPECT_FALSE(admin.ModifyOperator("102", "105", "一二三四五"));
    EXPECT_FALSE(rec.texts().isEmpty());
    EXPECT_EQ(rights("102"), rights102);
    EXPECT_EQ(rights("105"), 0);
    EXPECT_EQ(QueryScalarString(db(), "Select RTrim(OPNO) From GZREF"), "102");
    EXPECT_EQ(QueryScalarInt(db(), "Select Count(*) From OPR Where OPNO='102'"), 1);
    EXPECT_EQ(logNotes(10), QStringList()) << "nothing logged for a change that did not stand";

    // Referenced operators stay.
    rec.clear();
    EXPECT_EQ(admin.DeleteOperator("102", "×××"), COperatorAdmin::DeleteResult::Refused);
    EXPECT_EQ(rec.texts(), QStringList({"该操作员已有操作记录，不能删除！"}));
    EXPECT_EQ(QueryScalarInt(db(), "Select Count(*) From OPR Where OPNO='102'"), 1);

    // A successful rename moves the references too.
    EXPECT_TRUE(admin.ModifyOperator("102", "105", "李四"));
    EXPECT_EQ(QueryScalarString(db(), "Select RTrim(OPNO) From GZREF"), "105");
    EXPECT_EQ(rights("105"), rights102);

    // The name edit takes no more than the column holds.
    COperatorEditDlg edit(app, db(), "106", "", true, nullptr);
    EXPECT_EQ(edit.nameEdit()->Param1(), 8);
}

// Once the fault: another program had deleted the operator; the change was
// reported and logged, and a right granted to him passed to the next
// operator given his code.
TEST_F(OperatorsDlg, ChangesToAnOperatorDeletedMeanwhileAreRefused)
{
    COperatorAdmin admin(app, db());
    ASSERT_TRUE(admin.AddOperator("103", "张三"));
    db()->execute("Delete From OPR Where OPNO='103'");
    rec.clear();
    EXPECT_FALSE(admin.SetRight("103", "0007", "SQL语言数据维护", true));
    EXPECT_FALSE(admin.SetPassword("103", "abc", nullptr));
    EXPECT_FALSE(admin.ModifyOperator("103", "104", "张三"));
    EXPECT_EQ(rec.texts(), QStringList({"无此操作员！", "无此操作员！", "无此操作员！"}));
    EXPECT_EQ(rights("103"), 0);
    EXPECT_EQ(QueryScalarInt(db(), "Select Count(*) From OPR Where OPNO In ('103','104')"), 0);
    EXPECT_EQ(logNotes(10), QStringList({"增加操作员：张三(103)"}));
    EXPECT_EQ(logNotes(3), QStringList());

    // Rights an older version left under a deleted code stay with nobody.
    db()->execute("Insert Into PWR(OPNO,PWR) Values('103','0007')");
    ASSERT_TRUE(admin.AddOperator("103", "李四"));
    EXPECT_EQ(rights("103"), 0);
}

// The list named 张三 when another program deleted him and gave his code to
// 李四: the deletion must not take 李四 in his place.
TEST_F(OperatorsDlg, DeletingAnOperatorWhoseCodeWentToSomeoneElseMeanwhileIsRefused)
{
    COperatorAdmin admin(app, db());
    ASSERT_TRUE(admin.AddOperator("103", "张三"));
    {
        Database other;
        ASSERT_TRUE(OpenDatabase(&other, dir.file("2024.gzd")));
        other.execute("Delete From OPR Where OPNO='103'");
        other.execute("Insert Into OPR(OPNO,NA,PSD) Values('103','李四','')");
    }
    rec.clear();
    EXPECT_EQ(admin.DeleteOperator("103", "张三"), COperatorAdmin::DeleteResult::Failed);
    EXPECT_EQ(rec.texts(), QStringList({"无此操作员！"}));
    EXPECT_EQ(QueryScalarString(db(), "Select RTrim(NA) From OPR Where OPNO='103'"), "李四");
    EXPECT_EQ(logNotes(10), QStringList({"增加操作员：张三(103)"}));
}

// The list named 张三 when another program gave his code to 李四: no right,
// change or deletion of his reaches 李四, and the list is read again; the
// dialog's own rename goes on working.
TEST_F(OperatorsDlg, ChangesToAnOperatorWhoseCodeWentToSomeoneElseMeanwhileAreRefused)
{
    COperatorAdmin admin(app, db());
    ASSERT_TRUE(admin.AddOperator("103", "张三"));
    COperatorRightsDlg dlg(app, db(), nullptr);
    select(*dlg.operatorList(), "103");
    CRightListCtrl& list = *dlg.rightList();
    const int backup = int(list.ShownCodes().indexOf("0006"));
    ASSERT_GE(backup, 0);
    db()->execute("Update OPR Set NA='李四' Where OPNO='103'");
    rec.clear();
    list.SetItemCheck(backup, true);
    EXPECT_EQ(dlg.rightsLabel()->text(), "“103李四”的操作权限：") << "the list read again";
    EXPECT_FALSE(admin.ModifyOperator("103", "104", "张三", "张三"));
    EXPECT_EQ(rec.texts(), QStringList({"无此操作员！", "无此操作员！"}));
    EXPECT_EQ(rights("103"), 0);
    EXPECT_EQ(QueryScalarString(db(), "Select RTrim(NA) From OPR Where OPNO='103'"), "李四");

    // So does a refused deletion.
    db()->execute("Update OPR Set NA='赵六' Where OPNO='103'");
    rec.clear();
    dlg.operatorList()->OnDeleteItem();
    EXPECT_EQ(rec.texts(), QStringList({"无此操作员！"}));
    EXPECT_EQ(QueryScalarString(db(), "Select RTrim(NA) From OPR Where OPNO='103'"), "赵六");
    select(*dlg.operatorList(), "103");
    EXPECT_EQ(dlg.operatorList()->GetItemText(dlg.operatorList()->GetFirstSelectedItem(), 1), "赵六");

    ModalScript script({[&](QDialog* pDialog) { EXPECT_EQ(submit(pDialog, "103", "王五", rec), ""); }});
    dlg.accept();
    EXPECT_EQ(script.remaining(), 0);
    rec.clear();
    list.SetItemCheck(backup, true);
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join('\n').toStdString();
    EXPECT_EQ(rights("103"), 1);
}

// Once the fault: a rename to a code under which an older version had left
// rights gave the operator those rights besides his own.
TEST_F(OperatorsDlg, ARenumberedOperatorTakesOnlyHisOwnRights)
{
    COperatorAdmin admin(app, db());
    ASSERT_TRUE(admin.AddOperator("103", "张三"));
    ASSERT_TRUE(admin.SetRight("103", "0006", "数据备份", true));
    db()->execute("Insert Into PWR(OPNO,PWR) Values('106','0007')");
    ASSERT_TRUE(admin.ModifyOperator("103", "106", "张三"));
    EXPECT_EQ(QueryScalarString(db(), "Select RTrim(PWR) From PWR Where OPNO='106'"), "0006");
    EXPECT_EQ(rights("106"), 1);

    // A code another program gave to someone meanwhile takes nothing of his.
    db()->execute("Insert Into OPR(OPNO,NA,PSD) Values('107','王五','')");
    db()->execute("Insert Into PWR(OPNO,PWR) Values('107','0007')");
    rec.clear();
    EXPECT_FALSE(admin.ModifyOperator("106", "107", "张三"));
    EXPECT_EQ(rec.texts(), QStringList({"该代码已存在，请重输！"}));
    EXPECT_EQ(rights("107"), 1);
    EXPECT_EQ(rights("106"), 1);
}

TEST_F(OperatorsDlg, RightsFollowTheOperatorAndTheTab)
{
    TestModule module(6);
    module.m_strLabel = "工资";
    module.rights = {"01", "02"};
    app.AddDataType(&module);
    COperatorRightsDlg dlg(app, db(), nullptr);
    CRightListCtrl& rights = *dlg.rightList();
    QStringList codes, names;
    app.GetRightList(&codes, &names);

    // The manager has 系统管理 on every tab, and it cannot be taken.
    for (int tab : {0, 1}) {
        SCOPED_TRACE(tab);
        dlg.tabBar()->setCurrentIndex(tab);
        EXPECT_EQ(column(rights, 0), QStringList{"系统管理"});
        EXPECT_TRUE(rights.GetItemCheck(0));
        rights.SetItemCheck(0, false);
        EXPECT_TRUE(rights.GetItemCheck(0));
    }
    EXPECT_EQ(QueryScalarInt(db(), "Select Count(*) From PWR Where OPNO='101'"), 1);

    // Operator 102 of a new file holds every shared right but 系统管理.
    dlg.tabBar()->setCurrentIndex(0);
    select(*dlg.operatorList(), "102");
    EXPECT_EQ(dlg.rightsLabel()->text(), "“102×××”的操作权限：");
    EXPECT_EQ(column(rights, 0), names.mid(1, names.indexOf("权01") - 1));
    const int backup = int(rights.ShownCodes().indexOf("0006"));
    ASSERT_GE(backup, 0);
    EXPECT_TRUE(rights.GetItemCheck(backup));
    rights.SetItemCheck(backup, false);
    EXPECT_EQ(QueryScalarInt(db(), "Select Count(*) From PWR Where OPNO='102' And PWR='0006'"), 0);
    rights.SetItemCheck(backup, true);
    EXPECT_EQ(QueryScalarInt(db(), "Select Count(*) From PWR Where OPNO='102' And PWR='0006'"), 1);

    // The module's tab; 收授操作权 turns over every selected row.
    dlg.tabBar()->setCurrentIndex(1);
    EXPECT_EQ(rights.ShownCodes(), QStringList({"0601", "0602"}));
    EXPECT_FALSE(rights.IsCommandEnabled(ShellCmd::ToggleRights));
    rights.SelectAll();
    rights.OnToggleRights();
    EXPECT_TRUE(rights.GetItemCheck(0) && rights.GetItemCheck(1));
    EXPECT_EQ(QueryScalarInt(db(), "Select Count(*) From PWR Where OPNO='102' And PWR Like '06*'"), 2);
    rights.SetItemSelected(0, false);
    rights.OnToggleRights();
    EXPECT_EQ(QueryScalarInt(db(), "Select Count(*) From PWR Where OPNO='102' And PWR Like '06*'"), 1);

    EXPECT_EQ(logNotes(10), QStringList({"取消操作员(102)的操作权：数据备份", "为操作员(102)授权：数据备份",
                                         "为操作员(102)授权：权01", "为操作员(102)授权：权02",
                                         "取消操作员(102)的操作权：权02"}));

    // The popup of the rights begins with 收授操作权; the operators' has no clipboard commands.
    const std::unique_ptr<QMenu> pRightsMenu(rights.CreateContextMenu());
    EXPECT_EQ(CommandTable::commandId(pRightsMenu->actions().first()), ShellCmd::ToggleRights);
    const std::unique_ptr<QMenu> pOperatorMenu(dlg.operatorList()->CreateContextMenu());
    for (QAction* pAction : pOperatorMenu->actions())
        EXPECT_NE(CommandTable::commandId(pAction), int(Cmd::EditCopy));
}

TEST_F(OperatorsDlg, EnterModifiesAndNeverCloses)
{
    COperatorRightsDlg dlg(app, db(), nullptr);
    select(*dlg.operatorList(), "102");
    ModalScript script({[&](QDialog* pDialog) { EXPECT_EQ(submit(pDialog, "102", "王五", rec), ""); }});
    dlg.accept();
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(QueryScalarString(db(), "Select RTrim(NA) From OPR Where OPNO='102'"), "王五");

    // Enter on the module tabs and in the rights list is the dialog's Enter too.
    dlg.show();
    for (QWidget* pWidget : std::initializer_list<QWidget*>{dlg.tabBar(), dlg.rightList()->currentView()}) {
        int nAsked = 0;
        ModalScript again({[&](QDialog* pDialog) {
            ++nAsked;
            pDialog->reject();
        }});
        pWidget->setFocus();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(pWidget, &enter);
        EXPECT_EQ(nAsked, 1) << pWidget->metaObject()->className();
        EXPECT_TRUE(dlg.isVisible()) << pWidget->metaObject()->className();
    }
}
