// The form document window: its own bars, the operator pane and the menus
// the main window shows while it is active.
#include "FormUiFixture.h"

#include "forms/ui/FormChildFrm.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

namespace {
// The titles of the menu bar's visible menus.
QStringList menuTitles(QMainWindow* window)
{
    // The titles come in menu bar order, so comparing the list checks the order of the menus as
    // well as their presence.
    QStringList titles;
    for (QAction* action : window->menuBar()->actions())
        if (action->isVisible())
            titles.append(action->text());
    return titles;
}

// Both texts must match exactly, with the & and the shortcut after the tab. The search goes on
// through later menus of the same title, and the result is null if the menu or the item is absent.
QAction* findItem(QMainWindow* window, const QString& menu, const QString& item)
{
    for (QAction* action : window->menuBar()->actions())
        if (action->text() == menu && action->menu())
            for (QAction* entry : action->menu()->actions())
                if (entry->text() == item)
                    return entry;
    return nullptr;
}
} // namespace

TEST_F(FormUiTest, TheFrameHasItsOwnBarsAndShowsTheOperatorItWasMadeFor)
{
    select({0});
    payrollUi->OnFileOpen();
    FlushEvents();
    // The cast gives null for any other kind of frame, so the assertion also checks which class
    // was opened.
    auto* window = qobject_cast<CFormChildFrm*>(frame->activeFrame());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->m_nIDResource, 300);
    EXPECT_TRUE(window->isMaximized());
    ASSERT_EQ(window->toolBars().size(), 1);
    EXPECT_FALSE(window->toolBars().first()->isHidden());
    EXPECT_FALSE(window->statusBar()->isHidden());
    // Built while 102 is still the operator. Taken after the second Open it would name 101, and
    // the comparison would no longer show that the pane stays.
    const QString pane = "操作：102," + app.YearFile().GetOperatorName();
    EXPECT_EQ(window->OperatorPane()->text(), pane);

    ASSERT_TRUE(app.YearFile().Open(dir.file("2024.gzd"), "101", false, "gzd"));
    EXPECT_EQ(window->OperatorPane()->text(), pane) << "the operator of the frame's making stays";
}

TEST_F(FormUiTest, TheMenusAreMergedByRoleOnceForAnyNumberOfDocuments)
{
    const QStringList withSettings = {"文件(&F)", "编辑(&E)", "设置(&S)", "查看(&V)", "窗口(&W)", "帮助(&H)"};
    select({0});
    payrollUi->OnFileOpen();
    FlushEvents();
    EXPECT_EQ(menuTitles(frame.get()), withSettings);
    ASSERT_NE(findItem(frame.get(), "文件(&F)", "操作环境注册 ...\tAlt+1"), nullptr)
        << "the system commands stay within reach";
    // An item is looked up too, since a title alone would also fit an empty 设置 menu.
    ASSERT_NE(findItem(frame.get(), "设置(&S)", "工资项目设置 ..."), nullptr);
    for (const char* item : {"在多个单元格内粘贴(&B)\tCtrl+B", "将此单元格内容在整栏粘贴\tCtrl+L",
                             "在当前行处加一空行\tShift+Enter", "在当前行后加一空行\tCtrl+Enter"})
        EXPECT_NE(findItem(frame.get(), "编辑(&E)", item), nullptr)
            << item << ": as the view's own menu shows it";

    // Adds a second document from another entry and a new one from the first. With three documents
    // made, the menu bar must read as it did with one.
    select({1});
    payrollUi->OnFileOpen();
    select({0});
    payrollUi->OnFileNew();
    FlushEvents();
    EXPECT_EQ(menuTitles(frame.get()), withSettings) << "no second set of popups";
}

TEST_F(FormUiTest, AModuleWithoutSettingsGetsNo设置Menu)
{
    // Tab 1 belongs to the report module, whose document is opened here in place of a payroll one.
    frame->TemplateBox()->SelectTab(1);
    reportUi->TemplateList()->SelectRow(0, true);
    reportUi->OnFileOpen();
    FlushEvents();
    // Without an open document the shorter menu list below would prove nothing about the merging.
    ASSERT_TRUE(frame->IsDocumentOpen());
    EXPECT_EQ(menuTitles(frame.get()),
              QStringList({"文件(&F)", "编辑(&E)", "查看(&V)", "窗口(&W)", "帮助(&H)"}));
}

// Once the fault: with the year file held by another program, closing the
// last window said the file was busy, and the main window stayed without its
// bars and template box.
TEST_F(FormUiTest, TheLastWindowClosedWhileTheFileIsHeldGivesTheMainWindowItsBarsBack)
{
    select({0});
    payrollUi->OnFileOpen();
    FlushEvents();
    ChildFrame* window = frame->activeFrame();
    ASSERT_NE(window, nullptr);
    // A precondition: the bars must be hidden while the document is open, or finding them shown at
    // the end would say nothing.
    ASSERT_TRUE(frame->ToolBar()->isHidden());
    Database other;
    ASSERT_TRUE(OpenDatabase(&other, dir.file("2024.gzd")));
    // A second connection takes the file exclusively. It keeps it until the events are processed,
    // so work that closing puts off to the event loop meets the lock too.
    other.execute("Begin Exclusive");
    rec.clear();
    window->close();
    FlushEvents();
    other.execute("Rollback");
    EXPECT_EQ(rec.texts(), QStringList());
    EXPECT_FALSE(frame->ToolBar()->isHidden());
    EXPECT_FALSE(frame->statusBar()->isHidden());
    EXPECT_TRUE(frame->TemplateBox()->isVisible());
}

TEST_F(FormUiTest, ViewToolBarAndStatusBarSwitchTheFramesOwnBars)
{
    select({0});
    payrollUi->OnFileOpen();
    FlushEvents();
    ChildFrame* window = frame->activeFrame();
    QToolBar* bar = window->toolBars().first();
    // Fetched while the document window is active, since the same menu items have to act on that
    // window's bars and not on the main window's.
    QAction* toolBarItem = findItem(frame.get(), "查看(&V)", "工具栏(&G)");
    QAction* statusBarItem = findItem(frame.get(), "查看(&V)", "状态栏(&S)");
    ASSERT_NE(toolBarItem, nullptr);
    ASSERT_NE(statusBarItem, nullptr);

    toolBarItem->trigger();
    statusBarItem->trigger();
    EXPECT_TRUE(bar->isHidden());
    EXPECT_TRUE(window->statusBar()->isHidden());
    EXPECT_TRUE(frame->ToolBar()->isHidden()) << "the main window's bars stay hidden";
    EXPECT_TRUE(frame->statusBar()->isHidden());

    // A second trigger brings the window's tool bar back, again without touching the main
    // window's.
    toolBarItem->trigger();
    EXPECT_FALSE(bar->isHidden());
    EXPECT_TRUE(frame->ToolBar()->isHidden());
}
