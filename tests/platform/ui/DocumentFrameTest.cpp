/*
 * Drives a main window through the life of its documents: opening, editing, closing with or
 * without a question, routing commands, merging menus and keys, and splitting panes. The fixture
 * builds a new main window and note type for each test and takes them down again afterwards.
 * Opening and closing leave work for the event loop, so FlushEvents comes between such a step and
 * the checks that depend on it. Where a question may come up, a MessageRecorder is given the
 * answers beforehand and then tells how many questions were asked.
 */
#include "DocViewFixture.h"

#include "platform/CommandIds.h"
#include "platform/MessageRecorder.h"
#include "platform/ui/CommandTable.h"
#include "platform/ui/PaneSplitter.h"

#include "support/ShortcutKey.h"

#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QToolBar>

#include <gtest/gtest.h>

#include <memory>

namespace {
// A main window with one note type, shown on the offscreen screen.
class DocumentFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        main = std::make_unique<TestMainFrame>();
        type = NewNoteTemplate(QStringLiteral("便笺"));
        // The {0} entry takes a place among the bar's actions as well, so save is found at index 0
        // and the toggle at index 2.
        type->addToolBar(
            QStringLiteral("便笺"),
            {{Cmd::FileSave, QStringLiteral("保存(&S)\tCtrl+S")}, {0}, {kToggle, QStringLiteral("切换")}});
        main->addDocumentTemplate(type);
        main->resize(800, 600);
        main->show();
    }
    void TearDown() override
    {
        // The window goes first and the event loop runs after it, so that deletions it deferred
        // are done before the next test builds its own window.
        main.reset();
        FlushEvents();
    }

    // Opens through the template, as the program does, and flushes so that the frame is active on
    // return. The cast holds because NewNoteTemplate's factory makes NoteDocument objects.
    NoteDocument* open()
    {
        auto* pDocument = static_cast<NoteDocument*>(type->openDocument());
        FlushEvents();
        return pDocument;
    }
    // Needs a document with at least one view, since first() may not be called on an empty list.
    // The cast relies on the view factory of NewNoteTemplate.
    static NoteView* firstView(Document* pDocument)
    {
        return static_cast<NoteView*>(pDocument->views().first());
    }

    static constexpr int kToggle = 40001;
    std::unique_ptr<TestMainFrame> main;
    NoteTemplate* type = nullptr;
};
} // namespace

TEST_F(DocumentFrameTest, OpenedDocumentHasAMaximisedWindowWithItsOwnBars)
{
    NoteDocument* pDocument = open();
    ASSERT_NE(pDocument, nullptr);
    EXPECT_EQ(type->documents(), QList<Document*>({pDocument}));
    EXPECT_EQ(pDocument->title(), QStringLiteral("便笺1"));

    ChildFrame* pFrame = main->activeFrame();
    ASSERT_NE(pFrame, nullptr);
    EXPECT_TRUE(pFrame->isMaximized());
    EXPECT_EQ(pFrame->windowTitle(), QStringLiteral("便笺1"));
    EXPECT_EQ(pFrame->document(), pDocument);
    EXPECT_EQ(pFrame->toolBars().size(), 1);
    EXPECT_NE(pFrame->statusBar(), nullptr);
    EXPECT_EQ(main->activeView(), pDocument->views().first());
    EXPECT_EQ(firstView(pDocument)->nUpdates, 1); // the initial update

    // The frame follows a title set after opening, not just the one it started with.
    pDocument->setTitle(QStringLiteral("工资表"));
    EXPECT_EQ(pFrame->windowTitle(), QStringLiteral("工资表"));
    // Numbering goes on from the documents opened so far: the first one is no longer called 便笺1,
    // yet the next is still number 2.
    EXPECT_EQ(open()->title(), QStringLiteral("便笺2"));
}

TEST_F(DocumentFrameTest, ModifiedFlagIsAnnouncedOnChangeOnly)
{
    NoteDocument* pDocument = open();
    // Both edits call setModified(), but only the first changes the flag. The second adds nothing,
    // and setModified(false) adds the closing entry, which gives {true, false}.
    QList<bool> seen;
    QObject::connect(pDocument, &Document::modifiedChanged, [&](bool b) { seen << b; });
    pDocument->edit(QStringLiteral("甲"), nullptr);
    pDocument->edit(QStringLiteral("乙"), nullptr);
    pDocument->setModified(false);
    EXPECT_EQ(seen, QList<bool>({true, false}));
}

TEST_F(DocumentFrameTest, ClosingAsksToSaveAndFollowsTheAnswer)
{
    struct Case
    {
        const char* name;
        bool readOnly;
        bool modified;
        bool saveSucceeds;
        // Handed to the recorder before the window closes; empty where no question is expected.
        QList<int> answers;
        int questions;
        int saves;
        bool stillOpen;
    } cases[] = {
        {"Yes saves and closes", false, true, true, {Msg::IdYes}, 1, 1, false},
        {"Yes with a failing save keeps the window", false, true, false, {Msg::IdYes}, 1, 1, true},
        {"No discards and closes", false, true, true, {Msg::IdNo}, 1, 0, false},
        {"Cancel keeps the window", false, true, true, {Msg::IdCancel}, 1, 0, true},
        {"unmodified closes without a question", false, false, true, {}, 0, 0, false},
        {"read-only closes without a question", true, true, true, {}, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NoteDocument* pDocument = open();
        pDocument->setReadOnly(c.readOnly);
        pDocument->bSaveSucceeds = c.saveSucceeds;
        if (c.modified)
            pDocument->edit(QStringLiteral("改过"), nullptr);
        // A QPointer turns null when its object is destroyed, which tells a window that is really
        // gone from one that is merely hidden. The raw pDocument may not be used after the close
        // unless the case keeps the window.
        QPointer<ChildFrame> pFrame = main->activeFrame();
        QPointer<Document> pGuard = pDocument;
        // Copied now, because the document may be deleted by the time the question's text is
        // compared. The title also differs from case to case, as each one opens a new document.
        const QString strTitle = pDocument->title();

        MessageRecorder recorder;
        recorder.answer(c.answers);
        pFrame->close();
        FlushEvents();

        EXPECT_EQ(recorder.texts().size(), c.questions);
        if (c.questions > 0) {
            EXPECT_EQ(recorder.last(), QStringLiteral("是否保存对“%1”的修改？").arg(strTitle));
            // The low four bits hold the choice of buttons; the mask keeps other flags, such as an
            // icon, out of the comparison.
            EXPECT_EQ(recorder.flags().last() & 0xF, unsigned(Msg::YesNoCancel));
        }
        EXPECT_EQ(pFrame.isNull(), !c.stillOpen);
        EXPECT_EQ(pGuard.isNull(), !c.stillOpen);
        if (c.stillOpen) {
            // The save count can be read only in this branch, where the document still lives. With
            // a failing save it is 1 and the document stays modified; with Cancel it is 0.
            EXPECT_EQ(pDocument->nSaves, c.saves);
            EXPECT_TRUE(pDocument->isModified());
            EXPECT_EQ(type->documents().size(), 1);
            // Removes the document that the case kept, so that the next case starts with none
            // open.
            pDocument->closeDocument();
            FlushEvents();
        }
        EXPECT_TRUE(type->documents().isEmpty());
    }
}

TEST_F(DocumentFrameTest, OnlyTheLastWindowOfADocumentAsks)
{
    NoteDocument* pDocument = open();
    pDocument->edit(QStringLiteral("改过"), nullptr);
    // Opens a second frame on the same document. While there are two, their titles carry the
    // suffixes :1 and :2; the suffix goes when one frame is left.
    ASSERT_TRUE(main->executeCommand(Cmd::WindowNew));
    FlushEvents();
    const QList<ChildFrame*> frames = type->frames(pDocument);
    ASSERT_EQ(frames.size(), 2);
    EXPECT_EQ(frames[0]->windowTitle(), QStringLiteral("便笺1:1"));
    EXPECT_EQ(frames[1]->windowTitle(), QStringLiteral("便笺1:2"));

    MessageRecorder recorder;
    // One Cancel is enough for both closes. The first must not ask, as the other window still
    // shows the document, so the answer is left for the second, where it keeps the window open.
    recorder.answer({Msg::IdCancel});
    frames[1]->close();
    FlushEvents();
    EXPECT_TRUE(recorder.texts().isEmpty());
    EXPECT_EQ(pDocument->views().size(), 1);
    EXPECT_EQ(frames[0]->windowTitle(), QStringLiteral("便笺1"));

    frames[0]->close();
    FlushEvents();
    EXPECT_EQ(recorder.texts().size(), 1);
    EXPECT_EQ(type->frames(pDocument).size(), 1); // Cancel
}

// Ctrl+F4 closes the active document window as its close box does: a
// second window of a document goes without a question, the last one asks.
// A type that gives the key a command of its own keeps it.
TEST_F(DocumentFrameTest, CtrlF4ClosesTheActiveDocumentWindow)
{
    NoteDocument* pDocument = open();
    pDocument->edit(QStringLiteral("改过"), nullptr);
    ASSERT_TRUE(main->executeCommand(Cmd::WindowNew));
    FlushEvents();
    ASSERT_EQ(type->frames(pDocument).size(), 2);
    // Qt matches a window's shortcuts only while that window is active, so this has to come before
    // the key presses.
    main->activateWindow();
    FlushEvents();
    MessageRecorder recorder;
    // The single No has to last over the first Ctrl+F4, which closes one of two windows without
    // asking. The second press closes the last window, uses the answer and discards the change.
    recorder.answer({Msg::IdNo});
    EXPECT_TRUE(PressShortcut(Qt::Key_F4, Qt::ControlModifier));
    FlushEvents();
    EXPECT_EQ(type->frames(pDocument).size(), 1);
    EXPECT_TRUE(recorder.texts().isEmpty());
    EXPECT_TRUE(PressShortcut(Qt::Key_F4, Qt::ControlModifier));
    FlushEvents();
    EXPECT_EQ(recorder.texts().size(), 1);
    EXPECT_EQ(main->activeFrame(), nullptr);

    QStringList log;
    NoteTemplate* pReport = NewNoteTemplate(QStringLiteral("报表"));
    // The type's own Ctrl+F4 takes the place of the main window's. The key then runs kToggle,
    // which writes one log entry, and the document window stays open.
    pReport->setShortcuts({{QStringLiteral("Ctrl+F4"), kToggle}});
    pReport->handle(QStringLiteral("报表"), {kToggle}, &log);
    main->addDocumentTemplate(pReport);
    pReport->openDocument();
    FlushEvents();
    EXPECT_TRUE(PressShortcut(Qt::Key_F4, Qt::ControlModifier));
    EXPECT_EQ(log, QStringList{"报表"});
    EXPECT_NE(main->activeFrame(), nullptr);
}

TEST_F(DocumentFrameTest, CloseCommandAndMainWindowCloseAskToo)
{
    NoteDocument* pDocument = open();
    pDocument->edit(QStringLiteral("改过"), nullptr);
    QPointer<Document> pGuard = pDocument;
    MessageRecorder recorder;

    // One Cancel is for the close command and one for closing the main window. executeCommand
    // still returns true, because the command was carried out even though the user cancelled;
    // close() returns false, because the window refused.
    recorder.answer({Msg::IdCancel, Msg::IdCancel});
    EXPECT_TRUE(main->executeCommand(Cmd::FileClose));
    EXPECT_FALSE(main->close());
    FlushEvents();
    EXPECT_FALSE(pGuard.isNull());
    EXPECT_TRUE(main->isVisible());

    recorder.answer({Msg::IdNo});
    EXPECT_TRUE(main->executeCommand(Cmd::FileClose));
    FlushEvents();
    EXPECT_TRUE(pGuard.isNull());
    EXPECT_EQ(main->activeFrame(), nullptr);
    // The recorder counts over the whole test: two questions cancelled and one answered No.
    EXPECT_EQ(recorder.texts().size(), 3);
}

TEST_F(DocumentFrameTest, CommandsGoViewDocumentTypeFrameMainApplication)
{
    QStringList log;
    Recording<CommandTarget> application;
    main->setApplicationTarget(&application);
    NoteDocument* pDocument = open();
    NoteView* pView = firstView(pDocument);
    auto* pFrame = static_cast<NoteFrame*>(main->activeFrame());

    // Command 100 + k is handled by the targets from level k of the route on.
    const QList<int> all = {100, 101, 102, 103, 104, 105};
    // Each target further along gets one id more, so most ids have several handlers and the log
    // shows which came first. For example, 102 is handled by type, frame, main and application,
    // and the entry must be "type".
    pView->handle("view", all.mid(0, 1), &log);
    pDocument->handle("document", all.mid(0, 2), &log);
    type->handle("type", all.mid(0, 3), &log);
    pFrame->handle("frame", all.mid(0, 4), &log);
    main->handle("main", all.mid(0, 5), &log);
    application.handle("application", all, &log);

    for (int nId : all)
        EXPECT_TRUE(main->executeCommand(nId));
    // No target handles 106, so the route runs out and the call reports false.
    EXPECT_FALSE(main->executeCommand(106));
    EXPECT_EQ(log, QStringList({"view", "document", "type", "frame", "main", "application"}));

    // Without a document window the route starts at the main window.
    log.clear();
    pDocument->closeDocument();
    FlushEvents();
    for (int nId : all)
        main->executeCommand(nId);
    // View, document, type and frame have dropped out. Main has handlers for 100 to 104 and takes
    // those five; 105 is known to the application alone.
    EXPECT_EQ(log, QStringList({"main", "main", "main", "main", "main", "application"}));
}

TEST_F(DocumentFrameTest, UpdateHandlersSetMenuAndToolbarState)
{
    QStringList log;
    const int kRename = 40002;
    // The separator counts as an action here too: toggle is item 0, rename 1, the separator 2 and
    // save 3.
    main->addMenu(MenuRole::Edit, QStringLiteral("编辑(&E)"),
                  {{kToggle, QStringLiteral("切换")},
                   {kRename, QStringLiteral("旧名")},
                   {0},
                   {Cmd::FileSave, QStringLiteral("保存(&S)")}});
    NoteDocument* pDocument = open();
    NoteView* pView = firstView(pDocument);
    bool bOn = false;
    pView->handle("toggle", {kToggle}, &log);
    // bOn is captured by reference, so changing it later changes what the next refresh shows,
    // without a new handler.
    pView->handleUpdate(kToggle, [&](CommandState& state) { state.checked = bOn; });
    pDocument->handle("rename", {kRename}, &log);
    pDocument->handleUpdate(kRename, [](CommandState& state) { state.text = QStringLiteral("新名"); });

    QMenu* pMenu = main->defaultMenu(MenuRole::Edit);
    const QList<QAction*> items = pMenu->actions();
    ASSERT_EQ(items.size(), 4);
    bOn = true;
    pDocument->setReadOnly(true);
    // The menu refreshes its items when it is about to show. Emitting the signal by hand does this
    // without opening a popup, which would wait for input.
    emit pMenu->aboutToShow();
    EXPECT_TRUE(items[0]->isChecked());
    EXPECT_EQ(items[1]->text(), QStringLiteral("新名"));
    EXPECT_FALSE(items[3]->isEnabled()); // save of a read-only document

    // A disabled command does nothing, even from a key.
    EXPECT_FALSE(main->executeCommand(Cmd::FileSave));
    EXPECT_EQ(pDocument->nSaves, 0);

    QToolBar* pBar = main->activeFrame()->toolBars().first();
    bOn = false;
    // Tool bars have no moment of opening as menus do, so they are refreshed by this call. Save is
    // disabled here as well, since the document is still read-only.
    main->updateToolBars();
    const QList<QAction*> buttons = pBar->actions();
    EXPECT_FALSE(buttons[0]->isEnabled());
    EXPECT_FALSE(buttons[2]->isChecked());
    EXPECT_EQ(buttons[2]->toolTip(), QStringLiteral("切换"));
    // The tool bar's text was "保存(&S)\tCtrl+S"; the tooltip leaves out the access key in brackets
    // and the shortcut after the tab.
    EXPECT_EQ(buttons[0]->toolTip(), QStringLiteral("保存"));
    // A button or menu item pointed at names its command in the window's
    // status bar as well.
    ChildFrame* pFrame = main->activeFrame();
    buttons[0]->showStatusText(pBar);
    EXPECT_EQ(pFrame->statusBar()->currentMessage(), QStringLiteral("保存"));
    EXPECT_EQ(items[1]->statusTip(), QStringLiteral("新名")) << "the prompt follows the text";
    // With the main window's status bar hidden behind the document window's,
    // a menu's prompt goes to the document window's.
    main->statusBar()->hide();
    items[1]->showStatusText(main->menuBar());
    EXPECT_EQ(pFrame->statusBar()->currentMessage(), QStringLiteral("新名"));

    // With no document the view's commands are nobody's: disabled.
    pDocument->closeDocument();
    FlushEvents();
    emit pMenu->aboutToShow();
    EXPECT_FALSE(items[0]->isEnabled());
}

TEST_F(DocumentFrameTest, MenusAndKeysOfTheActiveTypeAreMergedByRole)
{
    const QList<CommandItem> none;
    // The menus are left empty because only their titles and order are compared.
    main->addMenu(MenuRole::File, QStringLiteral("系统"), none);
    main->addMenu(MenuRole::Settings, QStringLiteral("设置"), none);
    main->addMenu(MenuRole::View, QStringLiteral("查看"), none);
    QMenu* pWindow = main->addMenu(MenuRole::Window, QStringLiteral("窗口"), none);
    main->addMenu(MenuRole::Help, QStringLiteral("帮助"), none);
    main->setShortcuts({{QStringLiteral("F2"), 3001}, {QStringLiteral("Ctrl+N"), Cmd::FileNew}});

    NoteTemplate* pReport = NewNoteTemplate(QStringLiteral("报表"));
    pReport->addMenu(MenuRole::File, QStringLiteral("报表文件"), none);
    pReport->addMenu(MenuRole::Edit, QStringLiteral("报表编辑"), none);
    pReport->addMenu(MenuRole::Other, QStringLiteral("格式"), none);
    pReport->addMenu(MenuRole::View, QStringLiteral("报表查看"), none);
    // F2 is also a key of the main window, with command 3001, so it shows which side wins.
    // Ctrl+Return belongs to this type alone.
    pReport->setShortcuts({{QStringLiteral("F2"), 43313}, {QStringLiteral("Ctrl+Return"), 33359}});
    main->addDocumentTemplate(pReport);
    NoteTemplate* pLog = NewNoteTemplate(QStringLiteral("日志"));
    pLog->addMenu(MenuRole::Help, QStringLiteral("日志帮助"), none);
    // This type takes a main menu away without putting one of its own in its place.
    pLog->dropMainMenu(MenuRole::Settings);
    main->addDocumentTemplate(pLog);

    const auto barTitles = [&] {
        QStringList titles;
        for (QAction* pAction : main->menuBar()->actions())
            titles << pAction->text();
        return titles;
    };
    // Gives each window action as key=command. Sorting makes the result independent of the order
    // in which actions were added. The main window's Ctrl+F4 reads 0, as it carries no command id,
    // and 57600 is Cmd::FileNew.
    const auto keys = [&] {
        QStringList result;
        for (QAction* pAction : main->actions())
            result << pAction->shortcut().toString() + "=" +
                          QString::number(CommandTable::commandId(pAction));
        result.sort();
        return result;
    };
    const QStringList defaults = {"系统", "设置", "查看", "窗口", "帮助"};
    EXPECT_EQ(barTitles(), defaults);
    EXPECT_EQ(keys(), QStringList({"Ctrl+F4=0", "Ctrl+N=57600", "F2=3001"}));

    Document* pReportDoc = pReport->openDocument();
    FlushEvents();
    // File and View are replaced where they stand. Edit and 格式 have no counterpart in the main
    // window and are placed by role between File and Settings; the other menus remain.
    EXPECT_EQ(barTitles(), QStringList({"报表文件", "报表编辑", "格式", "设置", "报表查看", "窗口", "帮助"}));
    // F2 has moved from 3001 to the type's 43313, while Ctrl+N, which the type does not redefine,
    // keeps the main window's command.
    EXPECT_EQ(keys(), QStringList({"Ctrl+F4=0", "Ctrl+N=57600", "Ctrl+Return=33359", "F2=43313"}));

    Document* pLogDoc = pLog->openDocument();
    FlushEvents();
    // Nothing of the report's menus is left: each merge starts from the main window's own set.
    // Settings is dropped and Help replaced.
    EXPECT_EQ(barTitles(), QStringList({"系统", "查看", "窗口", "日志帮助"}));
    EXPECT_EQ(keys(), QStringList({"Ctrl+F4=0", "Ctrl+N=57600", "F2=3001"}));

    // Back to the report window, then the last window closes.
    pReport->frames(pReportDoc).first()->activateFrame();
    FlushEvents();
    EXPECT_EQ(barTitles().first(), QStringLiteral("报表文件"));

    // The window menu lists the open windows, the active one checked.
    emit pWindow->aboutToShow();
    QStringList windowItems;
    for (QAction* pAction : pWindow->actions())
        if (!pAction->isSeparator())
            windowItems << pAction->text() + (pAction->isChecked() ? "*" : "");
    EXPECT_EQ(windowItems, QStringList({"&1 报表1*", "&2 日志1"}));

    pReportDoc->closeDocument();
    FlushEvents();
    // Closing the report makes the log window active, so the bar must change to that type's menus
    // before it returns to the defaults.
    EXPECT_EQ(barTitles().last(), QStringLiteral("日志帮助"));
    pLogDoc->closeDocument();
    FlushEvents();
    EXPECT_EQ(barTitles(), defaults);
    EXPECT_EQ(keys(), QStringList({"Ctrl+F4=0", "Ctrl+N=57600", "F2=3001"}));
}

// Regression: windows 10 and on took the key 1 of window 1 with theirs, and a
// title's "&" became a key.
TEST_F(DocumentFrameTest, TheWindowListGivesKeysToTheFirstNineOnly)
{
    const QList<CommandItem> none;
    QMenu* pWindow = main->addMenu(MenuRole::Window, QStringLiteral("窗口"), none);
    NoteTemplate* pNotes = NewNoteTemplate(QStringLiteral("报表"));
    main->addDocumentTemplate(pNotes);
    QList<Document*> docs;
    for (int i = 0; i < 10; ++i)
        docs.append(pNotes->openDocument());
    FlushEvents();
    // The bare "&" in this title must be doubled in the menu, where Qt draws "&&" as one ampersand
    // and takes a single one as marking the access key.
    pNotes->frames(docs.first()).first()->setWindowTitle(QStringLiteral("A&B"));
    emit pWindow->aboutToShow();
    QStringList items;
    for (QAction* pAction : pWindow->actions())
        if (!pAction->isSeparator())
            items << pAction->text();
    ASSERT_EQ(items.size(), 10);
    EXPECT_EQ(items[0], QStringLiteral("&1 A&&B"));
    // Index 8 is the ninth window, the last with a digit of its own. Index 9 is the tenth and has
    // its number without "&", so it claims no key.
    EXPECT_TRUE(items[8].startsWith(QStringLiteral("&9 "))) << items[8].toStdString();
    EXPECT_TRUE(items[9].startsWith(QStringLiteral("10 "))) << items[9].toStdString();
    for (Document* pDoc : docs)
        pDoc->closeDocument();
    FlushEvents();
}

TEST_F(DocumentFrameTest, EveryViewOfADocumentRereadsAfterAChange)
{
    NoteDocument* pDocument = open();
    ASSERT_TRUE(main->executeCommand(Cmd::WindowNew));
    FlushEvents();
    ASSERT_EQ(pDocument->views().size(), 2);
    auto* pFirst = static_cast<NoteView*>(pDocument->views()[0]);
    auto* pSecond = static_cast<NoteView*>(pDocument->views()[1]);
    EXPECT_EQ(main->activeView(), pSecond);

    // The sender is left out of the update, so pFirst still shows the empty text of its initial
    // update. With nullptr as sender, as in the next edit, no view is left out.
    pDocument->edit(QStringLiteral("新内容"), pFirst); // pFirst made the change and shows it already
    EXPECT_EQ(pSecond->shown, QStringLiteral("新内容"));
    EXPECT_EQ(pFirst->shown, QString());
    pDocument->edit(QStringLiteral("再改"), nullptr);
    EXPECT_EQ(pFirst->shown, QStringLiteral("再改"));
    EXPECT_EQ(pSecond->shown, QStringLiteral("再改"));
}

TEST_F(DocumentFrameTest, SplitterPanesAreViewsOfTheSameDocument)
{
    // A frame whose client is split into panes, as the report window is.
    class SplitFrame : public ChildFrame
    {
    public:
        PaneSplitter* pSplitter = nullptr;

    protected:
        // The splitter gets a way to make views instead of one finished view, so each pane it adds
        // can have its own view of the same document. The lambda keeps plain pointers, so template
        // and document must outlive its last call.
        QWidget* createClient(DocumentTemplate* pTemplate, Document* pDocument) override
        {
            pSplitter = new PaneSplitter([pTemplate, pDocument] { return pTemplate->createView(pDocument); });
            return pSplitter;
        }
    };
    auto* pType = new DocumentTemplate(
        QStringLiteral("报表"), [] { return new NoteDocument; }, [] { return new NoteView; },
        [] { return new SplitFrame; });
    main->addDocumentTemplate(pType);
    auto* pDocument = static_cast<NoteDocument*>(pType->openDocument());
    FlushEvents();
    auto* pFrame = static_cast<SplitFrame*>(main->activeFrame());
    PaneSplitter* pSplitter = pFrame->pSplitter;
    EXPECT_EQ(pDocument->views().size(), 1);

    pSplitter->split(2, 2);
    FlushEvents();
    EXPECT_EQ(pSplitter->rowCount(), 2);
    EXPECT_EQ(pSplitter->columnCount(), 2);
    ASSERT_EQ(pDocument->views().size(), 4);
    // Panes are numbered row by row: with two columns, pane (1, 0) has index 1 * 2 + 0 = 2. A row
    // outside the grid gives nullptr.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(pSplitter->paneIndex(pSplitter->pane(i / 2, i % 2)), i);
    EXPECT_EQ(pSplitter->pane(2, 0), nullptr);

    pDocument->edit(QStringLiteral("合计"), nullptr);
    for (DocumentView* pView : pDocument->views())
        EXPECT_EQ(static_cast<NoteView*>(pView)->shown, QStringLiteral("合计"));

    pSplitter->pane(0, 0)->setFocus();
    pSplitter->activateNextPane();
    EXPECT_EQ(pSplitter->paneIndex(pSplitter->focusWidget()), 1);
    // Passing true goes backwards: from pane 1 to pane 0, and from there round to the last one,
    // pane 3.
    pSplitter->activateNextPane(true);
    pSplitter->activateNextPane(true);
    EXPECT_EQ(pSplitter->paneIndex(pSplitter->focusWidget()), 3);

    // A closed pane that had the keys hands them to the one left in its
    // column, then its row: they went nowhere until a click.
    pSplitter->split(1, 2);
    EXPECT_EQ(pDocument->views().size(), 2);
    EXPECT_EQ(pSplitter->focusWidget(), pSplitter->pane(0, 1));
    pSplitter->split(1, 1);
    EXPECT_EQ(pDocument->views().size(), 1);
    EXPECT_EQ(pSplitter->focusWidget(), pSplitter->pane(0, 0));
}
