// Several report windows in the main window: reaching each of them, and a
// report opened twice.
#include "ReportFormatViewFixture.h"

#include "common/ui/QkEdit.h"
#include "platform/CommandIds.h"
#include "report/ui/QkbbTree.h"
#include "report/ui/ReportSaveDlg.h"
#include "support/ShortcutKey.h"

#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

class ReportWindowsTest : public ReportFormatViewTest
{
protected:
    void SetUp() override
    {
        ReportFormatViewTest::SetUp();
        ASSERT_TRUE(makeReport(3, 3, QStringLiteral("收入表")).SaveToDatabase(1, QString(), false, &db));
        ASSERT_TRUE(makeReport(3, 3, QStringLiteral("支出表")).SaveToDatabase(2, QString(), false, &db));
    }

    CQkbbDoc* openReport(int nNo)
    {
        CQkbbDoc* pReport = pTemplate->OpenReportDocument({QString(), 1, nNo, QString(), false, true});
        QCoreApplication::processEvents();
        return pReport;
    }

    CQkbbDoc* activeReport() const { return qobject_cast<CQkbbDoc*>(main.activeDocument()); }

    QMenu* windowMenu() const
    {
        for (QAction* pAction : main.menuBar()->actions())
            if (pAction->text() == QStringLiteral("窗口(&W)"))
                return pAction->menu();
        return nullptr;
    }

    // The key as the window system gives it to the main window.
    void pressWindowKey(const QKeySequence& key)
    {
        main.activateWindow();
        QCoreApplication::processEvents();
        EXPECT_TRUE(PressShortcut(key[0].key(), key[0].keyboardModifiers()))
            << key.toString().toStdString() << " is no key of the main window";
    }

    // The report tree in a box docked at the main window's side.
    CQkbbTree* addReportTree()
    {
        auto* pBox = new QDockWidget(&main);
        main.addDockWidget(Qt::LeftDockWidgetArea, pBox);
        CQkbbTree::Hooks hooks;
        hooks.operatorNo = [] { return QStringLiteral("001"); };
        auto* pTree = new CQkbbTree(hooks, pBox);
        pBox->setWidget(pTree);
        pTree->CreateInBox(&db);
        return pTree;
    }
};

TEST_F(ReportWindowsTest, AReportOpenedAgainComesToTheFrontInsteadOfASecondCopy)
{
    CQkbbDoc* pFirst = openReport(1);
    CQkbbDoc* pSecond = openReport(2);
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    EXPECT_EQ(activeReport(), pSecond);
    EXPECT_EQ(openReport(1), pFirst);
    EXPECT_EQ(activeReport(), pFirst);
    EXPECT_EQ(pTemplate->documents().size(), 2);
    EXPECT_EQ(main.mdiArea()->subWindowList().size(), 2);
    pSecond->closeDocument();
    pFirst->closeDocument();
}

TEST_F(ReportWindowsTest, TheWindowMenuAndTheWindowKeysReachEveryReport)
{
    CQkbbDoc* pFirst = openReport(1);
    CQkbbDoc* pSecond = openReport(2);
    QMenu* pMenu = windowMenu();
    ASSERT_NE(pMenu, nullptr) << "the report window has a window menu";
    emit pMenu->aboutToShow();
    QStringList items;
    for (QAction* pAction : pMenu->actions())
        if (!pAction->isSeparator())
            items << pAction->text() + (pAction->isChecked() ? "*" : "");
    EXPECT_EQ(items, QStringList({"新建窗口(&N)", "层叠(&C)", "平铺(&T)", "排列图标(&A)", "&1 (1)收入表",
                                  "&2 (2)支出表*"}));
    pMenu->actions().value(5)->trigger();
    EXPECT_EQ(activeReport(), pFirst);

    pressWindowKey(QKeySequence(QStringLiteral("Ctrl+Tab")));
    EXPECT_EQ(activeReport(), pSecond);
    pressWindowKey(QKeySequence(QStringLiteral("Ctrl+F6")));
    EXPECT_EQ(activeReport(), pFirst);
    pressWindowKey(QKeySequence(QStringLiteral("Ctrl+Shift+F6")));
    EXPECT_EQ(activeReport(), pSecond);
    EXPECT_TRUE(main.activeFrame()->isMaximized()) << "the window reached stays maximised";

    EXPECT_TRUE(main.executeCommand(Cmd::WindowCascade));
    EXPECT_FALSE(main.activeFrame()->isMaximized());
    EXPECT_TRUE(main.executeCommand(Cmd::WindowNew));
    EXPECT_EQ(pTemplate->frames(pSecond).size(), 2);
    pSecond->closeDocument();
    pFirst->closeDocument();
}

// Regression: the tree refilled behind the windows took the focus, and the
// focus went to another report when the number dialog closed.
TEST_F(ReportWindowsTest, TheFirstSaveOfANewReportKeepsItsWindowInFront)
{
    CQkbbTree* pTree = addReportTree();
    pTree->parentWidget()->hide(); // the box, as while reports are open
    pTemplate->m_reportSaved = [pTree](const QStringList& path) { pTree->refillAt(path); };
    main.activateWindow();

    CQkbbDoc* pOld = openReport(1);
    CQkbbDoc* pNew = pTemplate->OpenReportDocument({QString(), 1, -1, QString(), false, true});
    ASSERT_NE(pNew, nullptr);
    TestEdit(*pNew, {}).Data() = makeReport(2, 2, QString());
    QCoreApplication::processEvents();
    ASSERT_EQ(activeReport(), pNew);

    onDialog<CReportSaveDlg>(
        [this] { EXPECT_TRUE(main.executeCommand(Cmd::FileSave)); },
        [](CReportSaveDlg& dlg) {
            dlg.findChild<CQkEdit*>(QStringLiteral("1045"))->setText(QStringLiteral("5"));
            dlg.findChild<CQkEdit*>(QStringLiteral("1046"))->setText(QStringLiteral("新表"));
            dlg.accept();
        });
    main.activateWindow(); // as the window manager does once the dialog is gone
    QCoreApplication::processEvents();
    EXPECT_EQ(pNew->ReportNo(), 5);
    EXPECT_EQ(activeReport(), pNew);
    QWidget* pFocus = QApplication::focusWidget();
    EXPECT_TRUE(pTemplate->frames(pNew).value(0)->isAncestorOf(pFocus))
        << (pFocus ? pFocus->metaObject()->className() : "none") << " "
        << (pFocus ? pFocus->objectName().toStdString() : "");
    pNew->closeDocument();
    pOld->closeDocument();
}

// Regressions: Ctrl+Tab and Ctrl+F6 did nothing while the report tree had
// the focus; after 平铺 the keys went to the font box, and after 层叠 the
// windows were a few lines tall; the window list showed empty boxes.
TEST_F(ReportWindowsTest, WindowKeysAndArrangingLeaveTheKeysWithTheReport)
{
    CQkbbTree* pTree = addReportTree();
    CQkbbDoc* pFirst = openReport(1);
    CQkbbDoc* pSecond = openReport(2);
    main.activateWindow();
    QCoreApplication::processEvents();
    const auto viewOf = [this](CQkbbDoc* pReport) {
        return qobject_cast<CQkbbChildFrm*>(pTemplate->frames(pReport).value(0))->Panes().value(0);
    };

    for (const QKeyCombination key :
         {QKeyCombination(Qt::CTRL, Qt::Key_Tab), QKeyCombination(Qt::CTRL, Qt::Key_F6)}) {
        pTree->setFocus();
        QCoreApplication::processEvents();
        ASSERT_TRUE(pTree->hasFocus());
        CQkbbDoc* pBefore = activeReport();
        EXPECT_TRUE(PressShortcut(key.key(), key.keyboardModifiers())) << "with the focus in the tree";
        EXPECT_NE(activeReport(), pBefore);
        EXPECT_TRUE(viewOf(activeReport())->hasFocus());
    }

    QMenu* pMenu = windowMenu();
    emit pMenu->aboutToShow();
    for (QAction* pAction : pMenu->actions()) {
        if (!pAction->text().startsWith(u'&'))
            continue;
        EXPECT_EQ(pAction->isCheckable(), pAction->text().contains(activeReport()->title()))
            << pAction->text().toStdString();
    }

    for (const int nId : {Cmd::WindowTileHorz, Cmd::WindowCascade}) {
        SCOPED_TRACE(nId);
        EXPECT_TRUE(main.executeCommand(nId));
        QCoreApplication::processEvents();
        EXPECT_TRUE(viewOf(activeReport())->hasFocus())
            << QApplication::focusWidget()->metaObject()->className();
    }
    const QSize area = main.mdiArea()->viewport()->size();
    for (QMdiSubWindow* pWindow : main.mdiArea()->subWindowList()) {
        EXPECT_GE(pWindow->height(), area.height() * 2 / 3);
        EXPECT_GE(pWindow->width(), area.width() * 2 / 3);
        EXPECT_TRUE(QRect(QPoint(), area).contains(pWindow->geometry()));
    }
    EXPECT_EQ(main.mdiArea()->subWindowList(QMdiArea::StackingOrder).last(),
              main.mdiArea()->activeSubWindow());
    pSecond->closeDocument();
    pFirst->closeDocument();
}
