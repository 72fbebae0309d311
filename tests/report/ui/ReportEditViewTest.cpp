// Widget tests of keys, typing and the mouse in the report window; belong in tests/report/ui once that folder
// is built.
#include "ReportFile.h"
#include "ReportInvariants.h"
#include "support/InputMethod.h"

#include "common/QkCommandIds.h"
#include "common/ui/CalculatorHook.h"
#include "formula/ui/VariableListCtrl.h"
#include "formula/ui/VariablesDlg.h"
#include "platform/CommandIds.h"
#include "platform/Gbk.h"
#include "platform/ui/FontFromLogFont.h"
#include "platform/ui/MainFrame.h"
#include "report/CellLayers.h"
#include "report/QkbbDoc.h"
#include "report/ReportSelection.h"
#include "report/RichTextEdit.h"
#include "report/ui/QkbbChildFrm.h"
#include "report/ui/QkbbDocTemplate.h"
#include "report/ui/QkbbView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <QTextCharFormat>
#include <QTimer>
#include <QScrollBar>
#include <QFontMetrics>
#include <QLabel>

namespace {
// The rectangles a widget is asked to paint while it lives.
struct PaintedRects : QObject
{
    // Filters the widget's events from construction on. Qt drops a filter when its object is
    // destroyed, so a local PaintedRects stops watching at the end of its scope.
    explicit PaintedRects(QWidget* pWidget) { pWidget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* pEvent) override
    {
        // rect() is the bounding rectangle of the region to paint, so two small areas far apart
        // are recorded as one large rectangle.
        if (pEvent->type() == QEvent::Paint)
            rects.append(static_cast<QPaintEvent*>(pEvent)->rect());
        // False passes the event on, so the widget still paints itself while it is being watched.
        return false;
    }
    QList<QRect> rects;
};
} // namespace

// Drives one report window by sending it Qt events and reads the results from the document's data.
// open() must come before the other helpers, because it sets pDoc and pView, which they use
// unchecked. Cells are given as column then row, both from 0, so B3 is (1, 2).
class ReportEditViewTest : public ReportFileTest
{
protected:
    void SetUp() override
    {
        ReportFileTest::SetUp();
        // The template gets a function returning the address of db, not an open document or a
        // connection of its own. The fixture hands the template to main and never deletes it.
        pTemplate = new CQkbbDocTemplate([this] { return &db; });
        main.addDocumentTemplate(pTemplate);
        // The size decides how many rows and columns are in sight, and so which points can be
        // clicked and how far a page goes.
        main.resize(900, 700);
        main.show();
    }

    void TearDown() override
    {
        // pDoc is still null when a test ended before open(). The document is closed before the
        // base class's TearDown runs, and main, a member, is destroyed only after both.
        if (pDoc)
            pDoc->closeDocument();
        ReportFileTest::TearDown();
    }

    // Saves data as report 1 and opens it again through the template, so a test works on what came
    // back from the database. Calling it again overwrites report 1. A failed ASSERT leaves only
    // this function, not the test that called it.
    void open(CQkbbData data, bool bReadOnly = false)
    {
        ASSERT_TRUE(data.SaveToDatabase(1, QString(), false, &db));
        pDoc = pTemplate->OpenReportDocument({QString(), 1, 1, QString(), bReadOnly, true});
        ASSERT_NE(pDoc, nullptr);
        WatchInvariants(*pDoc);
        auto* pFrame = qobject_cast<CQkbbChildFrm*>(pTemplate->frames(pDoc).value(0));
        ASSERT_NE(pFrame, nullptr);
        // The tests work on the first pane of the document's first frame.
        pView = pFrame->Panes().value(0);
        ASSERT_NE(pView, nullptr);
    }

    // Sends the press straight to the view and returns when it has been handled, so keyboard focus
    // is not needed for delivery. No release follows.
    void key(int nKey, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {})
    {
        QKeyEvent event(QEvent::KeyPress, nKey, mods, text);
        QCoreApplication::sendEvent(pView, &event);
    }

    void typeLetters(const QString& letters)
    {
        // Qt's codes for letters are those of the capitals, so 'a' is sent as Key_A with the text
        // "a"; a digit's code is the digit itself. For a Chinese character only the text is
        // meaningful.
        for (const QChar c : letters)
            key(c.toUpper().unicode(), Qt::NoModifier, QString(c));
    }

    // Commits text as an input method does, without a composition before it.
    void commit(const QString& text)
    {
        QInputMethodEvent event;
        event.setCommitString(text);
        QCoreApplication::sendEvent(pView, &event);
    }

    // Sends the event to the viewport, in its coordinates. A press and a release name the button
    // that changed; a move names none and shows the button as held. With button set to NoButton a
    // move is plain hovering.
    void mouse(QEvent::Type type, const QPoint& pt, Qt::KeyboardModifiers mods = Qt::NoModifier,
               Qt::MouseButton button = Qt::LeftButton)
    {
        const Qt::MouseButtons buttons =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, QPointF(pt), pView->viewport()->mapToGlobal(QPointF(pt)),
                          type == QEvent::MouseMove ? Qt::NoButton : button, buttons, mods);
        QCoreApplication::sendEvent(pView->viewport(), &event);
    }

    void click(const QPoint& pt, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        mouse(QEvent::MouseButtonPress, pt, mods);
        mouse(QEvent::MouseButtonRelease, pt, mods);
    }

    // The middle of column nCol's header, of row nRow's header.
    QPoint columnHeader(int nCol) const { return {pView->Geometry().CellRect(nCol, 0).center().x(), 10}; }
    // CellRect takes no account of scrolling: the undo test subtracts the scroll bar values from
    // it itself. The point therefore lies on the cell only while the view stands at its top left.
    QPoint cellCentre(int nCol, int nRow) const { return pView->Geometry().CellRect(nCol, nRow).center(); }

    // The timer is recognised by its 100 ms interval alone, so changing that interval in the view
    // makes this return null.
    QTimer* autoscrollTimer() const
    {
        for (QTimer* pTimer : pView->findChildren<QTimer*>())
            if (pTimer->interval() == 100)
                return pTimer;
        return nullptr;
    }

    // Cells are stored row by row: in a report of 4 columns, cell (2, 2) is entry 2 + 2 * 4 = 10.
    // The reference is into the live data, so copy the text when it is to be compared after an
    // edit.
    const QByteArray& cell(int nCol, int nRow) const
    {
        return pDoc->Data().arrCellText[nCol + nRow * pDoc->Data().nColNum];
    }

    // Writes the position as given, without limiting it to the text, which lets a test put the
    // caret beyond the end. The temporary TestEdit lives until the end of the statement.
    void setCaretPos(int nPos) { TestEdit(*pDoc, {CQkbbChange::Selection, {}}).Data().nCaretPos = nPos; }

    QPoint current() const { return {pDoc->Data().nCurCol, pDoc->Data().nCurRow}; }

    // The report window active with the keyboard in the view, as the clerk has it.
    void focusView()
    {
        // A widget has focus only in the active window, so the window is activated before the view
        // asks for focus. Tests that look at the blinking caret depend on this.
        main.activateWindow();
        QCoreApplication::processEvents();
        QApplication::setActiveWindow(&main);
        pView->setFocus();
    }

    MainFrame main;
    CQkbbDocTemplate* pTemplate = nullptr;
    CQkbbDoc* pDoc = nullptr;
    CQkbbView* pView = nullptr;
};

// Text is stored in GBK and the caret counts bytes, not characters: after 中, two bytes, it stands
// at 2. Commits that follow each other directly share one undo record.
TEST_F(ReportEditViewTest, CommittedChineseIsStoredInGbkAsOneRun)
{
    open(makeReport(5, 4));
    // The cell's string is its text followed by two \x01 bytes, so this one has an empty text.
    SetCellText(*pDoc, 0, 0, "\x01\x01");
    commit(QStringLiteral("中"));
    EXPECT_EQ(cell(0, 0), "\xD6\xD0\x01\x01");
    EXPECT_EQ(pDoc->Data().nCaretPos, 2);
    commit(QStringLiteral("工资"));
    EXPECT_EQ(cell(0, 0), "\xD6\xD0\xB9\xA4\xD7\xCA\x01\x01");
    EXPECT_EQ(pDoc->UndoStack().UndoRecords().size(), 1);
    // This character has no GBK code. The commit must leave the cell alone and add no undo record,
    // rather than store a substitute.
    commit(QStringLiteral("\U0001F600"));
    EXPECT_EQ(cell(0, 0), "\xD6\xD0\xB9\xA4\xD7\xCA\x01\x01");
    EXPECT_EQ(pDoc->UndoStack().UndoRecords().size(), 1);

    // The query is made through QWidget, where inputMethodQuery is public.
    const QRect caret = static_cast<QWidget*>(pView)->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QRect rcCell = pView->Geometry().CellRect(0, 0);
    EXPECT_GT(caret.left(), rcCell.left() + 3) << "the candidate window stands at the caret, after the text";
    EXPECT_LT(caret.left(), rcCell.right());
    EXPECT_TRUE(rcCell.contains(caret.center()));
}

// Once the fault: the cell went on showing the text's head, and what was
// typed past its width, and the caret, stayed out of sight.
TEST_F(ReportEditViewTest, TheCurrentCellShowsTheTextAroundTheCaret)
{
    open(makeReport(5, 4));
    focusView();
    SetCellText(*pDoc, 0, 0, "\x01\x01");
    // The text is 50 bytes long: 26 letters, 10 digits, two Chinese characters of two bytes each
    // and 10 letters.
    typeLetters(QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789工资abcdefghij"));
    const QRect rcCell = pView->Geometry().CellRect(0, 0);
    // Paints the viewport before asking for the caret, so the rectangle and the nTextScroll read
    // after it belong to the view as last drawn.
    const auto caret = [this] {
        pView->viewport()->grab();
        return static_cast<QWidget*>(pView)->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    };
    EXPECT_TRUE(rcCell.contains(caret().center())) << "typed on past the width";
    EXPECT_GT(pDoc->Data().nTextScroll, 0);
    key(Qt::Key_Home);
    EXPECT_TRUE(rcCell.contains(caret().center()));
    EXPECT_EQ(pDoc->Data().nTextScroll, 0);
    key(Qt::Key_End);
    EXPECT_TRUE(rcCell.contains(caret().center())) << "End shows the tail";
    const int nScroll = pDoc->Data().nTextScroll;
    EXPECT_GT(nScroll, 0);
    const QByteArray visible = CReportSelection(pDoc->Data(), pDoc->EditMode()).CurrentVisibleText();
    // Steps from the start by whole characters until the scroll position is reached or passed. 工
    // takes bytes 36 and 37, so a scroll of 37 would cut it in half: the steps go from 36 to 38
    // and the comparison below fails.
    int nWhole = 0;
    while (nWhole < nScroll && RichText::CaretStep(visible, nWhole, true)) {
    }
    EXPECT_EQ(nWhole, nScroll) << "the shown text begins on a whole character";
    // From byte 50 the twenty steps pass ten letters, the two Chinese characters and eight digits,
    // which brings the caret to byte 28.
    for (int i = 0; i < 20; ++i)
        key(Qt::Key_Left);
    EXPECT_TRUE(rcCell.contains(caret().center())) << "back inside the shown part, nothing moves";
}

// Once the fault: a cell of a megabyte from a file was measured and drawn
// whole on every paint, half a minute each, current or not. Only its shown
// head is now.
TEST_F(ReportEditViewTest, AVeryLongCellShowsTheHeadAShortOneShows)
{
    open(makeReport(5, 4));
    focusView();
    for (const int nCol : {0, 1}) {
        SCOPED_TRACE(nCol == 0 ? "current" : "not current");
        const QRect rcCell = pView->Geometry().CellRect(nCol, 0);
        // Stores the text in the cell and returns a picture of that cell as drawn.
        const auto shownText = [&](const QByteArray& text) {
            SetCellText(*pDoc, nCol, 0, text);
            // Right of the caret, which blinks at the current cell's left edge.
            return pView->viewport()->grab().toImage().copy(rcCell.adjusted(8, 0, 0, 0));
        };
        // The head is 304 bytes, meant to run well past the cell's right edge. The two pictures
        // can then be equal only if cutting off the further megabyte leaves no trace in what is
        // shown.
        const QByteArray head = ToGbk(QStringLiteral("工资")) + QByteArray(300, 'x');
        EXPECT_EQ(shownText(head + QByteArray(1 << 20, 'x')), shownText(head));
    }
}

// Once the fault: every blink of the caret painted the whole grid, twice a
// second while the clerk did nothing.
TEST_F(ReportEditViewTest, ACaretBlinkRepaintsTheCurrentCellAlone)
{
    open(makeReport(5, 4));
    focusView();
    ASSERT_TRUE(pView->hasFocus());
    // The paints of opening and of the focus go first.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    // Watching starts only now, so that the paints of opening the window and taking focus are not
    // among those recorded.
    PaintedRects painted(pView->viewport());
    QElapsedTimer waited;
    waited.start();
    // Blinks come from a real timer, so the test has to wait for them. It goes on at the third
    // paint and gives up after ten seconds, which the ASSERT then reports.
    while (painted.rects.size() < 3 && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ASSERT_GE(painted.rects.size(), 3) << "no blink";
    // The last two are blinks, whatever came before them.
    const QRect rcCell = pView->Geometry().CellRect(0, 0).adjusted(-2, -2, 2, 2);
    // The allowance of 2 pixels on each side leaves room for the frame of the current cell. A
    // paint reaching into the middle of a neighbouring cell fails.
    for (const QRect& rc : painted.rects.mid(painted.rects.size() - 2))
        EXPECT_TRUE(rcCell.contains(rc))
            << rc.x() << "," << rc.y() << " " << rc.width() << "x" << rc.height();
}

// Once the fault: the block stayed selected for the next format command,
// and a change undone out of sight showed nothing.
TEST_F(ReportEditViewTest, UndoShowsTheCellItChangedBackAndDropsTheBlock)
{
    open(makeReport(80, 4));
    focusView();
    pDoc->Selection().PressCell(2, 70, true);
    pDoc->Selection().ExtendSelection(3, 72, true);
    ASSERT_TRUE(pDoc->AlignSelection(1));
    pView->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    // The changed cell has to be out of sight here, or finding it in sight after the undo would
    // prove nothing. Both checks move CellRect by the scroll bar values to get viewport
    // coordinates.
    ASSERT_FALSE(pView->viewport()->rect().intersects(pView->Geometry().CellRect(2, 70).translated(
        -pView->horizontalScrollBar()->value(), -pView->verticalScrollBar()->value())));
    // A keyboard sends Ctrl on its own before the Z. That press arrives while the block is still
    // selected, and must not store it as an additional range.
    key(Qt::Key_Control, Qt::ControlModifier);
    pView->onCommand(Cmd::EditUndo);
    EXPECT_EQ(current(), QPoint(2, 70));
    EXPECT_EQ(pDoc->Data().nSelMode, SEL_NONE);
    EXPECT_TRUE(pDoc->Data().arrRanges.isEmpty()) << "the Ctrl of Ctrl+Z adds no range";
    EXPECT_TRUE(pView->viewport()->rect().intersects(pView->Geometry().CellRect(2, 70).translated(
        -pView->horizontalScrollBar()->value(), -pView->verticalScrollBar()->value())));
}

// Letters typed one after another form one undo record. Moving the caret or changing the layer
// ends the run, and the next letter starts a new record. SetCellText adds none, so the counts
// below come from the keys alone.
TEST_F(ReportEditViewTest, TypingRecordsRunUntilAKeyOrAnotherLayer)
{
    open(makeReport(5, 4));
    SetCellText(*pDoc, 0, 0, "\x01\x01");
    typeLetters(QStringLiteral("abc"));
    EXPECT_EQ(cell(0, 0), "abc\x01\x01");
    EXPECT_EQ(pDoc->UndoStack().UndoRecords().size(), 1);
    ASSERT_TRUE(pDoc->UndoRedo(true));
    EXPECT_EQ(cell(0, 0), "\x01\x01");

    SetCellText(*pDoc, 1, 0, "\x01\x01");
    // The text of A1 is empty again after the undo, so Right has no character to pass and goes on
    // to the next cell.
    key(Qt::Key_Right);
    ASSERT_EQ(current(), QPoint(1, 0));
    typeLetters(QStringLiteral("ab"));
    // Left puts the caret between a and b, which gives "acb". It also ends the run, so "ab" and
    // "c" are two records; the undone "abc" no longer counts.
    key(Qt::Key_Left);
    typeLetters(QStringLiteral("c"));
    EXPECT_EQ(cell(1, 0), "acb\x01\x01");
    EXPECT_EQ(pDoc->UndoStack().UndoRecords().size(), 2);

    pView->onCommand(43316); // F4: the fetch-formula layer
    typeLetters(QStringLiteral("d"));
    EXPECT_EQ(pDoc->UndoStack().UndoRecords().size(), 3);

    const int nRecords = int(pDoc->UndoStack().UndoRecords().size());
    // At 0 there is nothing before the caret for Backspace, and at 99, beyond the text, nothing
    // after it for Delete. A key that removes nothing must add no record.
    setCaretPos(0);
    key(Qt::Key_Backspace);
    setCaretPos(99);
    key(Qt::Key_Delete);
    EXPECT_EQ(pDoc->UndoStack().UndoRecords().size(), nRecords);
}

// With no text to edit, the horizontal keys move from cell to cell instead of moving a caret. End
// goes from column 1 to column 2 here, not to the last column, 3.
TEST_F(ReportEditViewTest, ReadOnlyReportsMoveByCellsAndKeepTheirText)
{
    open(makeReport(5, 4), true);
    const QByteArray before = cell(0, 0);
    typeLetters(QStringLiteral("x"));
    key(Qt::Key_Delete);
    key(Qt::Key_Backspace);
    EXPECT_EQ(cell(0, 0), before);
    key(Qt::Key_Right);
    EXPECT_EQ(current(), QPoint(1, 0));
    key(Qt::Key_End);
    EXPECT_EQ(current(), QPoint(2, 0));
    key(Qt::Key_Home);
    key(Qt::Key_Left);
    EXPECT_EQ(current(), QPoint(0, 0));
    EXPECT_TRUE(pDoc->UndoStack().UndoRecords().isEmpty());
}

// Rows 1, 2 and 7 of 0 to 7 have no height on the screen. Down therefore goes from row 0 to row 3,
// and Ctrl+Down stops at row 6, the last one visible, from where a further Down does nothing.
TEST_F(ReportEditViewTest, VerticalKeysSkipHiddenRows)
{
    CQkbbData data = makeReport(8, 3);
    data.arrRowHeight[1] = 0;
    data.arrRowHeight[2] = 1; // less than a pixel
    data.arrRowHeight[7] = 0;
    open(data);
    setCaretPos(2);
    key(Qt::Key_Down);
    EXPECT_EQ(current(), QPoint(0, 3));
    EXPECT_EQ(pDoc->Data().nCaretPos, 2) << "Down keeps the caret";
    key(Qt::Key_Return);
    EXPECT_EQ(current(), QPoint(0, 4));
    EXPECT_EQ(pDoc->Data().nCaretPos, 0) << "Enter puts it at the start";
    key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(current(), QPoint(0, 6));
    key(Qt::Key_Down);
    EXPECT_EQ(current(), QPoint(0, 6));
    key(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(current(), QPoint(0, 0));
}

TEST_F(ReportEditViewTest, TheCaretMovesOverWholeCharactersAndShiftSelectsText)
{
    open(makeReport(3, 3));
    // The literal is split because a hex escape takes in each hex digit that follows: written
    // together, \xD0a would be a single escape and not the byte D0 and the letter a.
    SetCellText(*pDoc, 0, 0,
                "\xD6\xD0"
                "a\x01\x01");
    // Position 3 is after the a. Left passes that one byte and stops at 2, between the two
    // characters; moving on to cell level would have changed the current cell.
    setCaretPos(3);
    key(Qt::Key_Left);
    EXPECT_EQ(pDoc->Data().nCaretPos, 2);
    EXPECT_EQ(current(), QPoint(0, 0));

    SetCellText(*pDoc, 0, 0, "abcd\x01\x01");
    setCaretPos(0);
    for (int i = 0; i < 3; ++i)
        key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(pDoc->Data().nSelMode, SEL_TEXT);
    EXPECT_EQ(pDoc->Data().nSelStart, 0);
    EXPECT_EQ(pDoc->Data().nSelEnd, 3);
    // A text selection lies within one cell, so extending it downwards turns it into a range of
    // cells: column 0, rows 0 to 1. BbRect gives left, top, right, bottom.
    key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(pDoc->Data().nSelMode, SEL_CELLS);
    EXPECT_EQ(pDoc->Data().rectSel, (BbRect{0, 0, 0, 1}));
    key(Qt::Key_Escape);
    EXPECT_EQ(pDoc->Data().nSelMode, SEL_NONE);
}

// Shift+Tab extends the range rightwards from the current cell, as
// Shift+Right does, however the caret came there. Regression: after a plain
// move the range started at the cell the caret had left.
TEST_F(ReportEditViewTest, ShiftTabSelectsFromTheCurrentCell)
{
    struct Case
    {
        const char* name;
        QList<QKeyCombination> keys; // before the Shift+Tab presses
        int nShiftTabs;
        QPoint current;
        BbRect range;
    } cases[] = {
        {"after Down, Down", {Qt::Key_Down, Qt::Key_Down}, 1, {0, 2}, {0, 2, 1, 2}},
        {"after Ctrl+Home", {Qt::Key_Down, Qt::Key_Tab, Qt::CTRL | Qt::Key_Home}, 2, {0, 0}, {0, 0, 2, 0}},
        {"after Tab", {Qt::Key_Tab}, 1, {1, 0}, {1, 0, 2, 0}},
        {"growing a range", {Qt::SHIFT | Qt::Key_Down}, 1, {0, 0}, {0, 0, 1, 1}},
    };
    open(makeReport(4, 4));
    focusView();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Escape drops the previous case's selection and Ctrl+Home goes back to A1, so the cases
        // do not depend on their order.
        key(Qt::Key_Escape);
        key(Qt::Key_Home, Qt::ControlModifier);
        for (const QKeyCombination k : c.keys)
            key(k.key(), k.keyboardModifiers());
        for (int i = 0; i < c.nShiftTabs; ++i)
            key(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(current(), c.current);
        EXPECT_EQ(pDoc->Data().nSelMode, SEL_CELLS);
        EXPECT_EQ(CReportSelection::Normalized(pDoc->Data().rectSel), c.range);
    }
}

// Regression: a Shift+click after a plain move selected from the cell the
// move had left, a row or a column more than the clerk chose.
TEST_F(ReportEditViewTest, ShiftClickSelectsFromTheCurrentCell)
{
    struct Case
    {
        const char* name;
        QList<QKeyCombination> keys; // after a click on B2
        BbRect range;                // after a Shift+click on D4
    } cases[] = {
        {"after Down", {Qt::Key_Down}, {1, 2, 3, 3}},
        {"after Tab", {Qt::Key_Tab}, {2, 1, 3, 3}},
        {"after Ctrl+Home", {Qt::Key_Down, Qt::CTRL | Qt::Key_Home}, {0, 0, 3, 3}},
        {"growing a range", {Qt::SHIFT | Qt::Key_Down}, {1, 1, 3, 3}},
    };
    open(makeReport(6, 6));
    focusView();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        key(Qt::Key_Escape);
        click(cellCentre(1, 1));
        for (const QKeyCombination k : c.keys)
            key(k.key(), k.keyboardModifiers());
        click(cellCentre(3, 3), Qt::ShiftModifier);
        EXPECT_EQ(pDoc->Data().nSelMode, SEL_CELLS);
        EXPECT_EQ(CReportSelection::Normalized(pDoc->Data().rectSel), c.range);
    }
}

// The view can scroll until the last row, 59, is the top one. From there a further PageDown must
// change neither the current cell nor the scroll position.
TEST_F(ReportEditViewTest, PagingStopsWithTheLastRowAtTheTop)
{
    open(makeReport(60, 3));
    key(Qt::Key_PageDown);
    EXPECT_GT(current().y(), 5);
    EXPECT_GT(pView->TopRow(), 0);
    key(Qt::Key_End, Qt::ControlModifier);
    ASSERT_EQ(current(), QPoint(2, 59));
    pView->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    ASSERT_EQ(pView->TopRow(), 59);
    const QPoint before = current();
    key(Qt::Key_PageDown);
    EXPECT_EQ(current(), before);
    EXPECT_EQ(pView->TopRow(), 59);
}

// Regression: a thumb dragged to the end showed the row (column) before the
// last one first, and a tilted wheel scrolled down whichever way it leant.
TEST_F(ReportEditViewTest, TheThumbReachesTheLastRowAndATiltScrollsNothing)
{
    open(makeReport(60, 40));
    for (QScrollBar* pBar : {pView->verticalScrollBar(), pView->horizontalScrollBar()}) {
        // Marking the slider as down, moving it and letting it go imitates a drag of the thumb.
        // Setting the bar's value would not pass through that state.
        pBar->setSliderDown(true);
        pBar->setSliderPosition(pBar->maximum());
        pBar->setSliderDown(false);
    }
    EXPECT_EQ(pView->TopRow(), 59);
    EXPECT_EQ(pView->LeftCol(), 39);

    pView->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    // Sends a wheel turn as an angle, with no pixel distance. 120 is one notch; x is a tilt to the
    // side and y the normal turn.
    const auto wheel = [this](QPoint delta) {
        const QPointF pt(50, 50);
        QWheelEvent event(pt, pView->viewport()->mapToGlobal(pt), {}, delta, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(pView->viewport(), &event);
    };
    // Both directions are tried from row 0. The scroll that follows by one real notch shows that
    // the view does react to the wheel.
    wheel({120, 0});
    wheel({-120, 0});
    EXPECT_EQ(pView->TopRow(), 0);
    wheel({0, -120});
    EXPECT_EQ(pView->TopRow(), 1);
}

// Choosing a layer again leaves it chosen, while the print mode is a switch. Commands 43325 and
// 43326 in turn leave only printing by column on, and 43326 once more turns that off too.
TEST_F(ReportEditViewTest, LayerAndPrintModeCommands)
{
    open(makeReport(3, 3));
    CommandState state;
    state.id = 43314;
    ASSERT_TRUE(pView->onUpdateCommand(43314, state));
    EXPECT_FALSE(state.enabled) << "F3 on a mother report";

    pView->onCommand(43316);
    pView->onCommand(43316);
    EXPECT_EQ(pDoc->EditMode(), EDIT_MODE_FETCH_FORMULA);
    pView->onCommand(43325);
    pView->onCommand(43326);
    EXPECT_FALSE(pDoc->PrintByRow());
    EXPECT_TRUE(pDoc->PrintByCol());
    pView->onCommand(43326);
    EXPECT_FALSE(pDoc->PrintByCol());
}

// The range being made is in rectSel, and Ctrl+click moves it to arrRanges before starting a new
// one. After the three clicks columns 2 to 4 are in arrRanges and column 6 is in rectSel; column 5
// is in neither.
TEST_F(ReportEditViewTest, HeadersSelectWholeColumnsAndCtrlAddsRanges)
{
    open(makeReport(5, 8));
    const CQkbbData& d = pDoc->Data();
    click(columnHeader(2));
    EXPECT_EQ(d.nSelMode, SEL_CELLS);
    EXPECT_EQ(d.rectSel, (BbRect{2, 0, 2, 4}));
    EXPECT_EQ(current(), QPoint(2, 0));
    click(columnHeader(4), Qt::ShiftModifier);
    EXPECT_EQ(d.rectSel, (BbRect{2, 0, 4, 4}));
    click(columnHeader(6), Qt::ControlModifier);
    ASSERT_EQ(d.arrRanges.size(), 1);
    EXPECT_EQ(d.arrRanges[0], (BbRect{2, 0, 4, 4}));
    // Row -1 stands for the column headers, and (-1, -1) further down for the corner. Headers thus
    // count as selected along with their cells.
    EXPECT_TRUE(CReportSelection(pDoc->Data(), pDoc->EditMode()).Contains(3, -1));
    EXPECT_TRUE(CReportSelection(pDoc->Data(), pDoc->EditMode()).Contains(6, 2));
    EXPECT_FALSE(CReportSelection(pDoc->Data(), pDoc->EditMode()).Contains(5, 2));

    // With several ranges selected, cutting, copying and editing a cell's text are not offered.
    // The menu belongs to the caller here, hence the delete.
    QMenu* pMenu = pView->CreateContextMenu();
    ASSERT_NE(pMenu, nullptr);
    for (QAction* pAction : pMenu->actions()) {
        const QString text = pAction->text();
        if (text.startsWith(QStringLiteral("剪切")) || text.startsWith(QStringLiteral("复制")) ||
            text.startsWith(QStringLiteral("单元格文本编辑"))) {
            EXPECT_FALSE(pAction->isEnabled()) << text.toStdString();
        }
    }
    delete pMenu;

    // This point is in the corner where the two headers meet. Clicking it selects the whole grid,
    // columns 0 to 7 and rows 0 to 4, and drops the ranges added before.
    click(QPoint(5, 5));
    EXPECT_EQ(d.rectSel, (BbRect{0, 0, 7, 4}));
    EXPECT_TRUE(d.arrRanges.isEmpty());
    EXPECT_TRUE(CReportSelection(pDoc->Data(), pDoc->EditMode()).Contains(-1, -1));
}

// Pressing in the cell that is already current places the caret, and moving on with the button
// held selects text. The press 4 pixels from the edge gives position 0; the drag ends right of the
// text, so the selection stops at its end, 6.
TEST_F(ReportEditViewTest, DraggingInTheCurrentCellSelectsText)
{
    open(makeReport(3, 3));
    SetCellText(*pDoc, 0, 0, "abcdef\x01\x01");
    const QRect rc = pView->Geometry().CellRect(0, 0);
    click(QPoint(rc.left() + 4, rc.center().y()));
    EXPECT_EQ(pDoc->Data().nSelMode, SEL_NONE) << "a press and release without moving";
    EXPECT_EQ(pDoc->Data().nCaretPos, 0);
    mouse(QEvent::MouseButtonPress, QPoint(rc.left() + 4, rc.center().y()));
    mouse(QEvent::MouseMove, QPoint(rc.right() - 2, rc.center().y()));
    mouse(QEvent::MouseButtonRelease, QPoint(rc.right() - 2, rc.center().y()));
    EXPECT_EQ(pDoc->Data().nSelMode, SEL_TEXT);
    EXPECT_EQ(pDoc->Data().nSelStart, 0);
    EXPECT_EQ(pDoc->Data().nSelEnd, 6);
    typeLetters(QStringLiteral("x"));
    EXPECT_EQ(cell(0, 0), "x\x01\x01") << "typing replaces the selected text";
}

// Once the fault: the anchor stayed where an earlier selection or caret had
// left it, so a Shift+press selected from there and a style command changed
// text nobody had selected.
TEST_F(ReportEditViewTest, ShiftPressSelectsFromWhereTheCaretNowIs)
{
    open(makeReport(3, 3));
    SetCellText(*pDoc, 0, 0, "abcd\x01\x01");
    SetCellText(*pDoc, 1, 0, "wxyz\x01\x01");
    const QRect a1 = pView->Geometry().CellRect(0, 0), b1 = pView->Geometry().CellRect(1, 0);
    const auto textStart = [](const QRect& rc) { return QPoint(rc.left() + 4, rc.center().y()); };
    // Without a selection the anchor has to follow the caret, so both ends of the empty selection
    // must equal the caret position after each step.
    const auto expectAnchorOnCaret = [this](const char* step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(pDoc->Data().nSelMode, SEL_NONE);
        EXPECT_EQ(pDoc->Data().nSelStart, pDoc->Data().nCaretPos);
        EXPECT_EQ(pDoc->Data().nSelEnd, pDoc->Data().nCaretPos);
    };

    // Leaves a text selection from 1 to 3 in A1, so that the press in B1 has an old anchor to
    // clear away.
    click(textStart(a1));
    key(Qt::Key_Right);
    for (int i = 0; i < 2; ++i)
        key(Qt::Key_Right, Qt::ShiftModifier);
    ASSERT_EQ(pDoc->Data().nSelMode, SEL_TEXT);
    click(QPoint(b1.right() - 2, b1.center().y()));
    expectAnchorOnCaret("a press in another cell");
    key(Qt::Key_Left);
    expectAnchorOnCaret("Left");
    key(Qt::Key_Home);
    expectAnchorOnCaret("Home");
    key(Qt::Key_End);
    expectAnchorOnCaret("End");
    key(Qt::Key_Return);
    expectAnchorOnCaret("Enter");

    // The click right of the text puts the caret at 4 and Left takes it to 3. Shift+click at the
    // start then selects from 3 to 0: nSelStart is the anchor and may be greater than nSelEnd.
    click(QPoint(b1.right() - 2, b1.center().y()));
    key(Qt::Key_Left);
    click(textStart(b1), Qt::ShiftModifier);
    EXPECT_EQ(pDoc->Data().nSelMode, SEL_TEXT);
    EXPECT_EQ(pDoc->Data().nSelStart, 3);
    EXPECT_EQ(pDoc->Data().nSelEnd, 0);
}

// Without a selection a right press makes the cell under the pointer current, so the menu applies
// to that cell. Inside a selected range it leaves both the range and the current cell, B2, as they
// are.
TEST_F(ReportEditViewTest, RightClickMovesTheCellOnlyWithoutASelection)
{
    open(makeReport(5, 8));
    mouse(QEvent::MouseButtonPress, cellCentre(3, 2), Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(current(), QPoint(3, 2));
    mouse(QEvent::MouseButtonPress, cellCentre(1, 1));
    mouse(QEvent::MouseMove, cellCentre(2, 3));
    mouse(QEvent::MouseButtonRelease, cellCentre(2, 3));
    EXPECT_EQ(pDoc->Data().rectSel, (BbRect{1, 1, 2, 3}));
    mouse(QEvent::MouseButtonPress, cellCentre(2, 2), Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(pDoc->Data().nSelMode, SEL_CELLS);
    EXPECT_EQ(current(), QPoint(1, 1));
}

TEST_F(ReportEditViewTest, HoldingTheButtonBelowTheViewGrowsTheRangeARowATick)
{
    open(makeReport(40, 3));
    mouse(QEvent::MouseButtonPress, cellCentre(0, 0));
    QTimer* pTimer = autoscrollTimer();
    ASSERT_NE(pTimer, nullptr);
    EXPECT_TRUE(pTimer->isActive());
    // The pointer is now 30 pixels below the viewport and stays there. Further growth has to come
    // from the timer, not from mouse moves.
    mouse(QEvent::MouseMove, QPoint(40, pView->viewport()->height() + 30));
    const int nAfterMove = pDoc->Data().rectSel.bottom;
    for (int i = 1; i <= 3; ++i) {
        // timeout is a private signal of QTimer and cannot be emitted from here, so it is called
        // by name. No events are processed in the loop, so real ticks cannot add to the count.
        QMetaObject::invokeMethod(pTimer, "timeout");
        EXPECT_EQ(pDoc->Data().rectSel.bottom, nAfterMove + i);
    }
    // Sixty ticks are more than the 40 rows, so the range must stop at the last row, 39.
    for (int i = 0; i < 60; ++i)
        QMetaObject::invokeMethod(pTimer, "timeout");
    EXPECT_EQ(pDoc->Data().rectSel.bottom, 39);
    mouse(QEvent::MouseButtonRelease, QPoint(40, pView->viewport()->height() + 30));
    EXPECT_FALSE(pTimer->isActive());
}

TEST_F(ReportEditViewTest, DraggingARowBorderAboveItsTopHidesTheRow)
{
    open(makeReport(6, 3));
    // The geometry is copied before the drag, so the points below go on describing the rows as
    // they were.
    const CReportGeometry g = pView->Geometry();
    const int nRowPx = g.RowHeight(0);
    // QRect::bottom() is the last pixel inside the row, so the border itself is one further down.
    const QPoint border(10, g.CellRect(0, 2).bottom() + 1);
    click(border);
    EXPECT_TRUE(pDoc->UndoStack().UndoRecords().isEmpty()) << "a border put back where it was";

    // The pointer ends above row 2 and 5 pixels below the top of row 1. Row 2 gets height 0 and
    // row 1 shrinks to those 5 pixels. Both changes form one undo record, which brings back the
    // height of 60 for the six rows.
    const int nRow1Top = g.CellTopLeft(0, 1).y();
    mouse(QEvent::MouseButtonPress, border);
    mouse(QEvent::MouseMove, QPoint(10, nRow1Top + 5));
    mouse(QEvent::MouseButtonRelease, QPoint(10, nRow1Top + 5));
    EXPECT_EQ(pDoc->Data().arrRowHeight[2], 0);
    EXPECT_EQ(pView->Geometry().RowHeight(1), 5);
    EXPECT_EQ(pDoc->UndoStack().UndoRecords().size(), 1);
    ASSERT_TRUE(pDoc->UndoRedo(true));
    EXPECT_EQ(pDoc->Data().arrRowHeight, QList<int>(6, 60));
    EXPECT_EQ(pView->Geometry().RowHeight(2), nRowPx);
}

// Columns 1 to 3 are selected and the border of the middle one is pulled out by 20 pixels. The
// three columns get that same new width, the unselected ones beside them keep 200, and one undo
// restores the whole.
TEST_F(ReportEditViewTest, DraggingTheBorderOfSelectedColumnsResizesThemAll)
{
    open(makeReport(4, 5));
    click(columnHeader(1));
    click(columnHeader(3), Qt::ShiftModifier);
    const CReportGeometry g = pView->Geometry();
    const int nBorder = g.CellRect(2, 0).right() + 1;
    const int nWidth = g.ColumnWidth(2) + 20;
    mouse(QEvent::MouseButtonPress, QPoint(nBorder, 10));
    mouse(QEvent::MouseMove, QPoint(nBorder + 20, 10));
    mouse(QEvent::MouseButtonRelease, QPoint(nBorder + 20, 10));
    for (int c = 1; c <= 3; ++c)
        EXPECT_EQ(pView->Geometry().ColumnWidth(c), nWidth) << "column " << c;
    EXPECT_EQ(pDoc->Data().arrColWidth[0], 200);
    EXPECT_EQ(pDoc->Data().arrColWidth[4], 200);
    EXPECT_EQ(pDoc->UndoStack().UndoRecords().size(), 1);
    ASSERT_TRUE(pDoc->UndoRedo(true));
    EXPECT_EQ(pDoc->Data().arrColWidth, QList<int>(5, 200));
}

TEST_F(ReportEditViewTest, CursorsFollowWhatLiesUnderThePointer)
{
    CQkbbData data = makeReport(4, 4);
    // Column 2 is hidden, so its right border lies at the same place as that of column 1. The side
    // from which the pointer comes near decides which of the two is meant.
    data.arrColWidth[2] = 0;
    open(data);
    const CReportGeometry g = pView->Geometry();
    const int nBorder = g.CellRect(1, 0).right() + 1;
    struct Case
    {
        const char* name;
        QPoint pt;
        Qt::CursorShape shape;
    } cases[] = {
        {"current cell", cellCentre(0, 0), Qt::IBeamCursor},
        {"other cell", cellCentre(1, 1), Qt::BitmapCursor},
        {"column border", QPoint(nBorder - 2, 10), Qt::BitmapCursor},
        {"beyond the grid", QPoint(g.CellRect(3, 3).right() + 40, g.CellRect(3, 3).bottom() + 40),
         Qt::ArrowCursor},
        {"column border again", QPoint(nBorder - 2, 10), Qt::BitmapCursor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mouse(QEvent::MouseMove, c.pt, Qt::NoModifier, Qt::NoButton);
        EXPECT_EQ(pView->viewport()->cursor().shape(), c.shape);
    }
    // The two border cursors are both bitmap cursors, so their shape cannot tell them apart and
    // their pictures are compared.
    const QImage border = pView->viewport()->cursor().pixmap().toImage();
    mouse(QEvent::MouseMove, QPoint(nBorder + 2, 10), Qt::NoModifier, Qt::NoButton);
    EXPECT_NE(pView->viewport()->cursor().pixmap().toImage(), border) << "the border before a hidden column";
}

TEST_F(ReportEditViewTest, CalculatorStartsFromTheSumAndSendsItsResultIntoTheCell)
{
    CQkbbData data = makeReport(3, 2);
    // In a report of two columns entries 0, 2 and 4 are the three rows of column 0. The calculator
    // gets "1+2": the blanks around 2 are dropped and the x, not a number, is left out.
    data.arrCellText[0] = "1\x01\x01";
    data.arrCellText[2] = " 2 \x01\x01";
    data.arrCellText[4] = "x\x01\x01";
    for (const bool bReadOnly : {false, true}) {
        SCOPED_TRACE(bReadOnly ? "read-only" : "editable");
        if (pDoc)
            pDoc->closeDocument();
        // Saves data as report 1 again, so the read-only pass starts from the same texts whatever
        // the first pass did.
        open(data, bReadOnly);
        click(columnHeader(0));
        QString strStart;
        bool bMaySend = false;
        // The calculator is replaced by a function that notes what it was given and answers 42 at
        // once. It refers to local variables, so the previous runner is put back before they go
        // out of scope.
        const CalculatorRunner previous =
            SetCalculatorRunner([&](bool bSend, const QString& strExpression, QString& strResult) {
                bMaySend = bSend;
                strStart = strExpression;
                strResult = QStringLiteral("42");
                return true;
            });
        EXPECT_TRUE(pView->onCommand(QkCmd::Calculator));
        SetCalculatorRunner(previous);
        EXPECT_EQ(strStart, QStringLiteral("1+2"));
        EXPECT_EQ(bMaySend, !bReadOnly);
        // The replacement returns 42 in the read-only pass too, so it is the view that must refuse
        // to write it.
        EXPECT_EQ(cell(0, 0), bReadOnly ? QByteArray("1\x01\x01") : QByteArray("42\x01\x01"));
    }
    pDoc->closeDocument();
    pDoc = nullptr;

    open(data);
    // With a single cell current, the result replaces its whole text, "1,1", and is not inserted
    // at the caret.
    click(cellCentre(1, 1));
    SetCalculatorRunner([](bool, const QString&, QString& strResult) {
        strResult = QStringLiteral("7.5");
        return true;
    });
    pView->onCommand(QkCmd::Calculator);
    SetCalculatorRunner({});
    EXPECT_EQ(cell(1, 1), QByteArray("7.5\x01\x01"));
    ASSERT_TRUE(pDoc->UndoRedo(true));
    EXPECT_EQ(cell(1, 1), QByteArray("1,1\x01\x01")) << "the whole previous string";
}

TEST_F(ReportEditViewTest, VariablesChangeTheReportOnlyWhenEdited)
{
    open(makeReport(2, 2));
    {
        // The block ends this edit before the list is copied and the dialog opened.
        const TestEdit edit(*pDoc, {});
        CQkVarList& vars = edit.Data().varList;
        vars.Clear();
        vars.Add(
            CQkVar(QStringLiteral("#a"), QStringLiteral("1+1"), CQkVar::TYPE_NUMBER, QStringLiteral("甲")));
        vars.Add(
            CQkVar(QStringLiteral("#b"), QStringLiteral("2"), CQkVar::TYPE_NUMBER, QStringLiteral("乙")));
    }
    const CQkVarList before = pDoc->Data().varList;
    // Must be called before the command that opens the dialog, since that command returns only
    // when the dialog is closed. The timer fires inside the dialog's own event loop, where the
    // dialog is the active modal widget.
    const auto answer = [](std::function<void(CVariablesDlg*)> fn) {
        QTimer::singleShot(0, [fn] {
            if (auto* pDlg = qobject_cast<CVariablesDlg*>(QApplication::activeModalWidget()))
                fn(pDlg);
        });
    };
    // The variable is removed from the dialog's list and the dialog then cancelled, so the removal
    // must not reach the report.
    answer([](CVariablesDlg* pDlg) {
        pDlg->List()->m_varList.RemoveAt(0);
        pDlg->reject();
    });
    pView->onCommand(43119);
    answer([](CVariablesDlg* pDlg) { pDlg->accept(); });
    pView->onCommand(43119);
    EXPECT_EQ(pDoc->Data().varList, before);
    EXPECT_FALSE(pDoc->isModified()) << "Cancel, and OK without a change";

    answer([](CVariablesDlg* pDlg) {
        pDlg->List()->m_varList.RemoveAt(0);
        pDlg->accept();
    });
    pView->onCommand(43119);
    EXPECT_EQ(pDoc->Data().varList.GetCount(), before.GetCount() - 1);
    EXPECT_TRUE(pDoc->isModified());
}

// Pinyin being composed shows in the current cell at its caret, underlined,
// and reaches the cell only when the input method commits it.
TEST_F(ReportEditViewTest, ThePinyinBeingComposedShowsInTheCellUntilCommitted)
{
    open(makeReport(5, 4));
    focusView();
    click(cellCentre(1, 1));
    const QByteArray stored = cell(1, 1);
    // The picture before composing. The helpers below compare against it to find what the
    // composition has drawn.
    const QImage plain = pView->viewport()->grab().toImage();

    SendPreedit(pView, QStringLiteral("nihaoma"));
    EXPECT_EQ(cell(1, 1), stored) << "the cell's text changes only on commit";
    const QImage composing = pView->viewport()->grab().toImage();
    const QRect rcCell = pView->Geometry().CellRect(1, 1);
    EXPECT_TRUE(rcCell.contains(ChangedArea(plain, composing)));
    EXPECT_GT(LongestNewDarkRun(plain, composing), 25) << "the composition is underlined";
    const QRect caret = static_cast<QWidget*>(pView)->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    EXPECT_GT(caret.left(), rcCell.left() + 25) << "the candidate window stands after the pinyin";

    SendCommit(pView, QStringLiteral("你好吗"));
    // Byte 3 is just after the text "1,1" and before the \x01 bytes, where the click left the
    // caret. The copy is needed because insert changes the array it is called on.
    EXPECT_EQ(cell(1, 1), QByteArray(stored).insert(3, ToGbk(QStringLiteral("你好吗"))));
    EXPECT_LT(LongestNewDarkRun(plain, pView->viewport()->grab().toImage()), 20)
        << "no underline after the commit";

    // An empty composition is how an input method reports that the clerk has deleted or abandoned
    // the pinyin.
    SendPreedit(pView, QStringLiteral("nihao"));
    SendPreedit(pView, QString());
    EXPECT_EQ(cell(1, 1), QByteArray(stored).insert(3, ToGbk(QStringLiteral("你好吗"))))
        << "an emptied composition leaves nothing";
}

// Regression: an input method that highlights the composition and
// underlines it in another attribute (as fcitx does) showed the highlight
// without the underline, which a line edit draws in the highlighted text's
// colour.
TEST_F(ReportEditViewTest, TheCompositionShowsBothTheHighlightAndTheUnderline)
{
    open(makeReport(5, 4));
    focusView();
    click(cellCentre(1, 1));
    const QColor blue(0, 0, 200);
    QTextCharFormat highlight;
    highlight.setBackground(blue);
    highlight.setForeground(Qt::white);
    QTextCharFormat underline;
    underline.setUnderlineStyle(QTextCharFormat::DashUnderline);
    const QString strPinyin = QStringLiteral("nihaoma");
    const int nSize = int(strPinyin.size());
    // Two formats cover the same seven letters, first the highlight and then the underline.
    // Drawing must combine them; applying just one would lose the other. The last attribute puts
    // the cursor at the end.
    QInputMethodEvent event(strPinyin, {{QInputMethodEvent::TextFormat, 0, nSize, highlight},
                                        {QInputMethodEvent::TextFormat, 0, nSize, underline},
                                        {QInputMethodEvent::Cursor, nSize, 1, {}}});
    QCoreApplication::sendEvent(pView, &event);
    const QImage composing = pView->viewport()->grab().toImage();
    QRect box; // the highlight
    const QRect rcCell = pView->Geometry().CellRect(1, 1);
    for (int y = rcCell.top(); y <= rcCell.bottom(); ++y)
        for (int x = rcCell.left(); x <= rcCell.right(); ++x)
            if (composing.pixelColor(x, y) == blue)
                box |= QRect(x, y, 1, 1);
    ASSERT_GT(box.width(), 20) << "the composition is highlighted";
    // Looks for the row of the highlight with the most light pixels. White letters light up a row
    // only in places, while the dashed line runs along the whole text and so lights more than half
    // of it.
    int nMost = 0; // light across the highlight: the dashed underline, no letter's stroke
    for (int y = box.top(); y <= box.bottom(); ++y) {
        int nLight = 0;
        for (int x = box.left(); x <= box.right(); ++x)
            nLight += qGray(composing.pixel(x, y)) > 200 ? 1 : 0;
        nMost = qMax(nMost, nLight);
    }
    EXPECT_GT(nMost, box.width() / 2) << "the composition is underlined";
    SendCommit(pView, QStringLiteral("你好吗"));
}

// The input method's real formats in a cell of the default height and in
// one no higher than the font's size: the composition whole, underlined
// where the line shows.
TEST_F(ReportEditViewTest, TheCompositionShowsWholeInTheRealFormatsAtEveryRowHeight)
{
    const QString strPinyin = QStringLiteral("gongzi");
    for (const bool bLow : {false, true}) {
        if (pDoc)
            pDoc->closeDocument();
        open(makeReport(5, 4));
        LogFont lf;
        pDoc->Data().util.GetDefaultFont(lf);
        const QFont font = FontFromLogFont(lf, qAbs(lf.lfHeight));
        const int nHeight = QFontMetrics(font).height();
        if (bLow) {
            // Lowers row 1 one unit at a time until its height in pixels is no more than the
            // font's size, or the unit height is down to 1. lfHeight may be negative, hence qAbs.
            TestEdit edit(*pDoc, {});
            while (edit.Data().arrRowHeight[1] > 1 && pView->Geometry().RowHeight(1) > qAbs(lf.lfHeight))
                --edit.Data().arrRowHeight[1];
        }
        focusView();
        click(cellCentre(1, 1));
        for (const RealPreeditFormat& format : RealPreeditFormats()) {
            SCOPED_TRACE(QStringLiteral("%1, row %2 px")
                             .arg(QString::fromUtf8(format.name))
                             .arg(pView->Geometry().RowHeight(1))
                             .toStdString());
            const QImage plain = pView->viewport()->grab().toImage();
            SendFormattedPreedit(pView, strPinyin, format.formats);
            const QRect rcCell = pView->Geometry().CellRect(1, 1);
            const QRect caret =
                static_cast<QWidget*>(pView)->inputMethodQuery(Qt::ImCursorRectangle).toRect();
            // The area searched reaches one line of the font above and below the cell, because a
            // composition drawn whole does not fit into the low row.
            ExpectCompositionWhole(plain, pView->viewport()->grab().toImage(),
                                   rcCell.adjusted(0, -nHeight, 0, nHeight), font, strPinyin, format, caret);
            // Ends this composition without storing anything, so the next format starts from the
            // same cell.
            SendPreedit(pView, QString());
        }
    }
}

// A press elsewhere, a key that moves or another layer first commits the
// composition into the cell it was typed in, then moves; the input method
// hears of the new caret at once.
TEST_F(ReportEditViewTest, MovingAwayCommitsTheCompositionWhereItWasTyped)
{
    const struct
    {
        const char* name;
        std::function<void()> move;
        QPoint cellAfter;
    } moves[] = {
        {"a press on another cell", [this] { click(cellCentre(3, 2)); }, {3, 2}},
        {"the Down key", [this] { key(Qt::Key_Down); }, {1, 2}},
        {"the fetch-formula layer", [this] { pView->onCommand(43316); }, {1, 1}},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.name);
        if (pDoc)
            pDoc->closeDocument();
        open(makeReport(5, 4));
        focusView();
        click(cellCentre(1, 1));
        // The layer is noted before the move, because the last case changes it and the composition
        // must be found in the layer it was typed in.
        const int nLayer = pDoc->EditMode();
        const QByteArray stored = CellLayers::GetCellLayerText(pDoc->Data(), 1, 1, nLayer);
        SendPreedit(pView, QStringLiteral("nihao"));
        int nTold = 0;
        const QMetaObject::Connection told = QObject::connect(
            QGuiApplication::inputMethod(), &QInputMethod::cursorRectangleChanged, [&nTold] { ++nTold; });

        m.move();
        // Counting stops before the later commit, which may move the cursor rectangle itself. The
        // function also refers to nTold, which lasts only for this pass.
        QObject::disconnect(told);
        EXPECT_EQ(CellLayers::GetCellLayerText(pDoc->Data(), 1, 1, nLayer), stored + "nihao");
        EXPECT_EQ(current(), m.cellAfter);
        SendCommit(pView, QStringLiteral("好"));
        EXPECT_FALSE(
            CellLayers::GetCellLayerText(pDoc->Data(), 1, 1, nLayer).contains(ToGbk(QStringLiteral("好"))))
            << "later text goes where the caret now is";
        // A change of layer stays in B2, so a new cursor position is demanded only of the moves
        // that leave the cell.
        if (m.cellAfter != QPoint(1, 1)) {
            EXPECT_GE(nTold, 1);
        }
        const QRect caret = static_cast<QWidget*>(pView)->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        EXPECT_TRUE(pView->Geometry().CellRect(m.cellAfter.x(), m.cellAfter.y()).contains(caret.center()));
    }
}

// Regression: Ctrl+S while composing stored the raw pinyin: the Ctrl that a
// keyboard sends on its own before the S committed the composition.
TEST_F(ReportEditViewTest, CtrlSWhileComposingStoresNoPinyin)
{
    open(makeReport(5, 4));
    focusView();
    click(cellCentre(2, 2));
    // The 7 gives the report a change to save, and finding it in the stored copy shows that the
    // save took place.
    typeLetters(QStringLiteral("7"));
    click(cellCentre(1, 1));
    const QByteArray before = cell(1, 1);
    SendPreedit(pView, QStringLiteral("gong zi"));

    key(Qt::Key_Control, Qt::ControlModifier);
    ASSERT_TRUE(main.executeCommand(Cmd::FileSave));
    // Reads the report back from the database, because the data in memory could not show whether
    // the pinyin had been written to the file.
    CQkbbData stored;
    ASSERT_TRUE(stored.LoadFromDatabase(1, QString(), false, &db));
    ASSERT_EQ(stored.arrCellText.size(), 20);
    EXPECT_TRUE(stored.arrCellText[2 + 2 * stored.nColNum].contains('7')) << "the save ran";
    for (const QByteArray& text : std::as_const(stored.arrCellText))
        EXPECT_FALSE(text.contains("gong")) << text.toStdString();
    EXPECT_EQ(cell(1, 1), before);

    SendCommit(pView, QStringLiteral("工资"));
    EXPECT_TRUE(cell(1, 1).contains(ToGbk(QStringLiteral("工资"))))
        << "the composition goes on after the save";
}

// While a border is dragged the status bar gives the size in millimetres to one decimal, and it is
// cleared on release. Columns are named by letter and rows counted from 1, so column 1 is B and
// row 2 is 3.
TEST_F(ReportEditViewTest, DraggingABorderShowsTheSizeInTheStatusBar)
{
    open(makeReport(4, 5));
    auto* pPane0 = pTemplate->frames(pDoc).value(0)->findChild<QLabel*>(QStringLiteral("pane0"));
    ASSERT_NE(pPane0, nullptr);
    const CReportGeometry g = pView->Geometry();
    // Pixels per millimetre on the screen: at a zoom of 100 this is 10 times ScreenScale().dX. The
    // height below is converted with the same factor.
    const double dPxPerMm = pDoc->Data().nScrFact * 0.1 * pDoc->ScreenScale().dX;
    const int nColBorder = g.CellRect(1, 0).right() + 1;
    mouse(QEvent::MouseButtonPress, QPoint(nColBorder, 10));
    mouse(QEvent::MouseMove, QPoint(nColBorder + 20, 10));
    // The size runs from the column's left edge to the pointer, not from its old border.
    const double dWidth = (nColBorder + 20 - g.CellTopLeft(1, 0).x()) / dPxPerMm;
    EXPECT_EQ(pPane0->text(), QStringLiteral("B 栏宽：%1毫米").arg(dWidth, 0, 'f', 1));
    mouse(QEvent::MouseButtonRelease, QPoint(nColBorder + 20, 10));
    EXPECT_EQ(pPane0->text(), QString());

    const int nRowBorder = g.CellRect(0, 2).bottom() + 1;
    mouse(QEvent::MouseButtonPress, QPoint(10, nRowBorder));
    mouse(QEvent::MouseMove, QPoint(10, nRowBorder - 4));
    const double dHeight = (nRowBorder - 4 - g.CellTopLeft(0, 2).y()) / dPxPerMm;
    EXPECT_EQ(pPane0->text(), QStringLiteral("3 行高：%1毫米").arg(dHeight, 0, 'f', 1));
    mouse(QEvent::MouseButtonRelease, QPoint(10, nRowBorder - 4));
    EXPECT_EQ(pPane0->text(), QString());
}

// The bar has to hold the widest row number, "900", in the header font with 3 pixels to spare, and
// must not be narrower than RowBarWidth for that zoom.
TEST_F(ReportEditViewTest, TheRowBarHoldsTheLargestRowNumberAtEveryZoom)
{
    open(makeReport(900, 2));
    for (const int nZoom : {25, 50, 100, 150, 200, 400}) {
        SCOPED_TRACE(nZoom);
        TestEdit(*pDoc, {}).Data().nScrFact = nZoom;
        const int nBar = pView->Geometry().HeaderSize().width();
        EXPECT_GE(nBar, QFontMetrics(pView->HeaderFont()).horizontalAdvance(QStringLiteral("900")) + 3);
        EXPECT_GE(nBar, CReportGeometry::RowBarWidth(nZoom));
    }
    {
        // Replaces the report's whole data by one of 9 rows at 100 %. The edit ends with the
        // block, before the width is read.
        const TestEdit edit(*pDoc, {});
        edit.Data() = makeReport(9, 2);
        edit.Data().nScrFact = 100;
    }
    EXPECT_EQ(pView->Geometry().HeaderSize().width(), 30) << "a short report keeps the usual bar";
}

// Regression: at 25 % the grid drew no cell text, and at 50 % the text being
// typed was cut: the inner margins of a cell left no room for a line.
TEST_F(ReportEditViewTest, CellTextShowsAtTheSmallestZooms)
{
    CQkbbData data = makeReport(6, 3);
    data.arrLineStyle.fill(BbPair{0, 0}); // every dark pixel in a cell is text
    for (QByteArray& text : data.arrCellText)
        text = "\x01\x01";
    // Column 1 of row 3 in a report of 3 columns: a stored text away from the current cell. The
    // same digits are typed into A1, so both ways of drawing are measured.
    data.arrCellText[1 + 3 * 3] = "8888\x01\x01";
    open(data); // the current cell is A1

    pView->setFocus();
    typeLetters(QStringLiteral("8888"));
    // The rows of rc with grey or black ink (not the current cell's coloured frame).
    const auto inkIn = [](const QImage& image, const QRect& rc) {
        // Ink is dark, below 160 in grey, and nearly colourless: its strongest and weakest colour
        // parts differ by less than 40.
        const auto ink = [&image](int x, int y) {
            const QColor c = image.pixelColor(x, y);
            return image.rect().contains(x, y) && qGray(c.rgb()) < 160 &&
                   qMax(c.red(), qMax(c.green(), c.blue())) - qMin(c.red(), qMin(c.green(), c.blue())) < 40;
        };
        int n = 0;
        for (int y = rc.top(); y <= rc.bottom(); ++y) {
            bool bInk = false;
            for (int x = rc.left(); x <= rc.right(); ++x)
                bInk = bInk || ink(x, y);
            n += bInk;
        }
        return n;
    };
    int nDigits100 = 0; // the height of the digits at 100 %
    // 100 has to come first, because the digit height measured there sets what is expected at the
    // other zooms.
    for (const int nZoom : {100, 50, 25}) {
        SCOPED_TRACE(nZoom);
        TestEdit(*pDoc, {}).Data().nScrFact = nZoom;
        QCoreApplication::processEvents();
        const QImage image = pView->viewport()->grab().toImage();
        const CReportGeometry g = pView->Geometry();
        const int nStored = inkIn(image, g.CellRect(1, 3).adjusted(1, 1, -1, -1));
        if (nZoom == 100)
            nDigits100 = nStored;
        // Two thirds of the height scaled to the zoom, in whole numbers: digits 12 pixels high at
        // 100 % must show at least 4 rows at 50 % and 2 at 25 %. The qMax below demands one row
        // even where this comes to 0.
        const int nLeast = nDigits100 * nZoom / 100 * 2 / 3;
        EXPECT_GE(nStored, qMax(1, nLeast)) << "a stored text";
        const QRect typed = g.CellRect(0, 0).adjusted(3, 0, -3, 0);
        EXPECT_GE(inkIn(image, typed), qMax(1, nLeast - 1)) << "the text being typed";
    }
}
