// The payroll module in the main window: its page, its settings menu and the
// rights and open documents that guard the settings commands.
#include "PayrollFrameFixture.h"
#include "shell/ui/AdminDlgFixture.h"

#include "forms/QkPageSet.h"
#include "payroll/GzDataType.h"
#include "payroll/PayrollCommandIds.h"
#include "payroll/ui/GzDeptEmployeeDlg.h"
#include "payroll/ui/GzDeptList.h"
#include "payroll/ui/GzEmployeeList.h"
#include "payroll/ui/GzFormatItemDlg.h"
#include "payroll/ui/GzFormatList.h"
#include "payroll/ui/GzItemList.h"
#include "common/ListClipText.h"
#include "common/ui/ListFindDlg.h"
#include "common/ui/QkClipboard.h"
#include "payroll/GzColRecord.h"
#include "payroll/GzFmtRecord.h"
#include "payroll/GzSettingsTexts.h"
#include "platform/ui/CommandTable.h"

#include <QComboBox>
#include <QMenu>
#include <QTabWidget>
#include <QWindow>

namespace {
class PayrollMenuTest : public PayrollFrameTest
{
protected:
    void SetUp() override
    {
        PayrollFrameTest::SetUp();
        if (HasFatalFailure())
            return;
        plain = AddPlainDocumentType(*frame, "便笺");
    }
    void prepareYearFile(Database* pDb) override
    {
        pDb->execute("Delete From PWR Where OPNO='102' And PWR='0602'");
    }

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
    for (QAction* pAction : settings->actions())
        texts.append(pAction->isSeparator() ? QString("-") : pAction->text());
    EXPECT_EQ(texts, QStringList({"格式和项目 ...", "部门和员工 ...", "员工代码长度...", "-",
                                  "复制往月工资信息", "个人所得税税率表..."}));
}

TEST_F(PayrollMenuTest, SettingsCommandsNeedTheirRightAndNoDocumentOpen)
{
    EXPECT_FALSE(enabled(PayrollCmd::DepartmentsAndEmployees)) << "102 lacks 0602";
    for (int nId : {PayrollCmd::FormatsAndItems, PayrollCmd::EmployeeCodeLength, PayrollCmd::CopyPastMonth,
                    PayrollCmd::TaxRates})
        EXPECT_TRUE(enabled(nId)) << nId;

    // The handler itself checks again: run past the menu, nothing opens.
    ModalScript script({});
    ui->onCommand(PayrollCmd::DepartmentsAndEmployees);
    Document* document = OpenPlainDocument(plain);
    ASSERT_TRUE(frame->IsDocumentOpen());
    for (int nId : {PayrollCmd::FormatsAndItems, PayrollCmd::EmployeeCodeLength, PayrollCmd::CopyPastMonth,
                    PayrollCmd::TaxRates}) {
        EXPECT_FALSE(enabled(nId)) << nId;
        ui->onCommand(nId);
    }
    EXPECT_EQ(script.unexpected(), 0);
    document->closeDocument();
    FlushEvents();

    // With the right and no document the dialog opens.
    app.YearFile().GetDatabase()->execute("Insert Into PWR (OPNO,PWR) Values ('102','0602')");
    app.YearFile().LoadRights();
    EXPECT_TRUE(enabled(PayrollCmd::DepartmentsAndEmployees));
    QString title;
    ModalScript open({[&](QDialog* pDialog) {
        title = pDialog->windowTitle();
        pDialog->reject();
    }});
    EXPECT_TRUE(frame->executeCommand(PayrollCmd::DepartmentsAndEmployees));
    EXPECT_EQ(title, "工资部门员工表");

    // The tax rates need their own right, which a new year file gives 102.
    app.YearFile().GetDatabase()->execute("Delete From PWR Where OPNO='102' And PWR='0610'");
    app.YearFile().LoadRights();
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

// The labels' "&" letters show underlined and move the focus with Alt, in the
// dialogs as the settings menu opens them over the main window.
TEST_F(PayrollMenuTest, SettingsDialogLabelsMoveTheFocusWithAlt)
{
    app.YearFile().GetDatabase()->execute("Insert Into PWR (OPNO,PWR) Values ('102','0602')");
    app.YearFile().LoadRights();
    ModalScript script(
        {[](QDialog* pDialog) {
             auto* pDlg = qobject_cast<CGzFormatItemDlg*>(pDialog);
             ASSERT_NE(pDlg, nullptr);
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
    EXPECT_EQ(script.remaining(), 0);
}

// The find of the employee list stands over dialog 905, which stays in front
// of the main window while the find is open.
TEST_F(PayrollMenuTest, TheEmployeeFindStandsOverItsDialog)
{
    app.YearFile().GetDatabase()->execute("Insert Into PWR (OPNO,PWR) Values ('102','0602')");
    app.YearFile().LoadRights();
    bool bOverDialog = false;
    QWindow* pDeptWindow = nullptr;
    ModalScript script({[&](QDialog* pDialog) {
                            auto* pDlg = qobject_cast<CGzDeptEmployeeDlg*>(pDialog);
                            ASSERT_NE(pDlg, nullptr);
                            pDeptWindow = pDlg->windowHandle();
                            pDlg->employeeList()->OnFind();
                            pDlg->reject();
                        },
                        [&](QDialog* pFind) {
                            EXPECT_NE(qobject_cast<CListFindDlg*>(pFind), nullptr);
                            bOverDialog = pFind->windowHandle()->transientParent() == pDeptWindow;
                            pFind->reject();
                        }});
    EXPECT_TRUE(frame->executeCommand(PayrollCmd::DepartmentsAndEmployees));
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_TRUE(bOverDialog);
}

// Formats pasted from another year file: with several of them selected the
// item list shows the list's first format's items; with one, that one's.
TEST_F(PayrollMenuTest, PastedFormatsShowTheFirstFormatsItems)
{
    {
        Database other;
        ASSERT_TRUE(CreateDatabase(&other, dir.file("2023.gzd")));
        app.CreateSystemTables(&other);
        app.InitSystemTables(&other, 2023);
        for (const char* code : {"3", "4", "5"})
            ASSERT_TRUE((GzFmtRecord{code, QStringLiteral("格式") + code}).Insert(&other));
        ASSERT_TRUE((GzColRecord{"01", "基本工资", "3", "", "0", 0}).Insert(&other));
        ASSERT_TRUE((GzColRecord{"02", "奖金", "5", "", "0", 0}).Insert(&other));
    }
    QStringList shown;
    ModalScript script({[&](QDialog* pDialog) {
        auto* pDlg = qobject_cast<CGzFormatItemDlg*>(pDialog);
        ASSERT_NE(pDlg, nullptr);
        for (const QStringList& keys : {QStringList{"3", "4"}, QStringList{"5"}}) {
            SetClipboardText(BuildListClipText(false, dir.file("2023.gzd"), keys), CLIP_PAYROLL_FORMATS);
            pDlg->formatList()->OnPaste();
            shown.append(pDlg->itemList()->Format() + ":" +
                         QString::number(pDlg->itemList()->GetItemCount()));
        }
        pDlg->reject();
    }});
    EXPECT_TRUE(frame->executeCommand(PayrollCmd::FormatsAndItems));
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_EQ(shown, QStringList({"3:1", "5:1"}));
}
