/*
 * Runs the report view's commands on a document loaded from a database: clipboard, inserting and
 * deleting rows, the summary dialog, and saving while child tables exist. open() stores a report,
 * opens it through the template and sets pDoc and pView, on which enabled(), cell() and
 * runWithDialog() depend, so it has to run before them. Tests set the selection through
 * short-lived TestEdit objects, send a command to the view and then read the document back. Modal
 * dialogs are answered from a zero timer that fires inside the dialog's own event loop.
 */
#include "ReportFormula.h"

#include "platform/CommandIds.h"
#include "platform/Gbk.h"
#include "platform/ui/MainFrame.h"
#include "report/BbSummaryRun.h"
#include "report/QkbbDoc.h"
#include "report/ui/BbSummaryDlg.h"
#include "report/ui/QkbbChildFrm.h"
#include "report/ui/QkbbDocTemplate.h"
#include "report/ui/QkbbView.h"
#include "report/ui/RowColDlg.h"

#include "support/PleaseWaitWatch.h"
#include "support/ShortcutKey.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>

// A report of the data file open in its window: the clipboard, rows and
// columns and the summary through the view's commands.
class ReportGridCommandsTest : public ReportFormulaTest
{
protected:
    void SetUp() override
    {
        ReportFormulaTest::SetUp();
        pTemplate = new CQkbbDocTemplate([this] { return &db; });
        main.addDocumentTemplate(pTemplate);
        main.resize(900, 700);
        main.show();
    }

    void TearDown() override
    {
        // Null when open() never ran or failed. The document goes before the base fixture is torn
        // down, since the template's callback hands out the address of that fixture's db.
        if (pDoc)
            pDoc->closeDocument();
        ReportFormulaTest::TearDown();
    }

    void open(CQkbbData data, int nNo = 1, const QString& sub = QString())
    {
        // The data is saved and then loaded again by the template, so a test sees what survived
        // the database. A failed ASSERT returns from open() alone and leaves pDoc or pView null
        // for the caller.
        ASSERT_TRUE(data.SaveToDatabase(nNo, sub, false, &db));
        pDoc = pTemplate->OpenReportDocument({QString(), 1, nNo, sub, false, true});
        ASSERT_NE(pDoc, nullptr);
        WatchInvariants(*pDoc);
        auto* pFrame = qobject_cast<CQkbbChildFrm*>(pTemplate->frames(pDoc).value(0));
        ASSERT_NE(pFrame, nullptr);
        pView = pFrame->Panes().value(0);
        ASSERT_NE(pView, nullptr);
    }

    bool enabled(int nId)
    {
        CommandState state;
        state.id = nId;
        // The answer is whatever the view's update handler leaves in a fresh state.
        pView->onUpdateCommand(nId, state);
        return state.enabled;
    }

    // Runs command nId, answering its modal dialog with fill.
    template <typename Dialog> void runWithDialog(int nId, std::function<void(Dialog&)> fill)
    {
        bool bSeen = false;
        // Queued before onCommand() blocks in the dialog, so it fires once the dialog's loop runs
        // and the dialog is the active modal widget. The references it captures hold because
        // onCommand() returns only after the dialog has closed.
        QTimer::singleShot(0, [&] {
            auto* pDlg = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            ASSERT_NE(pDlg, nullptr);
            bSeen = true;
            fill(*pDlg);
            // A dialog that fill left open must be ended here, or its loop would keep onCommand()
            // from returning.
            if (pDlg->isVisible())
                pDlg->reject();
        });
        pView->onCommand(nId);
        // Fails when the command opened no dialog, or one of another type.
        EXPECT_TRUE(bSeen);
    }

    const QByteArray& cell(int nCol, int nRow) const
    {
        // Cells lie row by row: with 5 columns, cell(0, 4) is element 20.
        return pDoc->Data().arrCellText[nCol + nRow * pDoc->Data().nColNum];
    }

    MainFrame main;
    CQkbbDocTemplate* pTemplate = nullptr;
    CQkbbDoc* pDoc = nullptr;
    CQkbbView* pView = nullptr;
};

TEST_F(ReportGridCommandsTest, CopyAndPasteGoThroughTheSystemClipboard)
{
    CQkbbData data = makeReport(3, 4);
    const char* texts[] = {"a", "b", "c", "d", "e", "f"};
    // i / 3 gives the row and i % 3 the column, so "d" at i = 3 goes to element 4, the start of
    // row 1. The \x01 bytes separate the parts of a cell; the letter is part 0 and the parts after
    // it are empty.
    for (int i = 0; i < 6; ++i)
        data.arrCellText[(i / 3) * 4 + i % 3] = QByteArray(texts[i]) + "\x01\x01\x01";
    open(data);
    {
        // The braces end the edit before the command reads the selection.
        const TestEdit edit(*pDoc, {CQkbbChange::Selection, {}});
        edit.Data().nSelMode = SEL_CELLS;
        // Both corners belong to the rectangle: columns 0 to 2 and rows 0 to 1, six cells.
        edit.Data().rectSel = BbRect{0, 0, 2, 1};
    }
    ASSERT_TRUE(enabled(Cmd::EditCopy));
    pView->onCommand(Cmd::EditCopy);
    // Tabs stand between cells, and every row ends in a newline, the last one too.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("a\tb\tc\nd\te\tf\n"));

    {
        const TestEdit edit(*pDoc, {CQkbbChange::Selection, {}});
        edit.Data().nSelMode = SEL_NONE;
        edit.Data().nCurCol = 1;
        // Row 2 is the last of three, so only the first of the two pasted lines has a row to go
        // to.
        edit.Data().nCurRow = 2;
    }
    QGuiApplication::clipboard()->setText(QStringLiteral("甲\r\n乙"));
    ASSERT_TRUE(enabled(Cmd::EditPaste));
    pView->onCommand(Cmd::EditPaste);
    EXPECT_EQ(CQkbbData::GetCellPart(cell(1, 2), 0), ToGbk(QStringLiteral("甲")));
    // The copy before left no undo record; the paste adds exactly one.
    EXPECT_EQ(pDoc->UndoStack().UndoRecords().size(), 1);

    {
        const TestEdit edit(*pDoc, {CQkbbChange::Selection, {}});
        edit.Data().nSelMode = SEL_CELLS;
        edit.Data().rectSel = BbRect{0, 0, 0, 1};
        edit.Data().arrRanges = {BbRect{3, 2, 3, 2}};
    }
    EXPECT_FALSE(enabled(Cmd::EditCopy)) << "two Ctrl ranges";
    // The temporary lives to the end of this statement. With the extra range gone, rectSel alone
    // remains: column 0, rows 0 and 1.
    TestEdit(*pDoc, {CQkbbChange::Selection, {}}).Data().arrRanges.clear();
    pView->onCommand(Cmd::EditCut);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("a\nd\n"));
    // The cut emptied the cell that held "d".
    EXPECT_EQ(CQkbbData::GetCellPart(cell(0, 1), 0), QByteArray());
    EXPECT_TRUE(pDoc->isModified());
}

TEST_F(ReportGridCommandsTest, RowsAndColumnsThroughDialog825)
{
    open(makeReport(10, 5));
    // The document counts rows from 0 and the dialog from 1, so row 2 appears as 3 in field 1025.
    TestEdit(*pDoc, {CQkbbChange::Selection, {}}).Data().nCurRow = 2;
    ASSERT_TRUE(enabled(43302));
    runWithDialog<CRowColDlg>(43302, [](CRowColDlg& dlg) {
        EXPECT_EQ(dlg.findChild<QLineEdit*>(QStringLiteral("1025"))->text(), QStringLiteral("3"));
        // A step of -1 raises the row count by one; two steps insert two rows, and 10 become 12.
        dlg.StepUpDown(1030, -1);
        dlg.StepUpDown(1030, -1);
        dlg.findChild<QPushButton*>(QStringLiteral("1"))->click();
    });
    EXPECT_EQ(pDoc->Data().nRowNum, 12);
    // The rows went in before row 2, so the old row 2, whose first text is "2,0", now lies at row
    // 4.
    EXPECT_EQ(CQkbbData::GetCellPart(cell(0, 4), 0), "2,0");
    // Both rows wait as one entry until a save carries them over to the child tables.
    EXPECT_EQ(pDoc->Children().Pending().size(), 1);

    runWithDialog<CRowColDlg>(43317, [this](CRowColDlg& dlg) {
        // 20 is more than the 12 rows there are, so the dialog refuses and stays open;
        // runWithDialog() then rejects it.
        dlg.findChild<QLineEdit*>(QStringLiteral("1029"))->setText(QStringLiteral("20"));
        dlg.findChild<QPushButton*>(QStringLiteral("1"))->click();
        EXPECT_EQ(messages.last(), QStringLiteral("企图删除的行数太多！"));
        EXPECT_TRUE(dlg.isVisible());
    });
    EXPECT_EQ(pDoc->Data().nRowNum, 12) << "cancelled";

    // At 60 columns the command is no longer offered.
    TestEdit(*pDoc, {}).Data() = makeReport(12, 60);
    EXPECT_FALSE(enabled(43302));
    // Back to 5 columns, so that the width cannot be what disables the command in the next check.
    TestEdit(*pDoc, {}).Data() = makeReport(12, 5);
    // The other arguments repeat the document's own values; the last one alone takes the command
    // away.
    pDoc->SetSource(pDoc->DataFile(), pDoc->SavesToDatabase(), pDoc->ReportNo(), pDoc->SubNo(), true);
    EXPECT_FALSE(enabled(43302));
}

// Regression: the last rows deleted while the window showed them left it
// starting past the grid: no row, no cell, nothing to click until the
// thumb was dragged back.
TEST_F(ReportGridCommandsTest, DeletingTheRowsShownLeavesTheWindowOnTheRowsLeft)
{
    open(makeReport(80, 4));
    // Ctrl+End brings the view to the end of the 80 rows, which the deletion below then removes.
    QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
    QCoreApplication::sendEvent(pView, &end);
    ASSERT_GT(pView->TopRow(), 40);
    runWithDialog<CRowColDlg>(43317, [](CRowColDlg& dlg) {
        // Counted from 1, rows 31 to 80 go, which leaves 30.
        dlg.findChild<QLineEdit*>(QStringLiteral("1025"))->setText(QStringLiteral("31"));
        dlg.findChild<QLineEdit*>(QStringLiteral("1029"))->setText(QStringLiteral("50"));
        dlg.findChild<QPushButton*>(QStringLiteral("1"))->click();
    });
    ASSERT_EQ(pDoc->Data().nRowNum, 30);
    EXPECT_LE(pView->TopRow(), pDoc->Data().nCurRow);
    // The window shows rows: their numbers and cells are drawn.
    const QImage shown = pView->viewport()->grab().toImage();
    // Counts the pixels below the column header that differ from the background; a window standing
    // past the grid would have next to none.
    int nInk = 0;
    for (int y = pView->Geometry().HeaderSize().height(); y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            nInk += shown.pixelColor(x, y) != pView->palette().color(QPalette::Base) ? 1 : 0;
    EXPECT_GT(nInk, 1000);
}

// Tab runs through the dialog's edits row by row: start row, row count,
// start column, column count. Regression: Tab, 1 from the start row changed
// the start column and inserted nothing.
TEST_F(ReportGridCommandsTest, TabInDialog825GoesRowByRow)
{
    open(makeReport(4, 3));
    QStringList chain;
    runWithDialog<CRowColDlg>(43302, [&chain](CRowColDlg& dlg) {
        QApplication::setActiveWindow(&dlg);
        const auto press = [&dlg](int nKey, const QString& text = {}) {
            // The focus is asked for again at each press, so a key goes to wherever the last Tab
            // led.
            QKeyEvent event(QEvent::KeyPress, nKey, Qt::NoModifier, text);
            QApplication::sendEvent(dlg.focusWidget(), &event);
        };
        chain.append(dlg.focusWidget()->objectName());
        // Four Tabs after the first name make five entries, ending on button 1.
        for (int i = 0; i < 4; ++i) {
            press(Qt::Key_Tab);
            chain.append(dlg.focusWidget()->objectName());
        }
        dlg.findChild<QLineEdit*>(QStringLiteral("1025"))->setFocus();
        press(Qt::Key_Tab);
        // Selected so that the typed 1 replaces the count instead of joining its digits.
        qobject_cast<QLineEdit*>(dlg.focusWidget())->selectAll();
        press(Qt::Key_1, QStringLiteral("1"));
        dlg.findChild<QPushButton*>(QStringLiteral("1"))->click();
    });
    EXPECT_EQ(chain, (QStringList{"1025", "1029", "1027", "1031", "1"}));
    // The 1 landed in the row count: 4 rows become 5 and the 3 columns stay.
    EXPECT_EQ(pDoc->Data().nRowNum, 5);
    EXPECT_EQ(pDoc->Data().nColNum, 3);
}

TEST_F(ReportGridCommandsTest, SummaryDialogCancelAsksAboutAChangedProgram)
{
    open(makeReport(2, 2));
    CBbSummaryDlg dlg(pDoc, db.path(), QStringLiteral("gzd"));
    // One edit shows both texts: 1096 switches to the list of sources and 1094 back to the
    // program, which is why 1094 is disabled at first.
    auto* pEdit = dlg.findChild<QPlainTextEdit*>(QStringLiteral("1135"));
    EXPECT_TRUE(pEdit->toPlainText().startsWith(QStringLiteral("开始\n  文件 gzd")));
    EXPECT_FALSE(dlg.findChild<QPushButton*>(QStringLiteral("1094"))->isEnabled());
    dlg.findChild<QPushButton*>(QStringLiteral("1096"))->click();
    pEdit->setPlainText(QStringLiteral("list"));
    dlg.findChild<QPushButton*>(QStringLiteral("1094"))->click();
    EXPECT_TRUE(pEdit->toPlainText().startsWith(QStringLiteral("开始")));
    dlg.findChild<QPushButton*>(QStringLiteral("1096"))->click();
    EXPECT_EQ(pEdit->toPlainText(), QStringLiteral("list")) << "switching keeps both texts";

    // Queued in case a question does come. The list was edited, but only a changed program counts.
    messages.answer({Msg::IdNo});
    dlg.reject();
    EXPECT_TRUE(messages.texts().isEmpty()) << "an unchanged default program asks nothing";

    CBbSummaryDlg changed(pDoc, db.path(), QStringLiteral("gzd"));
    changed.findChild<QPlainTextEdit*>(QStringLiteral("1135"))
        ->setPlainText(QStringLiteral("开始 年度 2024 结束"));
    // A step of -1 raises the scale, here to ten times.
    changed.OnDeltaPosScale(-1);
    EXPECT_EQ(changed.findChild<QLineEdit*>(QStringLiteral("1045"))->text(), QStringLiteral("十  倍"));
    messages.answer({Msg::IdYes});
    changed.reject();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("汇总程序被改变，认可吗？")});
    // Yes stores the program although the dialog was rejected. The text is kept in GBK behind a
    // short prefix that ends in an ESC byte.
    EXPECT_EQ(pDoc->Data().sSumProgram, "121\x1B" + ToGbk(QStringLiteral("开始 年度 2024 结束")));
    EXPECT_TRUE(pDoc->isModified());
}

TEST_F(ReportGridCommandsTest, AConfirmedSummaryIsOneUndoStep)
{
    CQkbbData source = makeReport(2, 2);
    ASSERT_TRUE(source.SaveToDatabase(2, QString(), false, &db));
    CQkbbData child;
    child.nRowNum = child.nColNum = 2;
    // Only the first cell holds a number; the "x" stands in the last one.
    child.arrCellText = {"12", "", "", "x"};
    child.WriteBbInfo6(2, QStringLiteral("4"), true, &db);
    CQkbbData target = makeReport(2, 2);
    for (QByteArray& text : target.arrCellText)
        text = "\x01\x01\x01"; // no mother texts, which would keep the child layer empty
    open(target, 1, QStringLiteral("4"));
    ASSERT_TRUE(enabled(43323));
    const PleaseWaitWatch watch;
    runWithDialog<CBbSummaryDlg>(43323, [this](CBbSummaryDlg& dlg) {
        dlg.findChild<QPushButton*>(QStringLiteral("1096"))->click();
        // The same source is named on two lines. The result is 12 and not 24, so it counts once.
        dlg.findChild<QPlainTextEdit*>(QStringLiteral("1135"))
            ->setPlainText(db.path() + QStringLiteral("\\2\\4\n") + db.path() + QStringLiteral("\\2\\4"));
        dlg.findChild<QPushButton*>(QStringLiteral("1"))->click();
    });
    // Part 3 of a cell holds the child table's own text.
    EXPECT_EQ(CQkbbData::GetCellPart(cell(0, 0), 3), "12");
    EXPECT_EQ(watch.shown(), 1) << "each source is opened under the please-wait box";
    EXPECT_EQ(pDoc->EditMode(), EDIT_MODE_CHILD_TEXT);
    ASSERT_EQ(pDoc->UndoStack().UndoRecords().size(), 1);
    EXPECT_EQ(pDoc->UndoStack().UndoRecords()[0].nType, UNDO_BLOCK_TEXT);
    // One undo must take back the whole summary, so part 3 is empty again.
    pView->onCommand(Cmd::EditUndo);
    EXPECT_EQ(CQkbbData::GetCellPart(cell(0, 0), 3), QByteArray());
}

// Once the fault: a search over a wide folder tree held the window with no
// sign of work. A message met during the search shows whether it runs under
// the wait cursor.
TEST_F(ReportGridCommandsTest, SummarySearchRunsUnderTheWaitCursor)
{
    open(makeReport(2, 2), 1, QStringLiteral("4"));
    runWithDialog<CBbSummaryDlg>(43323, [this](CBbSummaryDlg& dlg) {
        // The years run backwards, which makes the search report an error while it is at work.
        dlg.findChild<QPlainTextEdit*>(QStringLiteral("1135"))
            ->setPlainText(QStringLiteral("开始 年度 2021:2019 结束"));
        bool bWaitCursor = false;
        // SetMessageHandler() returns the handler it replaces. The lambda passes each message on
        // to it and runs only later, when recorder has been assigned.
        MessageHandler recorder =
            SetMessageHandler([&](const QString& text, unsigned flags, const QString& caption) {
                const QCursor* pCursor = QApplication::overrideCursor();
                bWaitCursor = pCursor && pCursor->shape() == Qt::WaitCursor;
                return recorder(text, flags, caption);
            });
        dlg.findChild<QPushButton*>(QStringLiteral("1093"))->click();
        // Put back before the locals that the lambda refers to go out of scope.
        SetMessageHandler(recorder);
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("第1行错误：\n\n年度错误！")});
        EXPECT_TRUE(bWaitCursor);
        // The wait cursor must be gone even though the search ended in an error.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    });
}

TEST_F(ReportGridCommandsTest, AChildTableOpenInAnotherWindowStopsTheSave)
{
    CQkbbData child = makeReport(3, 3);
    for (QByteArray& text : child.arrCellText)
        text += "\x01v";
    ASSERT_TRUE(child.SaveToDatabase(1, QStringLiteral("3"), false, &db));
    open(makeReport(3, 3));
    CQkbbDoc* pChild = pTemplate->OpenReportDocument({QString(), 1, 1, QStringLiteral("3"), false, true});
    ASSERT_NE(pChild, nullptr);
    // Inserts one row at row 1; the stored child table has to follow when the report is saved.
    pDoc->ChangeRowsCols(true, 0, 1, 0, 1);
    EXPECT_FALSE(pDoc->save());
    EXPECT_EQ(messages.last(), QStringLiteral("    请关闭下列已打开的报表后，\n才可以将当前的报表存盘！\n\n"
                                              "    (1)资产负债表/3"));
    pChild->closeDocument();
    auto* pPane0 = pTemplate->frames(pDoc).value(0)->findChild<QLabel*>(QStringLiteral("pane0"));
    ASSERT_NE(pPane0, nullptr);
    // Filled by hand so that the emptying by save() can be seen.
    pPane0->setText(QStringLiteral("处理:(1)资产负债表/3"));
    EXPECT_TRUE(pDoc->save());
    EXPECT_EQ(pPane0->text(), QString()) << "emptied once the children are done";
    CQkbbData stored;
    ASSERT_TRUE(stored.LoadFromDatabase(1, QStringLiteral("3"), true, &db));
    // Elements 3 and 6 are the first cells of rows 1 and 2 in a grid of three columns: the new row
    // is empty and the child's old row 1 has moved down.
    EXPECT_EQ(stored.nRowNum, 4);
    EXPECT_EQ(stored.arrCellText[3], QByteArray());
    EXPECT_EQ(stored.arrCellText[6], "v");
}

TEST_F(ReportGridCommandsTest, SummaryLabelsTakeAltLetterToTheirFields)
{
    open(makeReport(2, 2), 1, QStringLiteral("4"));
    runWithDialog<CBbSummaryDlg>(43323, [](CBbSummaryDlg& dlg) {
        dlg.activateWindow();
        // Lets the activation take effect first, since the shortcuts below work on the active
        // window.
        QApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), &dlg);
        EXPECT_TRUE(PressShortcut(Qt::Key_B, Qt::AltModifier));
        EXPECT_EQ(QApplication::focusWidget(), dlg.findChild<QSpinBox*>(QStringLiteral("1071")));
        auto* pScale = dlg.findChild<QLineEdit*>(QStringLiteral("1045"));
        EXPECT_TRUE(PressShortcut(Qt::Key_A, Qt::AltModifier));
        EXPECT_EQ(QApplication::focusWidget(), pScale);
        QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
        QApplication::sendEvent(pScale, &up);
        EXPECT_EQ(pScale->text(), QStringLiteral("十  倍")) << "its arrows step the scale";
    });
}
