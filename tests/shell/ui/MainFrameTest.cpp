/*
 * Runs the main window over two stub modules and checks what the user would see of it: titles,
 * menus, module tabs, stored layout and background picture. The fixture clears the user's
 * settings, opens a parameter file in a temporary folder and registers the modules before a test
 * builds its frame. The frame then calls makePageUi for the widget side of a module, and that side
 * reads its behaviour back from the module, so a test steers the frame by setting fields on
 * payroll or report. Layout, background and tab label outlive a single frame, which is why some
 * tests build a second object or delete the stored picture at the end.
 */
#include "ShellUiFixture.h"

#include "common/QkRegistry.h"
#include "common/SysCsTabRow.h"
#include "common/ui/QkDockBar.h"
#include "platform/FaultHook.h"
#include "platform/MessageRecorder.h"
#include "platform/SettingsKey.h"
#include "shell/ui/AboutDlg.h"
#include "module/ui/ModuleNameDlg.h"
#include "shell/ui/QkMainFrm.h"
#include "module/ui/QkTemplateBox.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>
#include <QTabWidget>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {
// A module whose widget side makes a page of its own and, when asked, a
// settings menu; what its side does is set here.
class PageModule : public TestModule
{
public:
    // The base constructor is given only the type number, so the tab label is assigned afterwards
    // in the body.
    PageModule(int nType, const QString& strLabel) : TestModule(nType) { m_strLabel = strLabel; }

    // Read when the frame asks for the page, so it has to be set before OnCreate.
    bool createWindow = true;
    QList<CommandItem> settings;
    // Counts the calls of SaveWndStyle, which writes nothing to the database it is handed.
    int stylesSaved = 0;
};

// Keeps no settings of its own: each answer is looked up in the PageModule at the time of the
// call.
class PageModuleUi : public CQkDataTypeUi
{
public:
    explicit PageModuleUi(CQkDataType& type) : CQkDataTypeUi(type) {}

    // On failure m_pWnd is left as it was and false is returned, which is what makes OnCreate fail
    // in AModuleWithoutItsPageStopsTheWindow.
    bool CreateWnd(CQkTemplateBox* pBox) override
    {
        if (!module().createWindow)
            return false;
        // The box becomes the Qt parent and so deletes the page; nothing in this class does.
        m_pWnd = new QListWidget(pBox);
        return true;
    }
    QList<CommandItem> GetSettingsMenu() const override { return module().settings; }
    void SaveWndStyle(Database&) override { ++module().stylesSaved; }

private:
    // The cast is unchecked. It holds because the fixture registers PageModule objects only; a
    // module of another class passed to makePageUi would be undefined behaviour.
    PageModule& module() const { return static_cast<PageModule&>(DataType()); }
};

std::unique_ptr<CQkDataTypeUi> makePageUi(CQkDataType& type)
{
    return std::make_unique<PageModuleUi>(type);
}
} // namespace

// Modules and application are fixture members while the frames are built in the tests, so a frame
// is gone before the modules it refers to.
class MainFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // These settings belong to the user and not to the temporary folder, so without this a
        // value stored by one test could reach the next.
        CQkRegistry().DeleteKeyTree(SettingsRoot::CurrentUser, "Software\\RiZeraz\\Vodi");
        app.InitIdentity();
        ASSERT_TRUE(app.OpenParamFileAt(dir.file("vodi.PST")));
        // The order of registration gives the tab index, not the type number: payroll (type 6) is
        // tab 0 and report (type 3) is tab 1.
        app.AddDataType(&payroll);
        app.AddDataType(&report);
        // Only payroll gets a settings item. Report keeps an empty list, so switching tabs shows
        // the settings menu coming and going.
        payroll.settings = {{44102, "工资项目设置"}};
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
    // The year file is open before the frame exists, yet the title is expected to hold the bare
    // product name until UpdateFrameTitle is called.
    ASSERT_TRUE(app.YearFile().Open(dir.file("2024.gzd"), "101", true, "gzd"));
    CQkMainFrm frame(app, makePageUi);
    ASSERT_TRUE(frame.OnCreate());
    EXPECT_EQ(frame.windowTitle(), "泓岳丰工资软件(A4.6)") << "regression: the file's name before the login";
    frame.TemplateBox()->SelectTab(0);
    frame.UpdateFrameTitle();
    EXPECT_EQ(frame.windowTitle(), "泓岳丰工资软件(A4.6)：××单位(" + dir.file("2024.gzd") + ")");
    EXPECT_EQ(frame.OperatorPane()->text(), "操作：101,管理员");

    QStringList menus;
    // A hidden menu still has its action in the menu bar, so invisible ones are skipped before the
    // order is compared.
    for (QAction* action : frame.menuBar()->actions())
        if (action->isVisible())
            menus.append(action->text());
    EXPECT_EQ(menus, QStringList({"文件(&F)", "设置(&S)", "系统(&X)", "查看(&V)", "帮助(&H)"}))
        << "the payroll tab's settings menu in the second place";

    for (QAction* action : frame.findChild<QToolBar*>()->actions()) {
        if (action->isSeparator())
            continue;
        // Asking for a 16 by 16 pixmap shows that the icon really has an image; a QIcon made from
        // a missing picture yields a null pixmap.
        EXPECT_FALSE(action->icon().pixmap(16, 16).isNull()) << action->text().toStdString();
    }
}

TEST_F(MainFrameTest, TitleFollowsTheActiveDocumentsName)
{
    ASSERT_TRUE(app.makeYearFile(dir.file("2024.gzd"), 2024));
    ASSERT_TRUE(app.YearFile().Open(dir.file("2024.gzd"), "101", true, "gzd"));
    std::unique_ptr<CQkMainFrm> frame;
    std::unique_ptr<CAdminCommands> commands;
    ASSERT_TRUE(ShowMainFrame(app, makePageUi, frame, commands));
    Document* pDocument = OpenPlainDocument(AddPlainDocumentType(*frame, "表"));
    ASSERT_NE(pDocument, nullptr);
    pDocument->setTitle("新报表");
    // The maximised window puts its name behind the frame's title as
    // "- [name]"; a window that is not names the document as "- name".
    const QString strBase = frame->FrameTitleText();
    // strBase is taken from the frame, so these comparisons cover only the document's part and do
    // not depend on the path of the temporary folder.
    EXPECT_EQ(frame->windowTitle(), strBase + " - [新报表]");
    pDocument->setTitle("(1)工资汇总"); // as its first save names it
    // Pending events are run first, so a title change that arrives through the event queue has
    // been applied when it is compared.
    FlushEvents();
    EXPECT_EQ(frame->windowTitle(), strBase + " - [(1)工资汇总]");
    // Only the window state changes here, so the brackets must go while the name stays:
    // "[(1)工资汇总]" becomes "(1)工资汇总". The name's own round brackets are kept.
    frame->activeFrame()->showNormal();
    FlushEvents();
    EXPECT_EQ(frame->windowTitle(), strBase + " - (1)工资汇总");
    CloseMainFrame(app, frame);
}

TEST_F(MainFrameTest, TemplateBoxHasOnePagePerModule)
{
    // The resource numbers are set before OnCreate builds the tabs, whose icons are checked below.
    payroll.m_nResourceId = 313;
    report.m_nResourceId = 304;
    CQkMainFrm frame(app, makePageUi);
    ASSERT_TRUE(frame.OnCreate());
    CQkTemplateBox* box = frame.TemplateBox();
    EXPECT_EQ(box->windowTitle(), "文档模板目录");
    ASSERT_EQ(box->GetTabCount(), 2);
    EXPECT_EQ(box->tabControl()->tabText(0), "工资");
    EXPECT_EQ(box->tabControl()->tabText(1), "报表");
    EXPECT_EQ(box->tabControl()->tabPosition(), QTabWidget::South);
    // ModuleUis is indexed like the tabs, so value(0) is payroll and value(1) is report.
    QWidget* payrollPage = frame.ModuleUis().value(0)->m_pWnd;
    QWidget* reportPage = frame.ModuleUis().value(1)->m_pWnd;
    EXPECT_EQ(box->tabControl()->widget(1), reportPage);
    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE(box->tabControl()->tabIcon(i).pixmap(16, 16).isNull())
            << "the module's icon on tab " << i;
    EXPECT_FALSE(reportPage->isEnabled()) << "only the selected module's page works";

    // One selection has to move three things together: the current module, the enabled page and
    // the settings menu.
    box->SelectTab(1);
    EXPECT_EQ(frame.GetCurrentDataType(), &report);
    EXPECT_TRUE(reportPage->isEnabled());
    EXPECT_FALSE(payrollPage->isEnabled());
    // The pointer is fetched once and used again after the next switch, so the frame must refill
    // and show this same menu, not replace it.
    QMenu* settings = frame.defaultMenu(MenuRole::Settings);
    EXPECT_FALSE(settings->menuAction()->isVisible()) << "the report module has no settings menu";
    box->SelectTab(0);
    EXPECT_TRUE(settings->menuAction()->isVisible());
    EXPECT_EQ(settings->actions().value(0)->text(), "工资项目设置");
}

TEST_F(MainFrameTest, AModuleWithoutItsPageStopsTheWindow)
{
    // Payroll can still make its page; a single failing module is enough for OnCreate to fail as a
    // whole.
    report.createWindow = false;
    CQkMainFrm frame(app, makePageUi);
    EXPECT_FALSE(frame.OnCreate());
}

TEST_F(MainFrameTest, RenamedTabLabelIsKeptForTheUser)
{
    CQkMainFrm frame(app, makePageUi);
    ASSERT_TRUE(frame.OnCreate());
    frame.TemplateBox()->SelectTab(1);
    // The handler is registered before the command runs, because executeCommand does not return
    // until the modal dialog has been closed.
    WhenModal<CModuleNameDlg>([](CModuleNameDlg* dlg) {
        EXPECT_EQ(dlg->labelEdit()->text(), "报表");
        dlg->labelEdit()->setText("");
        dlg->accept();
    });
    EXPECT_TRUE(frame.executeCommand(43122));
    EXPECT_EQ(frame.TemplateBox()->tabControl()->tabText(1), "");

    // A fresh module with the same type number and the built-in label: if Initialize found nothing
    // stored for type 3, "报表" would remain.
    PageModule next{3, "报表"};
    next.Initialize(app);
    EXPECT_EQ(next.m_strLabel, "") << "an empty label comes back too";
}

TEST_F(MainFrameTest, ClosingKeepsTheTemplateBoxState)
{
    CQkMainFrm frame(app, makePageUi);
    ASSERT_TRUE(frame.OnCreate());
    frame.resize(1000, 800);
    frame.PlaceTemplateBox(300, 180, CQkDockBar::Right);
    frame.TemplateBox()->SelectTab(1);
    frame.SaveFrameState();
    CSysCsTabRow row(&app.ParamFile());
    // The first two numbers are the sizes given to PlaceTemplateBox. Entry -1 holds the placement
    // and entry -2 the selected tab.
    EXPECT_EQ(row.GetValue(CS_FRAME_STATE, -1), "300 180 59421");
    EXPECT_EQ(row.GetValue(CS_FRAME_STATE, -2), "1");
    // Checked before the later saves, since a further SaveFrameState may ask the modules again and
    // raise the counts.
    EXPECT_EQ(payroll.stylesSaved, 1);
    EXPECT_EQ(report.stylesSaved, 1);

    // With two modules the valid indexes are 0 and 1, so 5 selects nothing.
    frame.TemplateBox()->SelectTab(5);
    frame.SaveFrameState();
    EXPECT_EQ(row.GetValue(CS_FRAME_STATE, -2), "0") << "a tab outside the list is stored as the first";

    // The width differs from the stored 300, so a save that got through would be visible as 320.
    frame.PlaceTemplateBox(320, 180, CQkDockBar::Right);
    // Only writing statements are counted: the delete is number 1 and the insert number 2. Unless
    // both are undone together, the old row would be lost with no new one in its place.
    FaultHook::FailStatement(2,
                             FaultHook::Runs::Writing); // the first row's delete succeeds, its insert fails
    frame.SaveFrameState();
    EXPECT_EQ(row.GetValue(CS_FRAME_STATE, -1), "300 180 59421") << "the stored state is kept";
}

TEST_F(MainFrameTest, BackgroundPictureIsCopiedForTheUser)
{
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(dir.file("sky.bmp"), "BMP"));
    CQkMainFrm frame(app, makePageUi);
    ASSERT_TRUE(frame.OnCreate());
    EXPECT_EQ(CQkMainFrm::FindBackgroundPicture(), "");

    ASSERT_TRUE(frame.ChangeBackground(dir.file("sky.bmp")));
    const QString target = CQkMainFrm::BackgroundPictureTarget();
    EXPECT_EQ(CQkMainFrm::FindBackgroundPicture(), target);
    EXPECT_FALSE(frame.MdiClient().Picture().isNull());
    // Source and destination are the same file, so the call has to succeed without copying the
    // picture onto itself.
    EXPECT_TRUE(frame.ChangeBackground(target)) << "the picture in use: nothing to copy";

    EXPECT_FALSE(frame.ChangeBackground(dir.file("missing.bmp")));
    EXPECT_EQ(rec.last(), "拷贝文件失败！");

    // Once the fault: a file that was no picture replaced the one in use.
    QFile fake(dir.file("fake.bmp"));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write("not a bitmap at all");
    // Closing writes the buffered bytes out, so ChangeBackground reads the complete text file.
    fake.close();
    EXPECT_FALSE(frame.ChangeBackground(fake.fileName()));
    EXPECT_EQ(rec.last(), "不是有效的位图文件！");
    EXPECT_FALSE(QImage(target, "BMP").isNull()) << "the picture in use stays";
    // The target does not lie in the test's temporary folder, so it would stay behind and be found
    // by the next frame.
    QFile::remove(target);
}

// Regression: the background was loaded apart from the picture check, so a
// one-bit picture showed its own colours instead of black and white.
TEST_F(MainFrameTest, AOneBitBackgroundIsBlackAndWhite)
{
    QImage picture(8, 8, QImage::Format_Mono);
    // Index 0 is red and index 1 is blue. The picture is filled with 1 and pixel (0,0) set to 0,
    // so (0,0) must come out black and (1,0) white, whatever the table says.
    picture.setColorTable({qRgb(255, 0, 0), qRgb(0, 0, 255)});
    picture.fill(1);
    picture.setPixel(0, 0, 0);
    ASSERT_TRUE(picture.save(dir.file("mono.bmp"), "BMP"));
    CQkMainFrm frame(app, makePageUi);
    ASSERT_TRUE(frame.OnCreate());
    ASSERT_TRUE(frame.ChangeBackground(dir.file("mono.bmp")));
    const QImage shown = frame.MdiClient().Picture().toImage();
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(shown.pixelColor(1, 0), QColor(Qt::white));

    // Damaged since it was chosen: the next start shows the plain background
    // and no message before its window.
    QFile stored(CQkMainFrm::BackgroundPictureTarget());
    // The stored copy is overwritten, not the file the user chose, because the next frame loads
    // the copy.
    ASSERT_TRUE(stored.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The text starts with the BMP signature "BM", so looking at the first two bytes alone would
    // accept it.
    stored.write("BM damaged");
    stored.close();
    // Messages of the first frame are dropped, so whatever is recorded afterwards comes from the
    // second frame's start.
    rec.clear();
    CQkMainFrm next(app, makePageUi);
    ASSERT_TRUE(next.OnCreate());
    EXPECT_TRUE(next.MdiClient().Picture().isNull());
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join('|').toStdString();
    QFile::remove(CQkMainFrm::BackgroundPictureTarget());
}

TEST_F(MainFrameTest, AboutBoxShowsTitleAndFullVersion)
{
    CAboutDlg dlg(app.Identity().strTitle, app.FullVersion());
    EXPECT_EQ(dlg.windowTitle(), "关于泓岳丰工资软件") << "the product's name, as in the box";
    EXPECT_EQ(dlg.titleLabel()->text(), "泓岳丰工资软件");
    EXPECT_EQ(dlg.versionLabel()->text(), "(A4.6.22版)");
    // The dialog is shown before it is measured, because Qt settles the layout of a widget at that
    // point.
    dlg.show();
    // Equal minimum and maximum sizes mean that the user cannot resize the box, so the widths
    // checked next have to fit from the start.
    EXPECT_EQ(dlg.minimumSize(), dlg.maximumSize()) << "sized to its texts";
    EXPECT_GT(dlg.width(), dlg.fontMetrics().horizontalAdvance(dlg.windowTitle()))
        << "the caption is not cut";
    EXPECT_GE(dlg.titleLabel()->width(), dlg.titleLabel()->sizeHint().width());
}
