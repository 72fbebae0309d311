#include "ShellUiFixture.h"

#include "common/QkRegistry.h"
#include "common/SysCsTabRow.h"
#include "common/ui/QkDockBar.h"
#include "platform/MessageRecorder.h"
#include "platform/SettingsKey.h"
#include "shell/ui/AboutDlg.h"
#include "shell/ui/ModuleNameDlg.h"
#include "shell/ui/QkMainFrm.h"
#include "shell/ui/QkTemplateBox.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {
// A module with a page of its own and, when asked, a settings menu.
class PageModule : public TestModule
{
public:
    PageModule(int nType, const QString& strLabel) : TestModule(nType) { m_strLabel = strLabel; }

    bool CreateWnd(CQkTemplateBox* pBox) override
    {
        if (!createWindow)
            return false;
        m_pWnd = new QListWidget(pBox);
        return true;
    }
    QMenu* GetSettingsMenu() override { return settings.actions().isEmpty() ? nullptr : &settings; }
    void SaveWndStyle() override { ++stylesSaved; }

    bool createWindow = true;
    QMenu settings;
    int stylesSaved = 0;
};
} // namespace

class MainFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CQkRegistry().DeleteKeyTree(SettingsRoot::CurrentUser, "Software\\RiZeraz\\Vodi");
        app.InitIdentity();
        ASSERT_TRUE(app.OpenParamFileAt(dir.file("vodi.PST")));
        payroll.AddDocTemplate();
        report.AddDocTemplate();
        payroll.settings.addAction("工资项目设置");
    }

    TempDir dir;
    TitledApp app;
    PageModule payroll{6, "工资"};
    PageModule report{3, "报表"};
    MessageRecorder rec;
};

TEST_F(MainFrameTest, TitleAndOperatorPaneShowTheLogin)
{
    ASSERT_TRUE(app.makeYearFile(dir.file("2024.gzd"), 2024));
    ASSERT_TRUE(app.m_env.Open(dir.file("2024.gzd"), "101", true, "gzd"));
    CQkMainFrm frame(app);
    ASSERT_TRUE(frame.OnCreate());
    frame.TemplateBox()->SelectTab(0);
    frame.UpdateFrameTitle();
    EXPECT_EQ(frame.windowTitle(), "泓岳丰工资软件(A4.6)：××单位(" + dir.file("2024.gzd") + ")");
    EXPECT_EQ(frame.OperatorPane()->text(), "操作：101,管理员");

    QStringList menus;
    for (QAction* action : frame.menuBar()->actions())
        if (action->isVisible())
            menus.append(action->text());
    EXPECT_EQ(menus, QStringList({"文件(&F)", "设置(&S)", "系统(&X)", "查看(&V)", "帮助(&H)"}))
        << "the payroll tab's settings menu in the second place";
}

TEST_F(MainFrameTest, TemplateBoxHasOnePagePerModule)
{
    CQkMainFrm frame(app);
    ASSERT_TRUE(frame.OnCreate());
    CQkTemplateBox* box = frame.TemplateBox();
    EXPECT_EQ(box->windowTitle(), "文档模板目录");
    ASSERT_EQ(box->GetTabCount(), 2);
    EXPECT_EQ(box->tabControl()->tabText(0), "工资");
    EXPECT_EQ(box->tabControl()->tabText(1), "报表");
    EXPECT_EQ(box->tabControl()->tabPosition(), QTabWidget::South);
    EXPECT_FALSE(report.m_pWnd->isEnabled()) << "only the selected module's page works";

    box->SelectTab(1);
    EXPECT_EQ(frame.GetCurrentDataType(), &report);
    EXPECT_TRUE(report.m_pWnd->isEnabled());
    EXPECT_FALSE(payroll.m_pWnd->isEnabled());
    QMenu* settings = frame.defaultMenu(MenuRole::Settings);
    EXPECT_FALSE(settings->menuAction()->isVisible()) << "the report module has no settings menu";
    box->SelectTab(0);
    EXPECT_TRUE(settings->menuAction()->isVisible());
    EXPECT_EQ(settings->actions().value(0)->text(), "工资项目设置");
}

TEST_F(MainFrameTest, AModuleWithoutItsPageStopsTheWindow)
{
    report.createWindow = false;
    CQkMainFrm frame(app);
    EXPECT_FALSE(frame.OnCreate());
}

TEST_F(MainFrameTest, RenamedTabLabelIsKeptForTheUser)
{
    CQkMainFrm frame(app);
    ASSERT_TRUE(frame.OnCreate());
    frame.TemplateBox()->SelectTab(1);
    WhenModal<CModuleNameDlg>([](CModuleNameDlg* dlg) {
        EXPECT_EQ(dlg->labelEdit()->text(), "报表");
        dlg->labelEdit()->setText("");
        dlg->accept();
    });
    EXPECT_TRUE(frame.executeCommand(43122));
    EXPECT_EQ(frame.TemplateBox()->tabControl()->tabText(1), "");

    PageModule next{3, "报表"};
    next.Setup();
    EXPECT_EQ(next.m_strLabel, "") << "an empty label comes back too";
}

TEST_F(MainFrameTest, ClosingKeepsTheTemplateBoxState)
{
    CQkMainFrm frame(app);
    ASSERT_TRUE(frame.OnCreate());
    frame.resize(1000, 800);
    frame.PlaceTemplateBox(300, 180, CQkDockBar::Right);
    frame.TemplateBox()->SelectTab(1);
    frame.SaveFrameState();
    CSysCsTabRow row(&app.m_dbParam);
    EXPECT_EQ(row.GetValue(CS_FRAME_STATE, -1), "300 180 59421");
    EXPECT_EQ(row.GetValue(CS_FRAME_STATE, -2), "1");
    EXPECT_EQ(payroll.stylesSaved, 1);
    EXPECT_EQ(report.stylesSaved, 1);

    frame.TemplateBox()->SelectTab(5);
    frame.SaveFrameState();
    EXPECT_EQ(row.GetValue(CS_FRAME_STATE, -2), "0") << "a tab outside the list is stored as the first";
}

TEST_F(MainFrameTest, BackgroundPictureIsCopiedForTheUser)
{
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(dir.file("sky.bmp"), "BMP"));
    CQkMainFrm frame(app);
    ASSERT_TRUE(frame.OnCreate());
    EXPECT_EQ(CQkMainFrm::FindBackgroundPicture(), "");

    ASSERT_TRUE(frame.ChangeBackground(dir.file("sky.bmp")));
    const QString target = CQkMainFrm::BackgroundPictureTarget();
    EXPECT_EQ(CQkMainFrm::FindBackgroundPicture(), target);
    EXPECT_FALSE(frame.MdiClient().Picture().isNull());
    EXPECT_TRUE(frame.ChangeBackground(target)) << "the picture in use: nothing to copy";

    EXPECT_FALSE(frame.ChangeBackground(dir.file("missing.bmp")));
    EXPECT_EQ(rec.last(), "拷贝文件失败！");
    QFile::remove(target);
}

TEST_F(MainFrameTest, AboutBoxShowsTitleAndFullVersion)
{
    CAboutDlg dlg(app.m_strTitle, app.m_strFullVersion);
    EXPECT_EQ(dlg.windowTitle(), "关于泓岳丰报表软件");
    EXPECT_EQ(dlg.titleLabel()->text(), "泓岳丰工资软件");
    EXPECT_EQ(dlg.versionLabel()->text(), "(A4.6.22版)");
}
