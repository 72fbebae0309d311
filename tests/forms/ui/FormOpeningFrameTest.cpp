// Opening an entry of a form module: the fixed order of the document's hooks,
// the log, the main window's bars, and what New, Open and 文档属性 do with
// the template list's selection.
#include "FormUiFixture.h"

#include "platform/CommandIds.h"
#include "module/ShellCommandIds.h"
#include "platform/EngineError.h"
#include "support/DamagedPage.h"

#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

// Both cases run the same entry, 工资表, and compare the whole hook list, so an extra, missing or
// reordered step fails as well as a wrong one. The first five steps are shared; after
// onNewDocument, Open goes on through LoadData, CalculateRows and ApplyColumnScale, while New
// takes InitNewData and skips the calculation and the scale.
TEST_F(FormUiTest, OpenAndNewRunTheHooksInTheFixedOrderAndAreLogged)
{
    struct Case
    {
        const char* name;
        int command;
        QStringList hooks;
        QString log;
    };
    const Case cases[] = {
        {"open",
         Cmd::FileOpen,
         {"LoadParameters", "AskOpenParameters open", "LoadFormTemplate", "frame", "onNewDocument",
          "LoadData", "AppendEmptyRow", "CalculateRows", "ApplyColumnScale", "view"},
         "13 打开文档：工资表"},
        {"new",
         Cmd::FileNew,
         {"LoadParameters", "AskOpenParameters new", "LoadFormTemplate", "frame", "onNewDocument",
          "InitNewData", "AppendEmptyRow", "view"},
         "12 新建文档：工资表"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The hook list outlives a case, so it is emptied before each; otherwise the second
        // comparison would begin with the first case's ten calls.
        HookCalls().clear();
        select({0});
        frame->ShowTemplateBox(true);
        ASSERT_TRUE(frame->executeCommand(c.command));
        FlushEvents();
        EXPECT_EQ(HookCalls(), c.hooks);
        ASSERT_EQ(payrollUi->sheets->documents().size(), 1);
        auto* doc = qobject_cast<CQkDoc*>(payrollUi->sheets->documents().first());
        EXPECT_EQ(doc->Rows().size(), 1);
        EXPECT_EQ(doc->title(), "工资表");
        EXPECT_EQ(logEntries().last(), c.log);
        EXPECT_FALSE(frame->IsTemplateBoxVisible()) << "an opened document hides the template box";
        // Closing here lets the next case find exactly one document again, which is what makes
        // first() the new one.
        doc->closeDocument();
        FlushEvents();
    }
    EXPECT_TRUE(rec.texts().isEmpty());
}

// The refusal comes from the parameter question, so the hook list ends there: no template is
// loaded and no frame is made. The command still returns true, which means handled, not opened.
TEST_F(FormUiTest, ARefusedOpeningLeavesNothingBehind)
{
    HookDoc::s_bAsk = false;
    select({0});
    EXPECT_TRUE(frame->executeCommand(Cmd::FileOpen));
    FlushEvents();
    EXPECT_EQ(HookCalls(), QStringList({"LoadParameters", "AskOpenParameters open"}));
    EXPECT_TRUE(payrollUi->sheets->documents().isEmpty());
    EXPECT_FALSE(frame->IsDocumentOpen());
    EXPECT_TRUE(frame->IsTemplateBoxVisible());
    EXPECT_FALSE(frame->ToolBar()->isHidden());
    EXPECT_TRUE(rec.texts().isEmpty()) << "nothing is shown";
    EXPECT_TRUE(logEntries().isEmpty()) << "nothing is logged";
}

// Regression: a page of the year file damaged under the document's data
// failed the open midway and left a hidden window behind, which kept 操作环境注册,
// 数据备份 and SQL语言数据维护 disabled until the program started again.
TEST_F(FormUiTest, AnOpenFailedByADamagedFileLeavesNoWindowAndEveryCommandAsItWas)
{
    const QString file = dir.file("2024.gzd");
    // The file is closed before its bytes are changed on disk and opened again afterwards. That
    // second opening has to succeed with the damage in place, so that the failure comes while a
    // document loads its data.
    app.YearFile().Close();
    const YearFilePages pages = FillFormFormulas(file);
    DamagePage(file, pages.nSize, pages.nCount);
    ASSERT_TRUE(app.YearFile().Open(file, "102", false, "gzd"));
    HookDoc::s_bReadsFormulas = true;
    // A second attempt has to fail in the same way as the first, with one message and everything
    // as before. The recorder is cleared in between because its whole list is compared.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        select({0});
        frame->ShowTemplateBox(true);
        frame->executeCommand(Cmd::FileOpen);
        FlushEvents();
        EXPECT_EQ(rec.texts(), QStringList{DamagedFileMessage(file)});
        rec.clear();
        EXPECT_TRUE(payrollUi->sheets->documents().isEmpty());
        EXPECT_TRUE(frame->mdiArea()->subWindowList().isEmpty());
        EXPECT_FALSE(frame->IsDocumentOpen());
        EXPECT_FALSE(frame->ToolBar()->isHidden());
        EXPECT_FALSE(frame->statusBar()->isHidden());
        for (const int admin : {AdminCmd::Login, AdminCmd::Backup, AdminCmd::SqlMaintenance})
            EXPECT_EQ(app.IsAdminCommandEnabled(admin, frame->IsDocumentOpen()), true) << admin;
    }
}

TEST_F(FormUiTest, ANewDocumentWhoseTypeFillsNothingStillHasOneEmptyRow)
{
    HookDoc::s_bNoNewRow = true;
    select({0});
    payrollUi->OnFileNew();
    ASSERT_EQ(payrollUi->sheets->documents().size(), 1);
    auto* doc = qobject_cast<CQkDoc*>(payrollUi->sheets->documents().first());
    ASSERT_EQ(doc->Rows().size(), 1);
    // The row has to cover the extra cells as well as the shown columns; a row as wide as the
    // display alone would be too short.
    EXPECT_EQ(doc->Rows().first().size(), doc->ShownCols() + doc->ExtraCells());
}

// Follows the bars through two documents: the first opening hides the tool bar and the status bar,
// the second changes neither, and they return with the close of the last one.
TEST_F(FormUiTest, TheFirstDocumentHidesTheMainBarsAndTheLastBringsThemBack)
{
    QToolBar* mainBar = frame->ToolBar();
    select({0});
    payrollUi->OnFileOpen();
    FlushEvents();
    EXPECT_TRUE(mainBar->isHidden());
    EXPECT_TRUE(frame->statusBar()->isHidden());

    // The operator brings the main tool bar back; a second document leaves it.
    ASSERT_TRUE(frame->executeCommand(ShellCmd::ToolBar));
    ASSERT_FALSE(mainBar->isHidden());
    frame->ShowTemplateBox(true);
    select({0});
    payrollUi->OnFileNew();
    FlushEvents();
    EXPECT_FALSE(mainBar->isHidden());
    EXPECT_TRUE(frame->statusBar()->isHidden());
    ASSERT_EQ(payrollUi->sheets->documents().size(), 2);

    // Hidden by hand, so that a bar coming back too early, with the first of two documents closed,
    // would be seen.
    mainBar->hide();
    payrollUi->sheets->documents().first()->closeDocument();
    FlushEvents();
    EXPECT_TRUE(mainBar->isHidden()) << "one document window is still open";
    EXPECT_FALSE(frame->IsTemplateBoxVisible());

    frame->activeFrame()->close();
    FlushEvents();
    EXPECT_FALSE(frame->IsDocumentOpen());
    EXPECT_FALSE(mainBar->isHidden());
    EXPECT_FALSE(frame->statusBar()->isHidden());
    EXPECT_TRUE(frame->IsTemplateBoxVisible());
    EXPECT_EQ(list()->SelectedRows(), QList<int>{0}) << "the list keeps its selection";
}

TEST_F(FormUiTest, NewOpenAndPropertiesActOnOneEnabledSelectedEntryOnly)
{
    struct Case
    {
        const char* name;
        QList<int> rows;
        bool bOpen;
        int documents;
    };
    // Rows: 0 工资表 (may be new), 1 汇总表 (opens only).
    const Case cases[] = {
        {"two selected: open", {0, 1}, true, 0},
        {"two selected: new", {0, 1}, false, 0},
        {"open-only entry: new", {1}, false, 0},
        {"open-only entry: open", {1}, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        select(c.rows);
        c.bOpen ? payrollUi->OnFileOpen() : payrollUi->OnFileNew();
        FlushEvents();
        // Both types are added up, so a document opened under the wrong entry counts too. For the
        // two selected rows the sum stays 0: with more than one entry selected, neither is opened.
        EXPECT_EQ(int(payrollUi->summary->documents().size() + payrollUi->sheets->documents().size()),
                  c.documents);
        frame->closeAllDocuments();
        FlushEvents();
    }

    HookCalls().clear();
    select({0, 1});
    payrollUi->OnDocumentProperties();
    EXPECT_TRUE(HookCalls().isEmpty());
    select({0});
    // The sheet is modal: it is cancelled once it shows.
    QTimer::singleShot(0, [] {
        if (auto* pDlg = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            pDlg->reject();
    });
    // This call waits in the modal sheet's event loop, where the zero timer set above fires and
    // cancels it. The timer has to be queued first, or nothing would end the wait.
    payrollUi->OnDocumentProperties();
    FlushEvents();
    EXPECT_EQ(HookCalls(), QStringList({"LoadParameters", "LoadFormTemplate"}))
        << "the properties skip the parameters and show no window";
    EXPECT_TRUE(payrollUi->sheets->documents().isEmpty());
    EXPECT_TRUE(frame->IsTemplateBoxVisible());
    EXPECT_FALSE(frame->ToolBar()->isHidden());

    // Of the commands in this test just the fourth case opened something, so the log holds one
    // line; the properties add none.
    EXPECT_EQ(logEntries(), QStringList{"13 打开文档：汇总表"});
}

TEST_F(FormUiTest, AnEntryWithoutTheRightDoesNotOpen)
{
    ASSERT_TRUE(app.YearFile().Open(dir.file("2024.gzd"), "101", false, "gzd")); // holds 0001 only
    app.YearFile().LoadRights();
    frame->RefreshModuleWnd(&payroll);
    EXPECT_FALSE(list()->GetItemCheck(0));
    select({0});
    payrollUi->OnFileOpen();
    payrollUi->OnFileNew();
    EXPECT_TRUE(payrollUi->sheets->documents().isEmpty());
    // Not even LoadParameters has run, so the right is tested ahead of the first hook.
    EXPECT_TRUE(HookCalls().isEmpty());
}

TEST_F(FormUiTest, TheLogTypeIsRegisteredOnceAndViewLogOpensItsFirstEntry)
{
    EXPECT_EQ(payrollUi->logTypesMade, 1);
    EXPECT_EQ(reportUi->logTypesMade, 0) << "the second form module finds the log registered";
    QList<CQkDocTemplate*> logTypes;
    // The log's type is picked out by module number 0 among all types of the frame, so a second
    // one made by the report module would raise the count to 2.
    for (DocumentTemplate* type : frame->documentTemplates())
        if (auto* form = qobject_cast<CQkDocTemplate*>(type); form && form->m_nModule == 0)
            logTypes.append(form);
    ASSERT_EQ(logTypes.size(), 1);
    CQkDocTemplate* log = logTypes.first();
    ASSERT_EQ(log->m_arrEntries.size(), 1);
    const CQkDocEntry& entry = log->m_arrEntries.first();
    EXPECT_EQ(entry.m_strName, "操作日志");
    EXPECT_EQ(entry.m_strDesc, "操作日志查询");
    EXPECT_TRUE(entry.m_bNoNew);
    EXPECT_EQ(entry.m_strRight, "0001");
    EXPECT_EQ(log->m_nFlag, 990);
    EXPECT_EQ(payrollUi->TemplateList()->GetItemCount(), 2) << "the log is in no module's list";

    ASSERT_TRUE(app.YearFile().Open(dir.file("2024.gzd"), "101", false, "gzd")); // 查看日志 needs 0001
    app.YearFile().LoadRights();
    EXPECT_TRUE(frame->executeCommand(AdminCmd::ViewLog));
    FlushEvents();
    EXPECT_EQ(log->documents().size(), 1);
    EXPECT_FALSE(frame->IsTemplateBoxVisible());
    EXPECT_EQ(logEntries(), QStringList{"13 打开文档：操作日志"});
}

// Each module gets its own style, 3 read back as List and 0 as LargeIcon, so one setting shared by
// both would fail a check.
TEST_F(FormUiTest, TheListStyleComesBackAfterARestart)
{
    list()->SetListStyle(3);
    reportUi->TemplateList()->SetListStyle(0);
    frame->close();
    makeFrame();
    EXPECT_EQ(list()->GetViewMode(), CQkListCtrl::List);
    EXPECT_EQ(reportUi->TemplateList()->GetViewMode(), CQkListCtrl::LargeIcon);
}

TEST_F(FormUiTest, DoubleClickingAnEntryOpensIt)
{
    select({0});
    // Emitting the signal moves no mouse and selects nothing, so row 0 is selected beforehand for
    // the open to act on.
    emit list()->currentView()->doubleClicked(list()->model()->index(0, 0));
    FlushEvents();
    EXPECT_EQ(payrollUi->sheets->documents().size(), 1);
    EXPECT_EQ(logEntries(), QStringList{"13 打开文档：工资表"});
}
