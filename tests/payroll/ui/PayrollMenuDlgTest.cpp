// The payroll module in the main window: its page, its settings menu and the
// rights and open documents that guard the settings commands.
#include "shell/ui/AdminDlgFixture.h"
#include "shell/ui/ShellUiFixture.h"

#include "forms/QkPageSet.h"
#include "payroll/GzApp.h"
#include "payroll/GzDataType.h"
#include "payroll/PayrollCommandIds.h"
#include "payroll/ui/GzDataTypeUi.h"
#include "platform/CommandState.h"
#include "platform/MessageRecorder.h"
#include "platform/ui/CommandTable.h"
#include "shell/ui/AdminCommands.h"
#include "shell/ui/QkMainFrm.h"
#include "shell/ui/QkTemplateBox.h"

#include <QMenu>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {
class PayrollMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app.InitIdentity();
        app.CreateDataTypes();
        ASSERT_TRUE(app.OpenParamFileAt(dir.file("vodi.PST")));
        Database db;
        ASSERT_TRUE(CreateDatabase(&db, dir.file("2024.gzd")));
        app.CreateSystemTables(&db);
        app.InitSystemTables(&db, 2024);
        db.execute("Delete From PWR Where OPNO='102' And PWR='0602'");
        db.close();
        login("102");
        frame =
            std::make_unique<CQkMainFrm>(app, [this](CQkDataType& type) -> std::unique_ptr<CQkDataTypeUi> {
                if (&type != app.PayrollType())
                    return nullptr;
                auto pUi = std::make_unique<CGzDataTypeUi>(type);
                ui = pUi.get();
                return pUi;
            });
        ASSERT_TRUE(frame->OnCreate());
        app.SetFrame(frame.get());
        commands = std::make_unique<CAdminCommands>(app, frame.get());
        frame->setApplicationTarget(commands.get());
        frame->show();
        frame->TemplateBox()->SelectTab(0);
        plain = AddPlainDocumentType(*frame, "便笺");
    }
    void TearDown() override
    {
        app.SetFrame(nullptr);
        frame.reset();
        FlushEvents();
    }
    void login(const QString& strOperatorNo)
    {
        ASSERT_TRUE(app.m_env.Open(dir.file("2024.gzd"), strOperatorNo, false, "gzd"));
        app.m_env.LoadRights();
    }
    bool enabled(int nId) const { return RouteUpdate(frame->commandRoute(), nId).enabled; }

    TempDir dir;
    MessageRecorder rec;
    CGzApp app;
    std::unique_ptr<CQkMainFrm> frame;
    std::unique_ptr<CAdminCommands> commands;
    CGzDataTypeUi* ui = nullptr;
    DocumentTemplate* plain = nullptr;
};
} // namespace

TEST_F(PayrollMenuTest, ThePayrollPageShowsItsSettingsMenu)
{
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(frame->TemplateBox()->tabControl()->tabText(0), "工资");
    EXPECT_TRUE(TableExists(app.m_env.GetDatabase(), "GzVal"));
    QMenu* settings = frame->defaultMenu(MenuRole::Settings);
    ASSERT_TRUE(settings->menuAction()->isVisible());
    QStringList texts;
    for (QAction* pAction : settings->actions())
        texts.append(pAction->isSeparator() ? QString("-") : pAction->text());
    EXPECT_EQ(texts,
              QStringList({"格式和项目 ...", "部门和员工 ...", "员工代码长度...", "-", "复制往月工资信息"}));
}

TEST_F(PayrollMenuTest, SettingsCommandsNeedTheirRightAndNoDocumentOpen)
{
    EXPECT_FALSE(enabled(PayrollCmd::DepartmentsAndEmployees)) << "102 lacks 0602";
    for (int nId : {PayrollCmd::FormatsAndItems, PayrollCmd::EmployeeCodeLength, PayrollCmd::CopyPastMonth})
        EXPECT_TRUE(enabled(nId)) << nId;

    // The handler itself checks again: run past the menu, nothing opens.
    ModalScript script({});
    ui->onCommand(PayrollCmd::DepartmentsAndEmployees);
    Document* document = OpenPlainDocument(plain);
    ASSERT_TRUE(frame->IsDocumentOpen());
    for (int nId : {PayrollCmd::FormatsAndItems, PayrollCmd::EmployeeCodeLength, PayrollCmd::CopyPastMonth}) {
        EXPECT_FALSE(enabled(nId)) << nId;
        ui->onCommand(nId);
    }
    EXPECT_EQ(script.unexpected(), 0);
    document->closeDocument();
    FlushEvents();

    // With the right and no document the dialog opens.
    app.m_env.GetDatabase()->execute("Insert Into PWR (OPNO,PWR) Values ('102','0602')");
    app.m_env.LoadRights();
    EXPECT_TRUE(enabled(PayrollCmd::DepartmentsAndEmployees));
    QString title;
    ModalScript open({[&](QDialog* pDialog) {
        title = pDialog->windowTitle();
        pDialog->reject();
    }});
    EXPECT_TRUE(frame->executeCommand(PayrollCmd::DepartmentsAndEmployees));
    EXPECT_EQ(title, "工资部门员工表");
}
