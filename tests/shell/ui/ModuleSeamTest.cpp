// A module as the form, payroll and report modules plug in: its rules
// registered with the application, its widget side made by the main frame.
#include "ShellUiFixture.h"

#include "common/ui/AppPrinter.h"
#include "common/ui/PrintSetupDlg.h"
#include "common/ui/QkListCtrl.h"
#include "platform/CommandIds.h"
#include "platform/MessageRecorder.h"
#include "platform/ui/CommandTable.h"
#include "platform/ui/Printers.h"
#include "module/ShellCommandIds.h"
#include "shell/ui/AdminCommands.h"
#include "shell/ui/QkMainFrm.h"
#include "module/ui/QkTemplateBox.h"

#include "support/TestPrintServer.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {
constexpr int kNoteSettings = 44901; // guarded by the module's right "01"
constexpr int kBrokenSettings = 44902;

// The widget side of a small module: a page, one document type, a settings
// menu whose command needs the module's right, File New and Open, and the
// operation-log view.
class NoteModuleUi : public CQkDataTypeUi
{
public:
    // Handlers are bound to command numbers once, in the constructor. pDb is captured as a plain
    // pointer, so the database object must outlive the calls of the second handler.
    NoteModuleUi(CQkDataType& type, Database* pDb) : CQkDataTypeUi(type)
    {
        addModuleCommand(kNoteSettings, "01", [this] { calls.append("settings"); });
        // A handler whose statement the engine refuses.
        addModuleCommand(kBrokenSettings, "01",
                         [pDb] { pDb->execute("INSERT INTO NoSuchTable VALUES (1)"); });
    }

    bool CreateWnd(CQkTemplateBox* pBox) override
    {
        m_pWnd = new QListWidget(pBox);
        return true;
    }
    QList<CommandItem> GetSettingsMenu() const override
    {
        // The empty item in the middle becomes a separator, so the menu has three actions for two
        // commands.
        return {{kNoteSettings, "便笺设置 ..."}, {}, {kBrokenSettings, "坏设置"}};
    }
    void OnFileNew() override
    {
        // The call is noted before the document is opened, so the list shows the order of the
        // commands even if opening fails.
        calls.append("new");
        noteType->openDocument();
    }
    void OnFileOpen() override
    {
        calls.append("open");
        noteType->openDocument();
    }
    // Goes with OpenLogView: this one says whether the module has a log view, the other opens it.
    bool HasLogView() const override { return true; }
    bool OpenLogView() override
    {
        calls.append("log");
        return true;
    }

    // Null until RegisterDocTemplates has run, so OnFileNew and OnFileOpen may only be called
    // after that.
    DocumentTemplate* noteType = nullptr;
    // One word for each handler reached, in order; the tests compare it to see which commands got
    // through.
    QStringList calls;

protected:
    void RegisterDocTemplates(CQkModuleFrame& frame) override
    {
        noteType = DocumentTemplate::create<Document, View>("便笺");
        // The type is registered with the frame, while noteType stays a plain pointer through
        // which the tests count its documents.
        frame.addDocumentTemplate(noteType);
    }
};

class ModuleSeamTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Rights and label are filled in before the module is added and the operator logs in.
        module.rights = {"01"};
        module.m_strLabel = "便笺";
        app.AddDataType(&module);
        app.InitIdentity();
        ASSERT_TRUE(app.OpenParamFileAt(dir.file("vodi.PST")));
        ASSERT_TRUE(app.makeYearFile(dir.file("2024.gzd"), 2024));
        // The login has to come before ShowMainFrame, because the factory below takes the database
        // from the open year file.
        login("102"); // holds every right but 0001, the module's 0701 among them
        ASSERT_TRUE(ShowMainFrame(
            app,
            [this](CQkDataType& type) {
                auto pUi = std::make_unique<NoteModuleUi>(type, app.YearFile().GetDatabase());
                // The raw pointer is taken before ownership passes to the frame, so ui is valid
                // only as long as the frame keeps its modules.
                ui = pUi.get();
                return pUi;
            },
            frame, commands));
    }
    // The frame is closed while the application, its year file and the module still exist.
    void TearDown() override { CloseMainFrame(app, frame); }
    // Called again within a test to change the operator under a running frame. A failed ASSERT
    // leaves only this helper, and the calling test goes on.
    void login(const QString& strOperatorNo)
    {
        ASSERT_TRUE(LoginWithRights(app, dir.file("2024.gzd"), strOperatorNo));
    }
    // Asks along the frame's command route for the state without running the command.
    bool enabled(int nId) const { return RouteUpdate(frame->commandRoute(), nId).enabled; }

    TempDir dir;
    MessageRecorder rec;
    TitledApp app;
    TestModule module{7};
    // Declared after app and module and so destroyed before them.
    std::unique_ptr<CQkMainFrm> frame;
    std::unique_ptr<CAdminCommands> commands;
    NoteModuleUi* ui = nullptr;
};
} // namespace

TEST_F(ModuleSeamTest, TheModulesWidgetSideRegistersItsTypePageAndSettings)
{
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(&ui->DataType(), &module);
    EXPECT_EQ(frame->documentTemplates(), QList<DocumentTemplate*>{ui->noteType});
    EXPECT_EQ(frame->TemplateBox()->tabControl()->widget(0), ui->m_pWnd);
    EXPECT_EQ(frame->TemplateBox()->tabControl()->tabText(0), "便笺");
    EXPECT_EQ(frame->currentModuleTarget(), ui);

    QMenu* settings = frame->defaultMenu(MenuRole::Settings);
    ASSERT_TRUE(settings->menuAction()->isVisible());
    ASSERT_EQ(settings->actions().size(), 3);
    QAction* item = settings->actions().first();
    EXPECT_EQ(item->text(), "便笺设置 ...");
    // Brings the enabled state up to date first; trigger() on a disabled QAction does nothing.
    frame->commandTable()->updateActions(settings->actions());
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    EXPECT_EQ(ui->calls, QStringList{"settings"}) << "the menu item reaches the module through the route";
}

TEST_F(ModuleSeamTest, NewAndOpenReachTheSelectedModule)
{
    frame->ShowTemplateBox(false);
    // The first FileNew only brings the box back and still returns true. It does not reach the
    // module, so the second call is the one that makes a document.
    EXPECT_TRUE(frame->executeCommand(Cmd::FileNew));
    EXPECT_TRUE(frame->IsTemplateBoxVisible()) << "a hidden box comes up first";
    EXPECT_TRUE(ui->calls.isEmpty());

    EXPECT_TRUE(frame->executeCommand(Cmd::FileNew));
    EXPECT_TRUE(frame->executeCommand(Cmd::FileOpen));
    FlushEvents();
    EXPECT_EQ(ui->calls, QStringList({"new", "open"}));
    // New and Open both create a document of the one type, hence two.
    EXPECT_EQ(ui->noteType->documents().size(), 2);
    EXPECT_TRUE(frame->IsDocumentOpen());

    // There is a single module at index 0, so index 3 leaves none selected.
    frame->TemplateBox()->SelectTab(3);
    EXPECT_TRUE(frame->executeCommand(Cmd::FileNew)) << "no module selected: nothing happens";
    // Still the two calls from above; the last FileNew added none.
    EXPECT_EQ(ui->calls.size(), 2);
}

TEST_F(ModuleSeamTest, ModuleCommandsNeedTheRightAndNoDocumentOpen)
{
    EXPECT_TRUE(enabled(kNoteSettings));

    Document* document = OpenPlainDocument(ui->noteType);
    ASSERT_TRUE(frame->IsDocumentOpen());
    EXPECT_FALSE(enabled(kNoteSettings)) << "any document window disables the module's settings";
    // The execution is refused as well, not just the menu item greyed, so a command started some
    // other way is stopped too.
    EXPECT_FALSE(frame->executeCommand(kNoteSettings));
    document->closeDocument();
    // Pending events are run so that the closed document's window is really gone before the state
    // is asked again.
    FlushEvents();
    EXPECT_TRUE(enabled(kNoteSettings));

    // The frame is not rebuilt, so the rights must be looked up at each query and not remembered
    // from its creation.
    login("101"); // the manager holds 0001 only
    EXPECT_FALSE(enabled(kNoteSettings));
    EXPECT_FALSE(frame->executeCommand(kNoteSettings));
    EXPECT_TRUE(ui->calls.isEmpty());
}

TEST_F(ModuleSeamTest, AHandlerThatThrowsIsShownAndTheProgramGoesOn)
{
    // The exception from the database must end inside executeCommand, as a false result and
    // exactly one message. If it escaped, the test would fail at this line.
    EXPECT_FALSE(frame->executeCommand(kBrokenSettings));
    ASSERT_EQ(rec.texts().size(), 1);
    EXPECT_TRUE(rec.last().contains("NoSuchTable"))
        << "the engine's own message: " << rec.last().toStdString();
    // The same route is used again straight away, to show that the failed handler left it usable.
    EXPECT_TRUE(frame->executeCommand(kNoteSettings));
    EXPECT_EQ(ui->calls, QStringList{"settings"});
}

TEST_F(ModuleSeamTest, TheLogViewIsOfferedByAModuleThatHasIt)
{
    // SetUp logged in 102, who lacks right 0001; the log is tried as 101, who holds it.
    login("101");
    EXPECT_TRUE(enabled(AdminCmd::ViewLog));
    EXPECT_TRUE(frame->executeCommand(AdminCmd::ViewLog));
    EXPECT_EQ(ui->calls, QStringList{"log"});
}

// Regression: 打印设置 opened the print dialog, whose 打印 button printed nothing;
// where the machine has a printer (here one of the test's own, where cupsd is
// installed) the file chosen was the system's default queue.
TEST_F(ModuleSeamTest, PrintSetupChoosesPrinterAndPaperAlsoFromAList)
{
    TestPrintServer server;
    QStringList buttons;
    int nDialogs = 0;
    // executeCommand blocks in the dialog's own event loop, where the timer still fires, so the
    // answer has to be given from there.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        // The cast gives null when no modal window is up or when it is another kind of dialog; the
        // timer then simply tries again.
        auto* pDlg = qobject_cast<CPrintSetupDlg*>(QApplication::activeModalWidget());
        if (!pDlg)
            return;
        // The second dialog is the one opened from the list. It is only counted and cancelled, so
        // the choice made in the first stays.
        if (++nDialogs > 1) {
            pDlg->reject();
            return;
        }
        for (const QPushButton* pButton : pDlg->findChildren<QPushButton*>())
            buttons << pButton->text();
        auto* pPrinters = pDlg->findChild<QComboBox*>(QStringLiteral("printers"));
        pPrinters->setCurrentIndex(pPrinters->findText(PrintToFileName()));
        auto* pPapers = pDlg->findChild<QComboBox*>(QStringLiteral("papers"));
        // Matched by its beginning, so the rest of the entry after the bracket does not matter.
        pPapers->setCurrentIndex(pPapers->findText(QStringLiteral("A5 ("), Qt::MatchStartsWith));
        pDlg->findChild<QRadioButton*>(QStringLiteral("landscape"))->setChecked(true);
        pDlg->accept();
    });
    // The timer repeats every 10 ms, so the same handler serves both dialogs.
    answer.start(10);
    EXPECT_TRUE(enabled(Cmd::FilePrintSetup));
    EXPECT_TRUE(frame->executeCommand(Cmd::FilePrintSetup));
    EXPECT_EQ(buttons, QStringList({"确定", "取消"}));
    // The choice is read from the shared printer object and not from the dialog, since that is
    // what a later print job uses.
    const QPrinter& printer = AppPrinter::Instance().Printer();
    EXPECT_TRUE(IsPdfOutput(printer));
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A5);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);

    // This list stands outside the frame, so the count of 2 shows that it opens the setup dialog
    // without the command route.
    CQkListCtrl list;
    list.OnPrintSetup();
    EXPECT_EQ(nDialogs, 2);
}
