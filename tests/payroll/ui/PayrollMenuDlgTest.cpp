// The payroll module in the main window: its page, its settings menu and the
// rights and open documents that guard the settings commands.
#include "PayrollFrameFixture.h"
#include "shell/ui/AdminDlgFixture.h"

#include "forms/QkPageSet.h"
#include "payroll/GzDataType.h"
#include "payroll/PayrollCommandIds.h"
#include "support/WritesDuringMessages.h"
#include "payroll/ui/GzCodeLengthDlg.h"
#include "payroll/ui/GzCopyMonthDlg.h"
#include "payroll/ui/GzDeptEmployeeDlg.h"
#include "payroll/ui/GzEmployeeEditDlg.h"
#include "payroll/ui/GzDeptList.h"
#include "payroll/ui/GzEmployeeList.h"
#include "payroll/ui/GzFormatItemDlg.h"
#include "payroll/ui/GzFormatList.h"
#include "payroll/ui/GzItemEditDlg.h"
#include "payroll/ui/GzItemList.h"
#include "common/ListClipText.h"
#include "common/ui/ListFindDlg.h"
#include "common/ui/QkEdit.h"
#include "common/ui/QkClipboard.h"
#include "payroll/GzColRecord.h"
#include "payroll/GzFmtRecord.h"
#include "common/DbAccess.h"
#include "shell/ui/TransferItemListCtrl.h"
#include "module/ShellCommandIds.h"
#include "shell/ui/YearEndTransferDlg.h"
#include "payroll/GzMenRecord.h"
#include "payroll/GzDwRecord.h"
#include "payroll/GzSettingsTexts.h"
#include "platform/ui/CommandTable.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QMenu>
#include <QTabWidget>
#include <QWindow>

#include <optional>

namespace {
// Operator 102 starts here without right 0602, so the tests can see the settings commands both
// refused and allowed. A test that wants 部门和员工 has to insert the right itself and reload the
// rights.
class PayrollMenuTest : public PayrollFrameTest
{
protected:
    void SetUp() override
    {
        // The base makes the frame and opens the year file; both must exist before a document type
        // can be added to the frame.
        PayrollFrameTest::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function, so without this check the
        // next line would go on to use a frame that may not exist.
        if (HasFatalFailure())
            return;
        plain = AddPlainDocumentType(*frame, "便笺");
    }
    void prepareYearFile(Database* pDb) override
    {
        // This runs before the fixture logs in, so the rights loaded at login already lack 0602
        // and no reload is needed.
        pDb->execute("Delete From PWR Where OPNO='102' And PWR='0602'");
    }

    // Set once the frame exists, and passed to OpenPlainDocument to put an open document in the
    // way of the settings commands.
    DocumentTemplate* plain = nullptr;
};
} // namespace

TEST_F(PayrollMenuTest, ThePayrollPageShowsItsSettingsMenu)
{
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(frame->TemplateBox()->tabControl()->tabText(0), "工资");
    EXPECT_TRUE(TableExists(app.YearFile().GetDatabase(), "GzVal"));
    QMenu* settings = frame->defaultMenu(MenuRole::Settings);
    ASSERT_TRUE(settings->menuAction()->isVisible());
    QStringList texts;
    // Separators are written as "-" so that the comparison also fails when a group of the menu
    // moves or loses its dividing line.
    for (QAction* pAction : settings->actions())
        texts.append(pAction->isSeparator() ? QString("-") : pAction->text());
    EXPECT_EQ(texts, QStringList({"格式和项目 ...", "部门和员工 ...", "员工代码长度...", "-",
                                  "复制往月工资信息", "个人所得税税率表..."}));
}

TEST_F(PayrollMenuTest, SettingsCommandsNeedTheirRightAndNoDocumentOpen)
{
    // The right was deleted in prepareYearFile; the four commands below do not hang on it and stay
    // enabled.
    EXPECT_FALSE(enabled(PayrollCmd::DepartmentsAndEmployees)) << "102 lacks 0602";
    for (int nId : {PayrollCmd::FormatsAndItems, PayrollCmd::EmployeeCodeLength, PayrollCmd::CopyPastMonth,
                    PayrollCmd::TaxRates})
        EXPECT_TRUE(enabled(nId)) << nId;

    // The handler itself checks again: run past the menu, nothing opens.
    ModalScript script({});
    // The empty script expects no dialog, so one that opens is counted by unexpected(). That count
    // is read once, after both refusals: the missing right here and the open document below.
    ui->onCommand(PayrollCmd::DepartmentsAndEmployees);
    Document* document = OpenPlainDocument(plain);
    ASSERT_TRUE(frame->IsDocumentOpen());
    for (int nId : {PayrollCmd::FormatsAndItems, PayrollCmd::EmployeeCodeLength, PayrollCmd::CopyPastMonth,
                    PayrollCmd::TaxRates}) {
        EXPECT_FALSE(enabled(nId)) << nId;
        // Called on the module's ui directly, so the disabled state of the menu cannot be what
        // stops the command.
        ui->onCommand(nId);
    }
    EXPECT_EQ(script.unexpected(), 0);
    // The document has to be gone before the next part, because an open one blocks the settings
    // commands whatever the rights are.
    document->closeDocument();
    FlushEvents();

    // With the right and no document the dialog opens.
    app.YearFile().GetDatabase()->execute("Insert Into PWR (OPNO,PWR) Values ('102','0602')");
    // The Insert changes only the table. The rights in use are those read by LoadRights, as at
    // login, so each change of PWR must be followed by this call.
    app.YearFile().LoadRights();
    EXPECT_TRUE(enabled(PayrollCmd::DepartmentsAndEmployees));
    QString title;
    // The callback runs while executeCommand waits in the dialog's modal loop. It must end the
    // dialog, and it copies the title out because the dialog is gone when the check is made.
    ModalScript open({[&](QDialog* pDialog) {
        title = pDialog->windowTitle();
        pDialog->reject();
    }});
    // This time the command goes through the frame, so the way from the main window to the
    // module's handler is covered as well.
    EXPECT_TRUE(frame->executeCommand(PayrollCmd::DepartmentsAndEmployees));
    EXPECT_EQ(title, "工资部门员工表");

    // The tax rates need their own right, which a new year file gives 102.
    app.YearFile().GetDatabase()->execute("Delete From PWR Where OPNO='102' And PWR='0610'");
    app.YearFile().LoadRights();
    // TaxRates was enabled in the first loop of this test, so the change seen here comes from the
    // deleted 0610.
    EXPECT_FALSE(enabled(PayrollCmd::TaxRates));
    app.YearFile().GetDatabase()->execute("Insert Into PWR (OPNO,PWR) Values ('102','0610')");
    app.YearFile().LoadRights();
    ModalScript rates({[&](QDialog* pDialog) {
        title = pDialog->windowTitle();
        pDialog->reject();
    }});
    EXPECT_TRUE(frame->executeCommand(PayrollCmd::TaxRates));
    EXPECT_EQ(title, "个人所得税税率表");
}

// Regression: an operator with the right of 部门和员工 alone cleared month
// values there, which takes the right of editing salary tables.
TEST_F(PayrollMenuTest, DepartmentsAndEmployeesClearValuesOnlyWithTheRightOfEditing)
{
    Database* pDb = app.YearFile().GetDatabase();
    // 0602 only opens the dialog; the loop below switches 0604, the right under test, off and on.
    pDb->execute("Insert Into PWR (OPNO,PWR) Values ('102','0602')");
    ASSERT_TRUE((GzFmtRecord{"1", "职员"}).Insert(pDb));
    ASSERT_TRUE((GzDwRecord{"01", "办公室"}).Insert(pDb));
    // One department and one employee in month 01 give both lists a row to select, so a refusal
    // stems from the right and not from an empty selection.
    ASSERT_TRUE((GzMenRecord{"001", "01", "1", "张三", "", "01"}).Insert(pDb));
    // The round without the right comes first: its Delete also removes an 0604 that the new year
    // file may hold, so the Insert of the second round cannot double the row.
    for (const bool bEdit : {false, true}) {
        SCOPED_TRACE(bEdit ? "with 0604" : "without 0604");
        pDb->execute(bEdit ? "Insert Into PWR (OPNO,PWR) Values ('102','0604')"
                           : "Delete From PWR Where OPNO='102' And PWR='0604'");
        app.YearFile().LoadRights();
        // Stays empty if the callback does not get as far as asking the lists, and the comparison
        // with two values then fails.
        QList<bool> allowed;
        ModalScript script({[&](QDialog* pDialog) {
            auto* pDlg = qobject_cast<CGzDeptEmployeeDlg*>(pDialog);
            ASSERT_NE(pDlg, nullptr);
            // Departments first, since the employee list shows the people of the selected
            // department.
            pDlg->deptList()->SelectAll();
            pDlg->employeeList()->SelectAll();
            allowed = {pDlg->deptList()->IsCommandAllowed(PayrollCmd::ClearValues),
                       pDlg->employeeList()->IsCommandAllowed(PayrollCmd::ClearValues)};
            pDlg->reject();
        }});
        EXPECT_TRUE(frame->executeCommand(PayrollCmd::DepartmentsAndEmployees));
        // The same right decides for both lists: {false, false} in the first round, {true, true}
        // in the second.
        EXPECT_EQ(allowed, QList<bool>({bEdit, bEdit}));
    }
}

// The labels' "&" letters show underlined and move the focus with Alt, in the
// dialogs as the settings menu opens them over the main window.
TEST_F(PayrollMenuTest, SettingsDialogLabelsMoveTheFocusWithAlt)
{
    app.YearFile().GetDatabase()->execute("Insert Into PWR (OPNO,PWR) Values ('102','0602')");
    app.YearFile().LoadRights();
    // The callbacks are used up in order, one for each dialog that opens, so they must stand in
    // the order of the two executeCommand calls below.
    ModalScript script(
        {[](QDialog* pDialog) {
             auto* pDlg = qobject_cast<CGzFormatItemDlg*>(pDialog);
             ASSERT_NE(pDlg, nullptr);
             // Each pair gives a key to press with Alt and the widget that must hold the focus
             // afterwards.
             ExpectAltMovesFocus(pDlg, {{Qt::Key_C, pDlg->itemList()}, {Qt::Key_F, pDlg->formatList()}});
             pDlg->reject();
         },
         [](QDialog* pDialog) {
             auto* pDlg = qobject_cast<CGzDeptEmployeeDlg*>(pDialog);
             ASSERT_NE(pDlg, nullptr);
             ExpectAltMovesFocus(pDlg, {{Qt::Key_2, pDlg->employeeList()},
                                        {Qt::Key_1, pDlg->deptList()},
                                        {Qt::Key_3, pDlg->monthBox()},
                                        {Qt::Key_4, pDlg->formatBox()}});
             pDlg->reject();
         }});
    EXPECT_TRUE(frame->executeCommand(PayrollCmd::FormatsAndItems));
    EXPECT_TRUE(frame->executeCommand(PayrollCmd::DepartmentsAndEmployees));
    // A callback left over would mean that one of the dialogs did not open and its labels went
    // unchecked.
    EXPECT_EQ(script.remaining(), 0);
}

// Up and Down on a closed drop-down list of the settings dialogs open it; the
// choice, and what the dialog does with it, wait for the pick. Regression:
// Down in 部门和员工's month box chose the next month at once and reloaded
// the employees.
TEST_F(PayrollMenuTest, ArrowKeysOpenTheDropDownListsAndTheDialogActsOnThePick)
{
    Database* pDb = app.YearFile().GetDatabase();
    pDb->execute("Insert Into PWR (OPNO,PWR) Values ('102','0602')");
    app.YearFile().LoadRights();
    // Two formats are needed because the test picks another entry than the current one; with a
    // single format the box would have none to offer.
    ASSERT_TRUE((GzFmtRecord{"1", "职员"}).Insert(pDb));
    ASSERT_TRUE((GzFmtRecord{"2", "工人"}).Insert(pDb));
    ASSERT_TRUE((GzDwRecord{"01", "办公室"}).Insert(pDb));
    ASSERT_TRUE((GzMenRecord{"001", "01", "1", "张三", "", "01"}).Insert(pDb));

    const auto dlg905 = [](QDialog* pDialog) { return qobject_cast<CGzDeptEmployeeDlg*>(pDialog); };
    // Each case is one box in one dialog. Up and Down are spread over the cases so that both keys
    // are tried, and the cases without a taken function check the box alone.
    const struct
    {
        const char* pName;
        int nCommand;
        int nKey; // opens the list
        std::function<QComboBox*(QDialog*)> box;
        std::function<QString(QDialog*)> taken; // what the dialog took of the box; none till OK
    } cases[] = {
        {"部门和员工, 月份", PayrollCmd::DepartmentsAndEmployees, Qt::Key_Down,
         [&](QDialog* p) { return dlg905(p)->monthBox(); },
         [&](QDialog* p) { return dlg905(p)->employeeList()->m_strMonth; }},
        {"部门和员工, 格式", PayrollCmd::DepartmentsAndEmployees, Qt::Key_Up,
         [&](QDialog* p) { return dlg905(p)->formatBox(); },
         [&](QDialog* p) { return dlg905(p)->employeeList()->m_strFormat; }},
        {"复制往月工资信息, 目标月", PayrollCmd::CopyPastMonth, Qt::Key_Down,
         [](QDialog* p) { return qobject_cast<CGzCopyMonthDlg*>(p)->targetBox(); }, nullptr},
        {"员工代码长度", PayrollCmd::EmployeeCodeLength, Qt::Key_Up,
         [](QDialog* p) { return qobject_cast<CGzCodeLengthDlg*>(p)->lengthBox(); }, nullptr},
    };
    // sendEvent hands the key straight to the given widget and returns when it has been handled,
    // so the checks can follow at once.
    const auto press = [](QWidget* pTarget, int nKey) {
        QKeyEvent event(QEvent::KeyPress, nKey, Qt::NoModifier);
        QApplication::sendEvent(pTarget, &event);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        ModalScript script({[&](QDialog* pDialog) {
            // A widget gets the real focus only in the active window, so the dialog is activated
            // before setFocus.
            QApplication::setActiveWindow(pDialog);
            QComboBox* pBox = c.box(pDialog);
            pBox->setFocus();
            const QString before = pBox->currentText();
            const QString taken = c.taken ? c.taken(pDialog) : QString();
            press(pBox, c.nKey);
            EXPECT_TRUE(pBox->view()->isVisible()) << "the key opens the list";
            // The key goes to the opened list and not to the box, and so moves the highlight there
            // while the box keeps its entry.
            press(pBox->view(), Qt::Key_Down);
            const QString picked = pBox->view()->currentIndex().data().toString();
            // Guards the checks that follow: had the highlight not moved, an unchanged box would
            // prove nothing. In the month box, which opens on 01, the highlight goes to 02.
            EXPECT_NE(picked, before);
            EXPECT_EQ(pBox->currentText(), before) << "nothing is chosen in the open list";
            if (c.taken)
                EXPECT_EQ(c.taken(pDialog), taken);
            // Return in the list is the pick; from here on the box and the dialog have to follow.
            press(pBox->view(), Qt::Key_Return);
            // Lets events queued by the closing list run before the result is read.
            QCoreApplication::processEvents();
            EXPECT_FALSE(pBox->view()->isVisible());
            EXPECT_EQ(pBox->currentText(), picked);
            if (c.taken) {
                EXPECT_NE(c.taken(pDialog), taken) << "the pick is taken";
                // The box may show more than the key that the dialog keeps, for example a format's
                // name after its number, so the key is compared as the beginning of the text.
                EXPECT_TRUE(picked.startsWith(c.taken(pDialog))) << c.taken(pDialog).toStdString();
            }
            pDialog->reject();
        }});
        EXPECT_TRUE(frame->executeCommand(c.nCommand));
        EXPECT_EQ(script.remaining(), 0);
    }
}

// The find of the employee list stands over dialog 905, which stays in front
// of the main window while the find is open.
TEST_F(PayrollMenuTest, TheEmployeeFindStandsOverItsDialog)
{
    app.YearFile().GetDatabase()->execute("Insert Into PWR (OPNO,PWR) Values ('102','0602')");
    app.YearFile().LoadRights();
    bool bOverDialog = false;
    QWindow* pDeptWindow = nullptr;
    // The second callback runs inside OnFind, while the first one is still waiting there. The
    // window noted before that call therefore still exists when the find dialog is compared with
    // it.
    ModalScript script({[&](QDialog* pDialog) {
                            auto* pDlg = qobject_cast<CGzDeptEmployeeDlg*>(pDialog);
                            ASSERT_NE(pDlg, nullptr);
                            pDeptWindow = pDlg->windowHandle();
                            pDlg->employeeList()->OnFind();
                            pDlg->reject();
                        },
                        [&](QDialog* pFind) {
                            EXPECT_NE(qobject_cast<CListFindDlg*>(pFind), nullptr);
                            // The transient parent is what the window system goes by to keep one
                            // window above another; with the main window as parent, the find could
                            // leave its dialog behind.
                            bOverDialog = pFind->windowHandle()->transientParent() == pDeptWindow;
                            pFind->reject();
                        }});
    EXPECT_TRUE(frame->executeCommand(PayrollCmd::DepartmentsAndEmployees));
    EXPECT_EQ(script.remaining(), 0);
    // Still false if the find never opened, so a skipped callback cannot pass for success.
    EXPECT_TRUE(bOverDialog);
}

// A formula calling a function nobody gives is refused in dialog 907, named,
// with the focus on the formula; the same formula in lower case is written.
TEST_F(PayrollMenuTest, TheItemDialogRefusesAnUnknownFunction)
{
    ASSERT_TRUE((GzFmtRecord{"1", "月薪"}).Insert(app.YearFile().GetDatabase()));
    // OnNewItem blocks until the adding ends. After an item is saved it offers a dialog for the
    // next one, which is why a third callback is there to cancel.
    ModalScript script({[&](QDialog* pDialog) {
                            auto* pDlg = qobject_cast<CGzFormatItemDlg*>(pDialog);
                            ASSERT_NE(pDlg, nullptr);
                            pDlg->itemList()->OnNewItem();
                            pDlg->reject();
                        },
                        [&](QDialog* pDialog) {
                            auto* pDlg = qobject_cast<CGzItemEditDlg*>(pDialog);
                            ASSERT_NE(pDlg, nullptr);
                            pDlg->nameEdit()->setText("津贴");
                            pDlg->formulaEdit()->setText("IIF(#c3>0,#c3,0)");
                            // Drops earlier messages, so the list compared below holds the refusal
                            // alone.
                            rec.clear();
                            pDlg->accept();
                            // accept() on bad input returns with the dialog still open, and the
                            // formula can be corrected in place.
                            EXPECT_TRUE(pDlg->isVisible());
                            EXPECT_EQ(rec.texts(), QStringList({"公式中的函数“IIF”不存在！"}));
                            EXPECT_EQ(pDlg->focusWidget(), pDlg->formulaEdit());
                            // Function names are matched with their case: iif passes where IIF did
                            // not, with the same arguments. gzb is known too.
                            pDlg->formulaEdit()->setText("iif(#c3>0,#c3,0)+gzb(01,1)");
                            pDlg->accept();
                            EXPECT_FALSE(pDlg->isVisible());
                        },
                        [](QDialog* pDialog) { pDialog->reject(); }});
    EXPECT_TRUE(frame->executeCommand(PayrollCmd::FormatsAndItems));
    EXPECT_EQ(script.remaining(), 0);
    GzColRecordArray items;
    // Read back from the file and not from the dialog's list, to show that the formula was stored
    // as typed.
    GzColRecord::LoadFormat("1", items, app.YearFile().GetDatabase());
    // Fatal, because the next line indexes the first item.
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].strFormula, "iif(#c3>0,#c3,0)+gzb(01,1)");
}

// Formats pasted from another year file: with several of them selected the
// item list shows the list's first format's items; with one, that one's.
TEST_F(PayrollMenuTest, PastedFormatsShowTheFirstFormatsItems)
{
    {
        // The block ends this Database object before the dialog pastes from the file by its path.
        Database other;
        ASSERT_TRUE(CreateDatabase(&other, dir.file("2023.gzd")));
        app.CreateSystemTables(&other);
        app.InitSystemTables(&other, 2023);
        for (const char* code : {"3", "4", "5"})
            ASSERT_TRUE((GzFmtRecord{code, QStringLiteral("格式") + code}).Insert(&other));
        // Formats 3 and 5 get one item each and format 4 none, so the count tells them apart: had
        // the last pasted format been shown, the first result would be "4:0" and not "3:1".
        ASSERT_TRUE((GzColRecord{"01", "基本工资", "3", "", "0", 0}).Insert(&other));
        ASSERT_TRUE((GzColRecord{"02", "奖金", "5", "", "0", 0}).Insert(&other));
    }
    QStringList shown;
    ModalScript script({[&](QDialog* pDialog) {
        auto* pDlg = qobject_cast<CGzFormatItemDlg*>(pDialog);
        ASSERT_NE(pDlg, nullptr);
        for (const QStringList& keys : {QStringList{"3", "4"}, QStringList{"5"}}) {
            // The clip is built from the file's path and the format numbers alone, so the items
            // have to come from the other file.
            SetClipboardText(BuildListClipText(false, dir.file("2023.gzd"), keys), CLIP_PAYROLL_FORMATS);
            pDlg->formatList()->OnPaste();
            // Noted after each paste, because the second one moves the selection and with it the
            // item list.
            shown.append(pDlg->itemList()->Format() + ":" +
                         QString::number(pDlg->itemList()->GetItemCount()));
        }
        pDlg->reject();
    }});
    EXPECT_TRUE(frame->executeCommand(PayrollCmd::FormatsAndItems));
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_EQ(shown, QStringList({"3:1", "5:1"}));
}

namespace {
// 2023 ended with three employees in December; 2024 was made with the
// salary information carried at creation, so its 01 holds them already.
class YearEndTransferTest : public PayrollFrameTest
{
protected:
    void prepareYearFile(Database* pDb) override { fillYear(pDb, "01"); }
    // Takes the month so that the same people can be written to two files: month 01 of 2024 and
    // month 12 of 2023.
    static void fillYear(Database* pDb, const char* month)
    {
        ASSERT_TRUE((GzFmtRecord{"1", "月薪"}).Insert(pDb));
        ASSERT_TRUE((GzColRecord{"01", "基本工资", "1", "", "1", 0}).Insert(pDb));
        ASSERT_TRUE((GzDwRecord{"01", "一车间"}).Insert(pDb));
        // NextCode looks at the codes already in the file, so each row must be inserted before the
        // next code is asked for. Both files are filled in the same order, which gives the same
        // person the same code in each and makes the transfer collide.
        for (const char* name : {"张伟", "李娜", "王芳"})
            ASSERT_TRUE((GzMenRecord{GzMenRecord::NextCode(4, pDb), "01", "1", name, "", month}).Insert(pDb));
    }
};
} // namespace

// Regression: repeating the transfer showed one box per employee refused.
TEST_F(YearEndTransferTest, RepeatingTheTransferTellsOfTheRefusedEmployeesOnce)
{
    {
        // The previous year's file is finished and its Database object ended before the transfer
        // reads from it.
        Database previous;
        ASSERT_TRUE(CreateDatabase(&previous, dir.file("2023.gzd")));
        app.CreateSystemTables(&previous);
        app.InitSystemTables(&previous, 2023);
        fillYear(&previous, "12");
    }
    // login opens the same file again for another operator, so the session of 102 is ended first.
    app.YearFile().Close();
    login("101"); // the account set's manager
    WhenModal<CYearEndTransferDlg>([](CYearEndTransferDlg* pDlg) {
        // The transfer moves what is selected in this list. accept() does the work, and reject()
        // then ends the dialog should it still be open.
        pDlg->itemList()->SetItemSelected(0, true);
        pDlg->accept();
        pDlg->reject();
    });
    // While the refusals are told, another program may write to the file.
    std::optional<WritesDuringMessages> others(std::in_place, app.YearFile().GetDatabase()->path());
    EXPECT_TRUE(frame->executeCommand(AdminCmd::YearEndTransfer));
    // Copied before reset() destroys the object that holds the tries.
    const QStringList othersWrites = others->tries();
    others.reset();
    // The first box appeared while the other program could write, so the transfer was not holding
    // the file locked behind it. Without a box value(0) is empty and the check fails.
    EXPECT_EQ(othersWrites.value(0), "written");
    // One box for all refusals and one for the end. A box per employee would make four.
    ASSERT_EQ(rec.texts().size(), 2) << rec.texts().join('\n').toStdString();
    EXPECT_TRUE(rec.texts()[0].startsWith(QStringLiteral("3名员工未结转：\n")) &&
                rec.texts()[0].contains(QStringLiteral("：本月份")))
        << rec.texts()[0].toStdString();
    EXPECT_EQ(rec.texts()[1], "结转完毕！");
    // The refused employees were not added a second time; had they been, the count would be six.
    EXPECT_EQ(QueryScalarInt(app.YearFile().GetDatabase(), "Select Count(*) From GzMen Where TT='01'"), 3);
}

namespace {
// Formats 1 and 2, departments 01 and 02; in month 01 two employees of
// department 01 in format 1. Operator 102 may keep departments and employees.
class DeptEmployeeAddTest : public PayrollFrameTest
{
protected:
    // Format 2 and department 02 are left without employees, so whatever the lists show there was
    // added by the test.
    void prepareYearFile(Database* pDb) override
    {
        for (const char* code : {"1", "2"})
            ASSERT_TRUE((GzFmtRecord{code, QStringLiteral("格式") + code}).Insert(pDb));
        for (const char* code : {"01", "02"})
            ASSERT_TRUE((GzDwRecord{code, QStringLiteral("车间") + code}).Insert(pDb));
        for (const char* code : {"0001", "0002"})
            ASSERT_TRUE((GzMenRecord{code, "01", "1", QStringLiteral("员工") + code, "", "01"}).Insert(pDb));
        pDb->execute("Insert Into PWR (OPNO,PWR) Values ('102','0602')");
    }
};
} // namespace

// Regression: employees added to another department and format than the
// lists showed looked lost: the lists stayed on a pair without them.
TEST_F(DeptEmployeeAddTest, EmployeesAddedElsewhereShowWhereTheyWent)
{
    // Gives the codes in list order: the selected rows only when bSelected is set, otherwise the
    // whole list.
    const auto codes = [](const CQkListCtrl& list, bool bSelected) {
        QStringList texts;
        for (int i = 0; i < list.GetItemCount(); ++i)
            if (!bSelected || list.IsItemSelected(i))
                texts.append(list.GetItemText(i, 0));
        return texts;
    };
    // Makes the callback that fills in one employee. code and nDept are captured by value, because
    // the callback runs after addTo has returned. The department index counts from 0, so 1 stands
    // for department 02, and format index 1 is format 2.
    const auto addTo = [](const char* code, int nDept) {
        return [code, nDept](QDialog* pDialog) {
            auto* pDlg = qobject_cast<CGzEmployeeEditDlg*>(pDialog);
            ASSERT_NE(pDlg, nullptr);
            pDlg->codeEdit()->setText(QString::fromLatin1(code));
            pDlg->nameEdit()->setText(QStringLiteral("新员工") + code);
            pDlg->deptBox()->setCurrentIndex(nDept);
            pDlg->formatBox()->setCurrentIndex(1);
            pDlg->accept();
        };
    };
    // OnNewItem keeps offering a dialog until one is cancelled: 10 goes to department 02, 11 to
    // department 01, and the last callback cancels. The checks after OnNewItem run when all three
    // are done.
    ModalScript script({[&](QDialog* pDialog) {
                            auto* pDlg = qobject_cast<CGzDeptEmployeeDlg*>(pDialog);
                            ASSERT_NE(pDlg, nullptr);
                            ASSERT_EQ(codes(*pDlg->employeeList(), false), QStringList({"0001", "0002"}));
                            pDlg->employeeList()->OnNewItem();
                            EXPECT_TRUE(pDlg->formatBox()->currentText().startsWith(u'2'));
                            // The last one went to department 01 in format 2.
                            EXPECT_EQ(codes(*pDlg->deptList(), true), QStringList{"01"});
                            // 10 is missing because it went to department 02, and 0001 and 0002
                            // because they are in format 1. Only the place of the last employee
                            // added is shown.
                            EXPECT_EQ(codes(*pDlg->employeeList(), false), QStringList{"11"});
                            EXPECT_EQ(codes(*pDlg->employeeList(), true), QStringList{"11"});
                            pDlg->reject();
                        },
                        addTo("10", 1), addTo("11", 0), [](QDialog* pDialog) { pDialog->reject(); }});
    EXPECT_TRUE(frame->executeCommand(PayrollCmd::DepartmentsAndEmployees));
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join('\n').toStdString();
}
