/*
 * Drives the administration commands the way the menu does: first their enabled states, then what
 * they do. States are asked for through RouteUpdate and depend on the operator's rights and on
 * whether a document window is open. Commands that open dialogs block until these close, so a
 * ModalScript has to be in place before onCommand is called. Where a main window is used, the
 * application holds a plain pointer to it, which each such test clears before the window goes.
 */
#include "AdminDlgFixture.h"
#include "ShellUiFixture.h"

#include "common/ui/QkEdit.h"
#include "module/ShellCommandIds.h"
#include "shell/ui/AdminCommands.h"
#include "shell/ui/OperatorEditDlg.h"
#include "shell/ui/OperatorListCtrl.h"
#include "shell/ui/OperatorRightsDlg.h"
#include "shell/ui/QkMainFrm.h"
#include "support/PleaseWaitWatch.h"

#include <QLabel>

#include <optional>

namespace {
// One command with the enabled state wanted in each of the two situations.
struct Expected
{
    int nId;
    bool bWithoutDocument;
    bool bWithDocument;
};

// The states of the table's commands before and while a document window is
// open in the main window.
void expectStates(CAdminCommands& commands, CQkMainFrm& frame, const QList<Expected>& table)
{
    DocumentTemplate* pType = AddPlainDocumentType(frame, "文档");
    // The closed state comes first, and the document is closed again at the end, so the function
    // can be called twice on one window.
    for (const bool bOpen : {false, true}) {
        Document* pDocument = bOpen ? OpenPlainDocument(pType) : nullptr;
        // Guards the table: without it, a document that failed to open would make the second pass
        // test the wrong situation.
        ASSERT_EQ(frame.IsDocumentOpen(), bOpen);
        for (const Expected& row : table) {
            SCOPED_TRACE(row.nId);
            EXPECT_EQ(RouteUpdate({&commands}, row.nId).enabled,
                      bOpen ? row.bWithDocument : row.bWithoutDocument);
        }
        if (pDocument)
            pDocument->closeDocument();
        FlushEvents();
    }
}
} // namespace

TEST_F(AdminDlgTest, AnOperatorSeesExactlyTheCommandsOfHisRights)
{
    // Operator 103 gets just two rights; of the commands listed, only login, password change and
    // backup may then be enabled.
    db()->execute("INSERT INTO OPR(OPNO,NA,PSD) VALUES('103','甲','')");
    db()->execute("INSERT INTO PWR(OPNO,PWR) VALUES('103','0003')");
    db()->execute("INSERT INTO PWR(OPNO,PWR) VALUES('103','0006')");
    login("103");
    CQkMainFrm frame(app);
    ASSERT_TRUE(frame.OnCreate());
    frame.show();
    app.SetFrame(&frame);
    CAdminCommands commands(app, &frame);
    expectStates(commands, frame,
                 {{AdminCmd::Login, true, false},
                  {AdminCmd::ChangePassword, true, true},
                  {AdminCmd::Backup, true, false},
                  {AdminCmd::SqlMaintenance, false, false},
                  {AdminCmd::Operators, false, false},
                  {AdminCmd::YearEndTransfer, false, false},
                  {AdminCmd::Restore, false, false},
                  {AdminCmd::ViewLog, false, false},
                  {AdminCmd::ExportInterface, false, false},
                  {AdminCmd::CompactData, false, false},
                  {AdminCmd::CompactLog, false, false}});

    // The same command object serves the new operator, so the states must follow the login and not
    // be fixed when the object is made.
    login("101");
    // No module has the operation-log view yet, and the special print
    // settings dialog (the form framework's) is not plugged in: both stay
    // disabled even for the manager.
    expectStates(commands, frame,
                 {{AdminCmd::Login, true, false},
                  {AdminCmd::ChangePassword, true, true},
                  {AdminCmd::Backup, true, false},
                  {AdminCmd::SqlMaintenance, true, false},
                  {AdminCmd::Operators, true, true},
                  {AdminCmd::YearEndTransfer, true, true},
                  {AdminCmd::Restore, true, false},
                  {AdminCmd::ViewLog, false, false},
                  {AdminCmd::SpecialPrint, false, false},
                  {AdminCmd::ExportInterface, true, true},
                  {AdminCmd::CompactData, true, false},
                  {AdminCmd::CompactLog, true, false}});
    // The frame is a local and is destroyed before the fixture's app, which must not keep pointing
    // to it.
    app.SetFrame(nullptr);
}

TEST_F(AdminDlgTest, CommandsOpenTheirDialogs)
{
    CAdminCommands commands(app, nullptr);
    QStringList titles;
    // Notes which dialog came up, then cancels it so that the blocked command can return.
    const auto close = [&](QDialog* pDialog) {
        titles.append(pDialog->windowTitle());
        pDialog->reject();
    };
    // Four steps for five commands: the year-end transfer finds no earlier year file and shows a
    // message instead of a dialog.
    ModalScript script({close, close, close, close});
    for (int nId : {int(AdminCmd::ChangePassword), int(AdminCmd::Operators), int(AdminCmd::Backup),
                    int(AdminCmd::SqlMaintenance), int(AdminCmd::YearEndTransfer)})
        EXPECT_TRUE(commands.onCommand(nId)) << nId;
    EXPECT_EQ(titles, QStringList({"操作员口令设置", "操作员及其操作权限表", "数据备份", "SQL语言数据维护"}));
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(rec.texts(), QStringList{"无最近十年内的年度数据文件，无法结转!"});
}

// Once the fault: the status bar kept the manager's old name until the next login.
TEST_F(AdminDlgTest, TheManagersNewNameShowsInTheOperatorPane)
{
    CQkMainFrm frame(app);
    ASSERT_TRUE(frame.OnCreate());
    frame.show();
    app.SetFrame(&frame);
    // Fills the pane with the old name first, so that the later text can only come from the
    // change.
    frame.UpdateFrameTitle();
    ASSERT_EQ(frame.OperatorPane()->text(), "操作：101,管理员");
    CAdminCommands commands(app, &frame);
    // OnModifyItem opens the second dialog from inside the first step. The second step runs there,
    // and only then does the first go on to cancel the list, so the new name must not depend on
    // that dialog's OK.
    ModalScript script({[](QDialog* pDialog) {
                            static_cast<COperatorRightsDlg*>(pDialog)->operatorList()->OnModifyItem();
                            pDialog->reject();
                        },
                        [](QDialog* pDialog) {
                            static_cast<COperatorEditDlg*>(pDialog)->nameEdit()->setText("王管");
                            pDialog->accept();
                        }});
    EXPECT_TRUE(commands.onCommand(AdminCmd::Operators));
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_EQ(frame.OperatorPane()->text(), "操作：101,王管");
    app.SetFrame(nullptr);
}

// Regression: rebuilding a large year file held the window for seconds with
// the menu still drawn over it and nothing saying the work went on.
TEST_F(AdminDlgTest, CompactionRunsUnderThePleaseWaitBoxGoneBeforeItsReport)
{
    // Held in an optional so that the watch can be ended by reset() before the last check.
    std::optional<PleaseWaitWatch> watch(std::in_place);
    QStringList reports;
    const MessageHandler previous = SetMessageHandler([&](const QString& text, unsigned, const QString&) {
        // Six characters are enough to tell the reports apart; the suffix is added if the wait box
        // still stands when a report comes, and the expected texts have none.
        reports.append(text.left(6) + (PleaseWaitShown() ? "|请稍候" : ""));
        return int(Msg::IdOk);
    });
    CAdminCommands commands(app, nullptr);
    EXPECT_TRUE(commands.onCommand(AdminCmd::CompactData));
    // The count keeps running over both commands: 1 after the year file, 2 after the log file.
    const int nAfterData = watch->shown();
    EXPECT_TRUE(commands.onCommand(AdminCmd::CompactLog));
    const int nAfterLog = watch->shown();
    watch.reset();
    // The handler refers to locals of this test, so it must be taken out before they go.
    SetMessageHandler(previous);
    EXPECT_EQ(nAfterData, 1) << "year file";
    EXPECT_EQ(nAfterLog, 2) << "log file";
    EXPECT_EQ(reports, QStringList({"当前年度文件", "当前日志文件"}));
    EXPECT_FALSE(PleaseWaitShown());
}
