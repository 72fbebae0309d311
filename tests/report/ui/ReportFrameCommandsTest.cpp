#include "ReportFrameFixture.h"

#include "common/QkCommandIds.h"
#include "common/ui/QkDockBar.h"
#include "platform/CommandIds.h"
#include "report/ui/ReportSaveDlg.h"
#include "report/BbCommandIds.h"
#include "report/BbExchange.h"
#include "report/QkbbDoc.h"
#include "report/ui/BbExchangeDlg.h"
#include "report/ui/BbExchangeList.h"
#include "shell/ui/LoginDlg.h"
#include "ReportInvariants.h"
#include "common/DbAccess.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>

namespace {
struct Way
{
    const char* name;
    std::function<void(bool bOpen)> go;
};
} // namespace

class ReportFrameCommandsTest : public ReportFrameTest
{
protected:
    // Runs the command the way given and answers a dialog it shows with
    // Cancel; the dialog's class, or "" when none showed.
    QString run(const Way& way, bool bOpen)
    {
        auto pSeen = std::make_shared<QString>();
        QTimer poll; // the way may run the event loop before the dialog shows
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [pSeen] {
            if (auto* pDlg = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                *pSeen = QString::fromLatin1(pDlg->metaObject()->className());
                static_cast<QDialog*>(pDlg)->reject();
            }
        });
        poll.start();
        way.go(bOpen);
        QCoreApplication::processEvents();
        return *pSeen;
    }

    void selectReport5()
    {
        tree->m_arrPath = {"5"};
        tree->Refill();
        ASSERT_EQ(tree->selectedItem()->text(0), QStringLiteral("(5)资产表"));
    }

    // Report 5 opened from the tree as 102, with "typed" in cell (2, 2).
    CQkbbDoc* openReport5Typed()
    {
        start("102");
        selectReport5();
        tree->OnOpenItem();
        FlushEvents();
        auto* pDoc = qobject_cast<CQkbbDoc*>(frame->activeDocument());
        if (pDoc)
            SetCellText(*pDoc, 2, 2, "typed\x01\x01");
        return pDoc;
    }

    void doubleClickSelected()
    {
        const QRect rect = tree->visualItemRect(tree->selectedItem());
        QMouseEvent press(QEvent::MouseButtonDblClick, rect.center(),
                          tree->viewport()->mapToGlobal(rect.center()), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &press);
    }
};

// Every way to 新建 and 打开 asks the tree's right and leads where the tree
// leads: with a report selected, 新建 asks for a child table (dialog 832) and
// 打开 opens the report; the system manager gets neither.
TEST_F(ReportFrameCommandsTest, EveryWayToNewAndOpenAsksTheSameRightAndLeadsToTheSamePlace)
{
    const Way ways[] = {
        {"menu", [this](bool bOpen) { menuAction(bOpen ? Cmd::FileOpen : Cmd::FileNew)->trigger(); }},
        {"tool bar", [this](bool bOpen) { toolBarAction(bOpen ? Cmd::FileOpen : Cmd::FileNew)->trigger(); }},
        {"keys in the window",
         [this](bool bOpen) {
             frame->setFocus();
             PressKey(frame.get(), bOpen ? Qt::Key_O : Qt::Key_N, Qt::ControlModifier);
         }},
        {"keys in the tree",
         [this](bool bOpen) {
             tree->setFocus();
             PressKey(frame.get(), bOpen ? Qt::Key_O : Qt::Key_N, Qt::ControlModifier);
         }},
        {"tree menu",
         [this](bool bOpen) {
             std::unique_ptr<QMenu> menu(tree->CreateContextMenu());
             findAction(menu->actions(), bOpen ? QkCmd::OpenItem : QkCmd::NewItem)->trigger();
         }},
    };
    struct Case
    {
        const char* op;
        bool bMay;
    };
    for (const Case& c : {Case{"101", false}, Case{"102", true}}) {
        start(c.op);
        selectReport5();
        for (const Way& way : ways) {
            for (const bool bOpen : {false, true}) {
                SCOPED_TRACE(std::string(c.op) + " " + way.name + (bOpen ? " 打开" : " 新建"));
                const QString dialog = run(way, bOpen);
                EXPECT_EQ(dialog, c.bMay && !bOpen ? "CReportSaveDlg" : "");
                EXPECT_EQ(openDocuments(), c.bMay && bOpen ? 1 : 0);
                closeDocuments();
                selectReport5();
            }
        }
        doubleClickSelected();
        FlushEvents();
        EXPECT_EQ(openDocuments(), c.bMay ? 1 : 0) << c.op << " double-click";
        TearDown();
    }
}

// With a report open the box makes room; 新建 shows it and leaves the keys
// with the tree, so the next Ctrl+N asks for a child table of the selected
// report instead of typing into the open one. With the root selected 新建
// opens an empty report.
TEST_F(ReportFrameCommandsTest, NewFromAReportWindowShowsTheTreeAndTheNextPressActsOnItsSelection)
{
    start("102");
    selectReport5();
    tree->OnOpenItem();
    FlushEvents();
    ASSERT_EQ(openDocuments(), 1);
    ASSERT_FALSE(frame->IsTemplateBoxVisible());
    auto* pView = dynamic_cast<QWidget*>(frame->activeView());
    ASSERT_NE(pView, nullptr);
    pView->setFocus();
    const Way keys{"keys", [this](bool) { PressKey(frame.get(), Qt::Key_N, Qt::ControlModifier); }};
    EXPECT_EQ(run(keys, false), "");
    EXPECT_TRUE(frame->IsTemplateBoxVisible());
    EXPECT_TRUE(tree->hasFocus());
    EXPECT_EQ(run(keys, false), "CReportSaveDlg");

    tree->m_arrPath.clear();
    tree->setCurrentItem(tree->topLevelItem(0));
    EXPECT_EQ(run(keys, false), "");
    EXPECT_EQ(openDocuments(), 2) << "an empty report";
}

// 载入报表 from the tree: a report with its child table comes in with one
// press, and a report open in a window shows what came in, keeps the
// clerk's typing elsewhere and saves without claiming another user changed it.
TEST_F(ReportFrameCommandsTest, AnImportReachesTheOpenWindowAndBringsChildTablesAtOnce)
{
    const QString strArchive = dir.file("in.bbdata");
    {
        Database source;
        ASSERT_TRUE(CreateDatabase(&source, dir.file("source.gzd")));
        app.CreateSystemTables(&source);
        CQkbbData report = makeReport(3, 3, QStringLiteral("来表"));
        report.arrCellText[4] = "imported\x01\x01";
        ASSERT_TRUE(report.SaveToDatabase(12, QString(), false, &source));
        ASSERT_TRUE(report.SaveToDatabase(13, QString(), false, &source));
        ASSERT_TRUE(report.SaveToDatabase(13, QStringLiteral("3"), false, &source));
        CBbExchange exchange(&source, nullptr, app.BakIdentity(),
                             [this](Database* pDb) { app.CreateSystemTables(pDb); });
        ASSERT_TRUE(exchange.ExportReports({{"5", "12", ""}, {"20", "13", ""}, {"20\\3", "13\\3", ""}},
                                           QStringLiteral("下级"), strArchive, {}));
    }
    CQkbbDoc* pDoc = openReport5Typed();
    ASSERT_NE(pDoc, nullptr);

    messages.clear();
    WhenModal<CBbExchangeDlg>([strArchive](CBbExchangeDlg* pDlg) {
        pDlg->m_chooseFile = [strArchive](bool, const QString&) { return strArchive; };
        pDlg->OnBrowse();
        pDlg->accept(); // 载入, once
        static_cast<QDialog*>(pDlg)->reject();
    });
    tree->onCommand(BbCmd::ImportReports);
    FlushEvents();
    EXPECT_EQ(messages.texts().last(), QStringLiteral("数据载入完毕！"));
    Database* pYear = app.YearFile().GetDatabase();
    EXPECT_EQ(QueryScalarInt(pYear, "Select Count(*) From bbInfo7 Where nNo=20"), 2)
        << "the child came along";

    EXPECT_EQ(pDoc->Data().arrCellText[4], "imported\x01\x01") << "the window shows the import";
    EXPECT_EQ(pDoc->Data().arrCellText[8], "typed\x01\x01") << "the typing stays";
    messages.clear();
    pDoc->onCommand(Cmd::FileSave);
    FlushEvents();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
    CQkbbData stored;
    ASSERT_TRUE(stored.LoadFromDatabase(5, QString(), false, pYear));
    EXPECT_EQ(stored.arrCellText[4], "imported\x01\x01");
    EXPECT_EQ(stored.arrCellText[8], "typed\x01\x01");
}

// Once the fault: an export that gave the report a 上报表号 counted as another
// program's change, and the clerk's open window could no longer save its
// typing ("报表已被其他用户修改，请重新打开后再修改。").
TEST_F(ReportFrameCommandsTest, AnExportLeavesTheOpenWindowSavingWithTheNewSubmissionNumber)
{
    CQkbbDoc* pDoc = openReport5Typed();
    ASSERT_NE(pDoc, nullptr);

    const QString strArchive = dir.file("out.bbdata");
    messages.clear();
    WhenModal<CBbExchangeDlg>([strArchive](CBbExchangeDlg* pDlg) {
        pDlg->AddReport(5, QString());
        pDlg->List()->EndLabelEdit(0, "20");
        pDlg->m_chooseFile = [strArchive](bool, const QString&) { return strArchive; };
        pDlg->OnBrowse();
        pDlg->accept(); // 导出, once
        static_cast<QDialog*>(pDlg)->reject();
    });
    tree->onCommand(BbCmd::ExportReports);
    FlushEvents();
    ASSERT_TRUE(messages.texts().last().startsWith(QStringLiteral("已成功地将报表卸出到文件：")));

    messages.clear();
    pDoc->onCommand(Cmd::FileSave);
    FlushEvents();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
    Database* pYear = app.YearFile().GetDatabase();
    CQkbbData stored;
    ASSERT_TRUE(stored.LoadFromDatabase(5, QString(), false, pYear));
    EXPECT_EQ(stored.arrCellText[8], "typed\x01\x01");
    EXPECT_EQ(stored.srptNo, "20") << "the window keeps the number the export stored";
}

// Ctrl+F4 on one of two report windows: the keys go to the grid of the one
// left, whose own Ctrl+F4 then closes it.
TEST_F(ReportFrameCommandsTest, AfterCtrlF4TheRemainingWindowsGridHasTheKeys)
{
    start("102");
    ASSERT_TRUE(makeReport(3, 3, QStringLiteral("负债表"))
                    .SaveToDatabase(6, QString(), false, app.YearFile().GetDatabase()));
    for (const char* no : {"5", "6"}) {
        tree->m_arrPath = {no};
        tree->Refill();
        tree->OnOpenItem();
        FlushEvents();
    }
    ASSERT_EQ(openDocuments(), 2);
    PressKey(frame.get(), Qt::Key_F4, Qt::ControlModifier);
    FlushEvents();
    ASSERT_EQ(openDocuments(), 1);
    auto* pView = dynamic_cast<QWidget*>(frame->activeView());
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), pView)
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
    PressKey(frame.get(), Qt::Key_F4, Qt::ControlModifier);
    FlushEvents();
    EXPECT_EQ(openDocuments(), 0);
}

// Closing the last report window brings back the page of the selected tab,
// its settings menu (the report page has none) and the keys on its tree,
// also when the tab was chosen while the window was open.
TEST_F(ReportFrameCommandsTest, ClosingTheLastReportShowsTheSelectedPageWithItsSettingsMenu)
{
    start("102");
    QMenu* settings = frame->defaultMenu(MenuRole::Settings);
    frame->TemplateBox()->SelectTab(0);
    ASSERT_TRUE(settings->menuAction()->isVisible()) << "the payroll page's settings";
    selectReport5();
    tree->OnOpenItem();
    FlushEvents();
    ASSERT_EQ(openDocuments(), 1);
    frame->TemplateBox()->SelectTab(1);

    PressKey(frame.get(), Qt::Key_F4, Qt::ControlModifier);
    FlushEvents();
    ASSERT_EQ(openDocuments(), 0);
    EXPECT_TRUE(frame->IsTemplateBoxVisible());
    EXPECT_FALSE(settings->menuAction()->isVisible());
    EXPECT_TRUE(tree->hasFocus());
}

// Regression: closing the main window closed the last report, which showed the
// floating template box again; the program then ran on, holding the year
// file, with no main window.
TEST_F(ReportFrameCommandsTest, ClosingTheMainWindowLeavesAFloatingTemplateBoxHidden)
{
    start("102");
    CQkDockBar::DockControlBar(frame.get(), frame->TemplateBox(), CQkDockBar::Float);
    ASSERT_TRUE(frame->TemplateBox()->IsFloating());
    selectReport5();
    tree->OnOpenItem();
    FlushEvents();
    ASSERT_EQ(openDocuments(), 1);
    EXPECT_TRUE(frame->close());
    FlushEvents();
    EXPECT_EQ(openDocuments(), 0);
    EXPECT_FALSE(frame->TemplateBox()->isVisible());
}

// After a sign-in the page of the selected tab has the keys, wherever the
// focus was before: at start-up it sat on the box's tab bar, and the keys
// after the login did nothing.
TEST_F(ReportFrameCommandsTest, AfterALoginTheSelectedPageHasTheKeys)
{
    start("102");
    QTabBar* pTabs = frame->TemplateBox()->findChild<QTabBar*>();
    ASSERT_NE(pTabs, nullptr);
    for (const int nTab : {0, 1}) {
        SCOPED_TRACE(nTab);
        frame->TemplateBox()->SelectTab(nTab);
        QApplication::setActiveWindow(frame.get());
        pTabs->setFocus();
        ASSERT_TRUE(pTabs->hasFocus());
        WhenModal<CLoginDlg>([](CLoginDlg* pDlg) { pDlg->accept(); });
        commands->OnLogin();
        FlushEvents();
        QApplication::setActiveWindow(frame.get());
        QWidget* pPage = frame->ModuleUis().value(nTab)->m_pWnd;
        QWidget* pFocus = QApplication::focusWidget();
        EXPECT_TRUE(pFocus && (pFocus == pPage || pPage->isAncestorOf(pFocus)))
            << (pFocus ? pFocus->metaObject()->className() : "none");
    }
}

// Regression: restoring a report window, from maximised or from its icon,
// gave the keys to the font box of its bar; typing went into the font name.
TEST_F(ReportFrameCommandsTest, ARestoredWindowsGridHasTheKeys)
{
    start("102");
    tree->m_arrPath = {"5"};
    tree->Refill();
    tree->OnOpenItem();
    FlushEvents();
    ASSERT_EQ(openDocuments(), 1);
    auto* pView = dynamic_cast<QWidget*>(frame->activeView());
    ASSERT_NE(pView, nullptr);
    auto* pFrame = ChildFrame::of(pView);
    ASSERT_NE(pFrame, nullptr);
    for (const Qt::WindowState from : {Qt::WindowMaximized, Qt::WindowMinimized}) {
        pFrame->setWindowState(from);
        FlushEvents();
        pFrame->showNormal();
        FlushEvents();
        EXPECT_EQ(QApplication::focusWidget(), pView)
            << from
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                            : "none");
    }
}

// Regression: pointing at a button of the report window's bars, or at an item
// of its menus, named nothing: the bar's pane 0 fills its left part, and the
// menus' prompts went to the hidden status bar of the main window.
TEST_F(ReportFrameCommandsTest, PromptsShowInPaneZero)
{
    start("102");
    tree->m_arrPath = {"5"};
    tree->Refill();
    tree->OnOpenItem();
    FlushEvents();
    ChildFrame* pFrame = frame->activeFrame();
    ASSERT_NE(pFrame, nullptr);
    auto* pPane = pFrame->statusBar()->findChild<QLabel*>(QStringLiteral("pane0"));
    ASSERT_NE(pPane, nullptr);
    QToolBar* pBar = pFrame->toolBars().value(0);
    ASSERT_NE(pBar, nullptr);
    QAction* pButton = pBar->actions().value(0);
    ASSERT_NE(pButton, nullptr);
    pButton->showStatusText(pBar);
    EXPECT_EQ(pPane->text(), pButton->toolTip());
    EXPECT_FALSE(pPane->text().isEmpty());
    QAction* pItem = frame->menuBar()->actions().value(0)->menu()->actions().value(0);
    ASSERT_NE(pItem, nullptr);
    pItem->showStatusText(frame->menuBar());
    EXPECT_EQ(pPane->text(), pItem->statusTip());
    EXPECT_FALSE(pPane->text().isEmpty());
}
