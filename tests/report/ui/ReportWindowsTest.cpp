// Several report windows in the main window: reaching each of them, and a
// report opened twice.
#include "ReportFormatViewFixture.h"

#include "common/QkCommandIds.h"
#include "common/ui/QkEdit.h"
#include "platform/CommandIds.h"
#include "report/BbCatalogEntry.h"
#include "report/BbCommandIds.h"
#include "report/ui/QkbbTree.h"
#include "report/ui/ReportSaveDlg.h"
#include "support/ShortcutKey.h"

#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

// Each test starts with two stored reports, number 1 (收入表) and number 2 (支出表), and opens them as
// documents of pTemplate in windows of main. A document's pointer is its identity here: the same
// pointer back means the same open report, another pointer a new one. If a save in SetUp fails,
// the ASSERT ends SetUp and gtest skips the test body.
class ReportWindowsTest : public ReportFormatViewTest
{
protected:
    void SetUp() override
    {
        ReportFormatViewTest::SetUp();
        ASSERT_TRUE(makeReport(3, 3, QStringLiteral("收入表")).SaveToDatabase(1, QString(), false, &db));
        ASSERT_TRUE(makeReport(3, 3, QStringLiteral("支出表")).SaveToDatabase(2, QString(), false, &db));
    }

    // Runs the pending events after opening, so that activation and focus changes have settled
    // before a test looks at them. Hands on what the template returned, null included, so callers
    // check it before use.
    CQkbbDoc* openReport(int nNo, const QString& sSubNo = {})
    {
        CQkbbDoc* pReport = pTemplate->OpenReportDocument({QString(), 1, nNo, sSubNo, false, true});
        QCoreApplication::processEvents();
        return pReport;
    }

    // Null when no document is active or the active one is no report, as qobject_cast passes null
    // through.
    CQkbbDoc* activeReport() const { return qobject_cast<CQkbbDoc*>(main.activeDocument()); }

    // Finds the menu by its shown text, mnemonic included, so a changed caption gives null here.
    // Call it while a report is open.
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
        // Shortcuts are matched against the active window, so main must be active before the key
        // is sent.
        main.activateWindow();
        QCoreApplication::processEvents();
        // Only the first chord of the sequence is sent; a key of two chords would lose its second.
        EXPECT_TRUE(PressShortcut(key[0].key(), key[0].keyboardModifiers()))
            << key.toString().toStdString() << " is no key of the main window";
    }

    // The report tree in a box docked at the main window's side.
    CQkbbTree* addReportTree()
    {
        // Main owns the box and the box owns the tree, so tests never delete the pointer they get
        // back.
        auto* pBox = new QDockWidget(&main);
        main.addDockWidget(Qt::LeftDockWidgetArea, pBox);
        CQkbbTree::Hooks hooks;
        hooks.operatorNo = [] { return QStringLiteral("001"); };
        // Tells the tree which open windows show a table. The refusals checked in
        // TheTreeLeavesATableAloneWhileAWindowShowsIt end with such window names.
        hooks.openWindows = [this](int nNo, const QString& sSubNo) {
            return pTemplate->OpenTableNames(nNo, sSubNo);
        };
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
    // Both counts are needed: a second window on the same document would leave the documents at 2
    // but raise the windows to 3.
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
    // Emitted by hand, since the menu is never popped up here and its window list is read straight
    // afterwards.
    emit pMenu->aboutToShow();
    QStringList items;
    // A star marks a checked entry, so the expected "&2 (2)支出表*" says that the report opened last
    // is the active one.
    for (QAction* pAction : pMenu->actions())
        if (!pAction->isSeparator())
            items << pAction->text() + (pAction->isChecked() ? "*" : "");
    EXPECT_EQ(items, QStringList({"新建窗口(&N)", "层叠(&C)", "平铺(&T)", "排列图标(&A)", "&1 (1)收入表",
                                  "&2 (2)支出表*"}));
    // The index counts separators, which the list above left out: four commands and one separator
    // take 0 to 4, so 5 is "&1 (1)收入表".
    pMenu->actions().value(5)->trigger();
    EXPECT_EQ(activeReport(), pFirst);

    // With two windows each key must land on the other one: second, first, second. Forward and
    // backward therefore cannot be told apart here, only that each key moves.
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
    // The new window belongs to the active report, pSecond, and adds a frame to it instead of
    // making another document.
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
    // Saving calls this with the path of the saved report, so the hidden tree is refilled in the
    // middle of the save, just when it could draw the focus away.
    pTemplate->m_reportSaved = [pTree](const QStringList& path) { pTree->refillAt(path); };
    main.activateWindow();

    CQkbbDoc* pOld = openReport(1);
    // Number -1 opens a report that has no number yet, which is why its first save brings up
    // CReportSaveDlg.
    CQkbbDoc* pNew = pTemplate->OpenReportDocument({QString(), 1, -1, QString(), false, true});
    ASSERT_NE(pNew, nullptr);
    TestEdit(*pNew, {}).Data() = makeReport(2, 2, QString());
    QCoreApplication::processEvents();
    ASSERT_EQ(activeReport(), pNew);

    // The first function starts the save, the second fills in the dialog that the save brings up.
    onDialog<CReportSaveDlg>(
        [this] { EXPECT_TRUE(main.executeCommand(Cmd::FileSave)); },
        [](CReportSaveDlg& dlg) {
            // The edits are found by object name: 1045 takes the number, checked below as
            // ReportNo() 5, and 1046 the name. Number 5 is free, as only 1 and 2 are stored.
            dlg.findChild<CQkEdit*>(QStringLiteral("1045"))->setText(QStringLiteral("5"));
            dlg.findChild<CQkEdit*>(QStringLiteral("1046"))->setText(QStringLiteral("新表"));
            dlg.accept();
        });
    main.activateWindow(); // as the window manager does once the dialog is gone
    QCoreApplication::processEvents();
    EXPECT_EQ(pNew->ReportNo(), 5);
    EXPECT_EQ(activeReport(), pNew);
    QWidget* pFocus = QApplication::focusWidget();
    // An active window alone does not prove that the keys go there, so the focus widget must lie
    // inside the report's frame. With no focus at all isAncestorOf gets null and the check fails
    // too.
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
    // The first pane of the report's first frame. The report must be open, as a missing frame
    // would give a null pointer here.
    const auto viewOf = [this](CQkbbDoc* pReport) {
        return qobject_cast<CQkbbChildFrm*>(pTemplate->frames(pReport).value(0))->Panes().value(0);
    };

    for (const QKeyCombination key :
         {QKeyCombination(Qt::CTRL, Qt::Key_Tab), QKeyCombination(Qt::CTRL, Qt::Key_F6)}) {
        pTree->setFocus();
        QCoreApplication::processEvents();
        // Without the focus in the tree at this point, the key press below would prove nothing.
        ASSERT_TRUE(pTree->hasFocus());
        CQkbbDoc* pBefore = activeReport();
        EXPECT_TRUE(PressShortcut(key.key(), key.keyboardModifiers())) << "with the focus in the tree";
        EXPECT_NE(activeReport(), pBefore);
        EXPECT_TRUE(viewOf(activeReport())->hasFocus());
    }

    QMenu* pMenu = windowMenu();
    emit pMenu->aboutToShow();
    for (QAction* pAction : pMenu->actions()) {
        // Window entries begin with their mnemonic ("&1 ..."), while commands carry it at the end
        // ("(&C)"), so this leaves just the windows.
        if (!pAction->text().startsWith(u'&'))
            continue;
        // Only the active report's entry may be checkable; a checkable but unchecked entry would
        // show an empty box.
        EXPECT_EQ(pAction->isCheckable(), pAction->text().contains(activeReport()->title()))
            << pAction->text().toStdString();
    }

    // Cascade has to come last, because the sizes checked after the loop are those it leaves.
    for (const int nId : {Cmd::WindowTileHorz, Cmd::WindowCascade}) {
        SCOPED_TRACE(nId);
        EXPECT_TRUE(main.executeCommand(nId));
        QCoreApplication::processEvents();
        EXPECT_TRUE(viewOf(activeReport())->hasFocus())
            << QApplication::focusWidget()->metaObject()->className();
    }
    const QSize area = main.mdiArea()->viewport()->size();
    for (QMdiSubWindow* pWindow : main.mdiArea()->subWindowList()) {
        // For a viewport 900 high, each window must be at least 600 high.
        EXPECT_GE(pWindow->height(), area.height() * 2 / 3);
        EXPECT_GE(pWindow->width(), area.width() * 2 / 3);
        EXPECT_TRUE(QRect(QPoint(), area).contains(pWindow->geometry()));
    }
    // In stacking order the last window is the topmost, so the active window must not lie under
    // another.
    EXPECT_EQ(main.mdiArea()->subWindowList(QMdiArea::StackingOrder).last(),
              main.mdiArea()->activeSubWindow());
    pSecond->closeDocument();
    pFirst->closeDocument();
}

// Regression: the tree renamed, renumbered and deleted tables (and renamed
// them by a pasted structure) under their open windows; a window then answered for another report under its
// old number, and its edits could no longer be saved ("其他用户").
TEST_F(ReportWindowsTest, TheTreeLeavesATableAloneWhileAWindowShowsIt)
{
    // With the report's own row this makes four rows under number 1. A backslash separates the
    // levels, so 3\1 is a child of 3.
    for (const QString& path : {"3", "3\\1", "4"})
        db.execute("Insert Into bbInfo7(nNo,sSubNo,sNa,srptNo) Values(1,?,'月','')", {path});
    CQkbbTree* pTree = addReportTree();
    CQkbbDoc* pChild = openReport(1, "3\\1");
    ASSERT_NE(pChild, nullptr);
    const QString strOpen = QStringLiteral("\n\n    (1)收入表/3\\1");
    struct Case
    {
        const char* name;
        // From the report number down to the table, one level an entry: {"1", "3", "1"} is table
        // 3\1 of report 1.
        QStringList path;
        int nCommand;
        // The line expected in the refusal; empty means that the command must go through.
        QString message;
    } cases[] = {
        {"the report's modify", {"1"}, QkCmd::ModifyItem, "才可以修改此表！"},
        {"the report's delete", {"1"}, QkCmd::DeleteItem, "才可以删除此表！"},
        {"its parent's delete", {"1", "3"}, QkCmd::DeleteItem, "才可以删除此表！"},
        {"its own modify", {"1", "3", "1"}, QkCmd::ModifyItem, "才可以修改此表！"},
        {"a structure pasted into the report", {"1"}, BbCmd::PasteChildStructure, "才可以修改此表！"},
        {"another child's delete", {"1", "4"}, QkCmd::DeleteItem, ""},
    };
    // Copies the structure of table 3 before the loop, so that the paste case has something to
    // paste.
    pTree->refillAt({"1", "3"});
    pTree->onCommand(Cmd::EditCopy);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        // A Yes stands ready, so a delete that wrongly got as far as its question would really run
        // and show in the row count.
        messages.answer({Msg::IdYes});
        bool bDialog = false;
        // Fires in the loop of a dialog the command opens, closing it so the test cannot hang, or
        // else in processEvents below. That call must stay inside the loop body, as the timer
        // writes to this round's bDialog.
        QTimer::singleShot(0, [&bDialog] {
            if (auto* pDlg = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                bDialog = true;
                pDlg->reject();
            }
        });
        pTree->refillAt(c.path);
        pTree->onCommand(c.nCommand);
        QCoreApplication::processEvents();
        // This case deletes table 4 and so must remain last: the refused cases all expect four
        // rows.
        if (c.message.isEmpty()) {
            EXPECT_EQ(messages.texts(), QStringList{"真的要删除此表吗？"});
            continue;
        }
        EXPECT_FALSE(bDialog);
        EXPECT_EQ(messages.texts(), QStringList{"    请关闭下列已打开的报表后，\n" + c.message + strOpen});
        EXPECT_EQ(count("Select Count(*) From bbInfo7 Where nNo=1"), 4);
    }
    EXPECT_EQ(count("Select Count(*) From bbInfo7 Where nNo=1 And sSubNo='4'"), 0);

    pChild->closeDocument();
    messages.answer({Msg::IdYes});
    pTree->refillAt({"1", "3"});
    pTree->onCommand(QkCmd::DeleteItem);
    // Deleting table 3 takes 3\1 with it. Of four rows, 4 went in the loop and these two now,
    // which leaves the report's own.
    EXPECT_EQ(count("Select Count(*) From bbInfo7 Where nNo=1"), 1) << "closed, the table goes";
}

// Regression: after another program put another report under the number of
// an open window, or deleted its child table, opening that number brought the
// old window with the old report (or the deleted values) to the front.
TEST_F(ReportWindowsTest, AWindowIsNotHandedOutForAnotherTableUnderItsNumber)
{
    ASSERT_TRUE(makeReport(3, 3, QStringLiteral("其他表")).SaveToDatabase(3, QString(), false, &db));
    db.execute("Insert Into bbInfo7(nNo,sSubNo,sNa,srptNo) Values(2,'3','月','')");
    CQkbbDoc* pMother = openReport(1);
    CQkbbDoc* pChild = openReport(2, "3");
    ASSERT_NE(pMother, nullptr);
    ASSERT_NE(pChild, nullptr);
    // A second connection plays the other program: it changes the tables without telling the open
    // documents.
    Database second;
    ASSERT_TRUE(OpenDatabase(&second, dir.file("2024.gzd")));
    // Save replaces the entry given as its first argument. Report 1 moves to 9 first, which frees
    // number 1 for report 3 on the next line.
    ASSERT_TRUE(CBbCatalogEntry(9, {}, "收入表", {}).Save(CBbCatalogEntry(1, {}, "收入表", {}), &second));
    ASSERT_TRUE(CBbCatalogEntry(1, {}, "其他表", {}).Save(CBbCatalogEntry(3, {}, "其他表", {}), &second));
    CBbCatalogEntry::Delete(2, "3", &second);

    CQkbbDoc* pNew = openReport(1);
    ASSERT_NE(pNew, nullptr);
    EXPECT_NE(pNew, pMother);
    EXPECT_EQ(pNew->Data().sNa, "其他表");
    EXPECT_EQ(openReport(1), pNew) << "the new window now stands for the number";
    CQkbbDoc* pNewChild = openReport(2, "3");
    // The child table is deleted, so null is a valid answer here, and the closing loop below
    // checks for it.
    EXPECT_NE(pNewChild, pChild);
    for (CQkbbDoc* p : {pNewChild, pNew, pChild, pMother})
        if (p)
            p->closeDocument();
}
