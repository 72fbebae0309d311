/*
 * Drives a form view with synthetic key, input method, mouse and command input, then checks the
 * outcome in its rows, layout, edit state and geometry, in grabbed pixels and in printed PDF
 * files. RowsView keeps the rows that the base class reads and writes through virtual calls, so a
 * test can compare the data directly after each event. Its layout comes from the same rows, and
 * the base class members must be initialised before any event is sent. The print tests add a
 * fixture that supplies a directory, a database and a log.
 */
#include "forms/ui/QkFormView.h"

#include "FormsFixture.h"

#include "platform/Document.h"
#include "platform/MessageRecorder.h"
#include "platform/PrintInfo.h"
#include "platform/ui/PrintContext.h"
#include "platform/ui/Printers.h"
#include "platform/ui/ViewPrinting.h"

#include "support/PdfText.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QProcess>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPrinter>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {
// An editable grid over rows in memory; columns typed as given; cells drawn
// as plain text.
class RowsView : public CQkFormView
{
public:
    QList<QStringList> rows;
    QStringList types;
    bool bPageSetupOk = true;

    // rows and types are set before the body runs, so overrides reached from InitMembers already
    // see the data.
    RowsView(const QList<QStringList>& data, const QStringList& columnTypes) : rows(data), types(columnTypes)
    {
        InitMembers(nullptr);
        m_edit.SetEditable(true);
        resize(900, 700);
        // A hidden widget gets its resize event only when it is shown, so the scroll sizes are
        // computed by hand for the tests that never call show().
        UpdateScrollSizes();
    }
    void InitLayout() override
    {
        m_layout.m_rcScreenMargins = {10, 10, 10, 20};
        m_layout.m_bFullColumnLines = true;
        m_layout.SetLayoutCounts(int(rows.size()), 1, 1, 1, 1);
        // Several tests rely on the width of 8: a drag by one character gives 9, and page setup
        // stores {8, 8} for two columns.
        m_layout.SetColumnWidths(QList<int>(types.size(), 8));
        m_layout.SetNoteLine("HEAD", 0, {{100, 6}});
        m_layout.SetNoteLine("FOOT", 0, {{100, 6}});
    }
    // Tolerates positions outside the data: a row past the end or a missing column gives an empty
    // text, and an unknown column gives an empty type.
    void GetCell(int r, int c, const QString& region, QString& text, QString& type, int& p1, int& p2,
                 bool) override
    {
        p1 = 20;
        p2 = 2;
        type = region == "TEXT" ? types.value(c) : "STRING";
        text = region == "TEXT" && r < rows.size() ? rows[r].value(c) : QString();
    }
    // Drops writes to other regions or beyond the grid without a message, so a test sees unchanged
    // rows in that case.
    void SetCell(int r, int c, const QString& region, const QString& text) override
    {
        if (region == "TEXT" && r < rows.size() && c < rows[r].size())
            rows[r][c] = text;
    }
    // A positive n appends and a negative n removes from the end; at most one of the loops runs.
    // With 2 rows, n = -1 leaves 1 and returns 1. New rows get one empty string per column, so
    // SetCell's column check accepts them.
    int AppendRows(int n) override
    {
        for (int i = 0; i < n; ++i)
            rows.append(QStringList(types.size()));
        for (int i = 0; i < -n; ++i)
            rows.removeLast();
        return int(rows.size());
    }
    // Moves the n rows that follow row last to position to. With A B C D, to = 1, last = 1 and n =
    // 2, C and D are copied, removed and reinserted, giving A C D B. The copy must come before the
    // removal, and to must not exceed last + 1, or the removal would shift the target.
    void MoveRows(int to, int last, int n) override
    {
        const QList<QStringList> moved = rows.mid(last + 1, n);
        rows.remove(last + 1, n);
        for (int i = 0; i < n; ++i)
            rows.insert(to + i, moved[i]);
    }
    void DrawCell(QPainter& painter, bool bPrinting, int r, int c, const QString& region) override
    {
        if (region != "TEXT")
            return;
        const int h = m_geometry.FontHeight(region, bPrinting);
        // The point size of 1 has no lasting effect: setPixelSize replaces it with the height the
        // geometry gives for screen or paper.
        painter.setFont(QFont("Sans", 1));
        QFont font = painter.font();
        font.setPixelSize(h);
        painter.setFont(font);
        // drawText takes the baseline as y, so the font height is added to the row top to bring
        // the text inside the row.
        painter.drawText(m_geometry.GetColumnTextX(c, bPrinting),
                         m_geometry.GetRowTop(r, bPrinting, region) + h, rows[r].value(c));
    }
    // Answers in place of a modal dialog, which would block the test. The set is changed even when
    // the answer is a refusal.
    bool RunPageSetupDialog(CQkPageSet& set) override
    {
        set.PageRow = 30;
        return bPageSetupOk;
    }

    // sendEvent delivers synchronously, so the effects can be checked on return. A failed ASSERT
    // leaves only this helper, not the calling test, and needs a void return type.
    void key(int nKey, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyPress, nKey, mods, text);
        QApplication::sendEvent(this, &event);
        ASSERT_TRUE(m_edit.checkInvariants());
    }
    // Text composed by an input method arrives as a commit string and not as key presses, so it
    // takes a path of its own through the view.
    void commit(const QString& text)
    {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(this, &event);
        ASSERT_TRUE(m_edit.checkInvariants());
    }
    void mouse(QEvent::Type type, QPoint pt, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // Qt reports the buttons still down after the event, so a release must no longer include
        // its own button, while a move with it held counts as a drag.
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, pt, viewport()->mapToGlobal(pt), button, held, mods);
        QApplication::sendEvent(viewport(), &event);
        ASSERT_TRUE(m_edit.checkInvariants());
    }
    void click(QPoint pt, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        mouse(QEvent::MouseButtonPress, pt, button, mods);
        mouse(QEvent::MouseButtonRelease, pt, button, mods);
    }
    // Also used for rows below the data, where the geometry still yields a rectangle to click on.
    QPoint cellCentre(int r, int c, const QString& region = "TEXT")
    {
        return m_geometry.GetCellRect(r, c, region, false).center();
    }
    // A point 3 pixels left of the first column line, level with row r; a click there selects the
    // whole row.
    QPoint leftBorder(int r) { return {m_geometry.GetColumnLineX(0, false) - 3, cellCentre(r, 0).y()}; }
};

// Each text names its own place, column letter then row number: grid(2, 3) gives a0 b0 c0 and a1
// b1 c1. A moved or lost cell is thus recognisable.
QList<QStringList> grid(int nRows, int nCols)
{
    QList<QStringList> rows;
    for (int r = 0; r < nRows; ++r) {
        QStringList row;
        for (int c = 0; c < nCols; ++c)
            row << QString("%1%2").arg(QChar('a' + c)).arg(r);
        rows << row;
    }
    return rows;
}
} // namespace

TEST(QkFormView, SampleViewWithoutOverrides)
{
    CQkFormView view;
    // A plain view needs this call from outside; RowsView makes it in its constructor.
    view.InitMembers(nullptr);
    EXPECT_EQ(view.m_layout.m_nRows, 10);
    EXPECT_EQ(view.m_layout.m_colWidths, QList<int>({20, 10, 6, 12, 18}));
    EXPECT_EQ(view.m_layout.GetCellCount(0, "HEAD"), 5);
    EXPECT_EQ(view.m_layout.GetCellCount(0, "FOOT"), 2);
    EXPECT_EQ(view.m_edit.CellText(3, 2, "TEXT"), "派生类无值提供");
    EXPECT_EQ(view.m_pageSet.m_arrWidths, QList<int>({20, 10, 6, 12, 18}));
}

TEST(QkFormView, TypingThroughKeysAndInputMethod)
{
    RowsView view({{"", "", ""}}, {"NUMBER", "STRING", "NUMBER"});
    view.key(Qt::Key_1, "1");
    // The full-width stop becomes a decimal point in a NUMBER column, giving 1.5, but stays as
    // typed in the STRING column below.
    view.key(0, "。");
    view.key(Qt::Key_5, "5");
    view.key(Qt::Key_X, "x"); // refused silently
    EXPECT_EQ(view.rows[0][0], "1.5");
    view.key(Qt::Key_Tab);
    view.commit("工资");
    view.key(0, "。");
    EXPECT_EQ(view.rows[0][1], "工资。");
    // Backspace drops the stop, Home puts the caret at 0, and Delete removes the first character,
    // leaving the second alone.
    view.key(Qt::Key_Backspace);
    view.key(Qt::Key_Home);
    view.key(Qt::Key_Delete);
    EXPECT_EQ(view.rows[0][1], "资");
    view.key(Qt::Key_Left); // caret 0: previous cell
    EXPECT_EQ(view.m_edit.Current().nCol, 0);
    EXPECT_EQ(view.m_edit.Current().nPos, 0);
    view.key(Qt::Key_Z, "z", Qt::ControlModifier); // not text
    EXPECT_EQ(view.rows[0][0], "1.5");
    EXPECT_TRUE(view.IsModified());
}

TEST(QkFormView, EnterOnTheLastCellOfADataRowAppendsARow)
{
    RowsView view({{"", "7"}}, {"STRING", "NUMBER"});
    // The first Return moves to column 1, the second leaves the last cell. The 7 makes the row
    // count as filled, so a row is added to both the data and the layout.
    view.key(Qt::Key_Return);
    view.key(Qt::Key_Return);
    EXPECT_EQ(view.rows.size(), 2);
    EXPECT_EQ(view.m_layout.m_nRows, 2);
    EXPECT_EQ(view.m_edit.Current().nRow, 1);
    EXPECT_EQ(view.m_edit.Current().nCol, 0);
    view.key(Qt::Key_Return);
    view.key(Qt::Key_Return); // the new row is empty: to the foot line
    EXPECT_EQ(view.rows.size(), 2);
}

TEST(QkFormView, UndoRedoAndClipboardCommands)
{
    RowsView view(grid(2, 3), {"STRING", "STRING", "STRING"});
    view.m_edit.SetCurrentCell(0, 0, 2, "TEXT");
    // Each key is an undo step of its own: a0xyz goes back to a0x after two undos, and one redo
    // brings a0xy.
    for (const QString ch : {"x", "y", "z"})
        view.key(0, ch);
    view.onCommand(57643);
    view.onCommand(57643);
    EXPECT_EQ(view.rows[0][0], "a0x");
    view.onCommand(57644);
    EXPECT_EQ(view.rows[0][0], "a0xy");
    view.m_edit.SetCurrentCell(1, 2, 0, "TEXT");
    // Extends from row 1, column 2 up one row and left two columns, so the block covers the whole
    // grid. The copied text has tabs between cells and a newline after every row, the last
    // included.
    view.key(Qt::Key_Up, {}, Qt::ShiftModifier);
    view.key(Qt::Key_Left, {}, Qt::ShiftModifier);
    view.key(Qt::Key_Left, {}, Qt::ShiftModifier);
    ASSERT_TRUE(view.onCommand(57634));
    EXPECT_EQ(QApplication::clipboard()->text(), "a0xy\tb0\tc0\na1\tb1\tc1\n");

    QApplication::clipboard()->setText("x\ty\tz\nu\tv\tw\n");
    view.m_edit.SetCurrentCell(1, 0, 0, "TEXT");
    // Pasting whole lines inserts them before the current row instead of overwriting it: x and u
    // land at rows 1 and 2, and a1 moves to row 3.
    view.onCommand(57637);
    EXPECT_EQ(view.rows, QList<QStringList>(
                             {{"a0xy", "b0", "c0"}, {"x", "y", "z"}, {"u", "v", "w"}, {"a1", "b1", "c1"}}));
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 0);
}

// A resized window shows as many rows as fit and keeps the scroll range to them.
TEST(QkFormView, ResizeRecomputesRowsAndScrollRange)
{
    RowsView view(grid(60, 2), {"STRING", "STRING"});
    view.show();
    QScrollBar* pV = view.verticalScrollBar();
    // The events must be processed before the geometry is read, or it would still describe the old
    // height.
    const auto resizeTo = [&view](int nHeight) {
        view.resize(900, nHeight);
        QApplication::processEvents();
        return view.m_geometry.GetRowsPerPage(false);
    };
    const int kSmall = resizeTo(300);
    ASSERT_GT(kSmall, 0);
    EXPECT_EQ(pV->pageStep(), kSmall);
    EXPECT_EQ(pV->maximum(), 60 - kSmall);
    // Scrolling to the end first makes the enlargement matter: if 10 rows fit and then 25, the
    // position 50 lies beyond the new maximum of 35 and must be pulled back.
    pV->setValue(pV->maximum());

    const int kLarge = resizeTo(700);
    EXPECT_GT(kLarge, kSmall);
    EXPECT_EQ(pV->pageStep(), kLarge);
    EXPECT_EQ(pV->maximum(), 60 - kLarge);
    EXPECT_EQ(pV->value(), 60 - kLarge) << "the last row stays on the last line";
    EXPECT_EQ(view.m_geometry.GetScrollTop(false), 60 - kLarge);
}

TEST(QkFormView, MouseSelectsRowsColumnsAndEverything)
{
    RowsView view(grid(8, 4), {"STRING", "STRING", "STRING", "STRING"});
    view.click(view.leftBorder(5));
    EXPECT_EQ(view.m_edit.Current().nRow, 5);
    EXPECT_EQ(view.m_edit.Current().nCol, 0);
    EXPECT_EQ(view.m_edit.Anchor().nRow, 5);
    EXPECT_EQ(view.m_edit.Anchor().nCol, 3);
    // The block's top and bottom come out in ascending order although the selection was extended
    // upwards from row 5 to row 2.
    view.click(view.leftBorder(2), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(view.m_edit.BlockTop(), 2);
    EXPECT_EQ(view.m_edit.BlockBottom(), 5);

    view.click(view.cellCentre(3, 2), Qt::RightButton); // inside: kept
    EXPECT_EQ(view.m_edit.BlockTop(), 2);
    EXPECT_EQ(view.m_edit.BlockBottom(), 5);

    view.click(view.cellCentre(0, 2, "FORMHEAD"));
    EXPECT_EQ(view.m_edit.BlockTop(), 0);
    EXPECT_EQ(view.m_edit.BlockBottom(), 7);
    EXPECT_EQ(view.m_edit.BlockLeft(), 2);
    EXPECT_EQ(view.m_edit.BlockRight(), 2);

    // The corner left of the header row selects all rows and columns.
    view.click({view.m_geometry.GetColumnLineX(0, false) - 3, view.cellCentre(0, 0, "FORMHEAD").y()});
    EXPECT_EQ(view.m_edit.BlockTop(), 0);
    EXPECT_EQ(view.m_edit.BlockBottom(), 7);
    EXPECT_EQ(view.m_edit.BlockLeft(), 0);
    EXPECT_EQ(view.m_edit.BlockRight(), 3);

    view.click(view.leftBorder(2)); // row 2 only
    // A right click outside the block drops the selection and moves to the clicked cell, unlike
    // the one inside it above.
    view.click(view.cellCentre(6, 1), Qt::RightButton);
    EXPECT_TRUE(view.m_edit.SelectionEmpty());
    EXPECT_EQ(view.m_edit.Current().nRow, 6);
    EXPECT_EQ(view.m_edit.Current().nCol, 1);

    // Dragging across cells extends the selection.
    view.mouse(QEvent::MouseButtonPress, view.cellCentre(1, 1));
    view.mouse(QEvent::MouseMove, view.cellCentre(3, 2));
    view.mouse(QEvent::MouseButtonRelease, view.cellCentre(3, 2));
    EXPECT_EQ(view.m_edit.BlockTop(), 1);
    EXPECT_EQ(view.m_edit.BlockRight(), 2);
}

TEST(QkFormView, DraggingAColumnLine)
{
    RowsView view(grid(3, 4), {"STRING", "STRING", "STRING", "STRING"});
    view.resize(400, 700); // natural widths: no extra share
    view.UpdateScrollSizes();
    const int W = view.m_geometry.CharWidth("TEXT", false);
    const QPoint line(view.m_geometry.GetColumnLineX(3, false), view.cellCentre(1, 0).y());
    ASSERT_EQ(view.m_geometry.HitTest(line.x(), line.y()).strRegion, "TEXTH");
    view.mouse(QEvent::MouseButtonPress, line);
    EXPECT_EQ(view.m_nMouseMode, 2);
    view.mouse(QEvent::MouseMove, line + QPoint(W / 2, 0));
    // The release point decides the width: W is one character, so 8 becomes 9, whatever the half
    // step before it showed.
    view.mouse(QEvent::MouseButtonRelease, line + QPoint(W, 0));
    EXPECT_EQ(view.m_layout.m_colWidths[2], 9);
    // The line has moved with the wider column, so its position must be read again before the next
    // press.
    const QPoint moved(view.m_geometry.GetColumnLineX(3, false), line.y());
    view.mouse(QEvent::MouseButtonPress, moved);
    // Releasing far to the left of the column's own left edge stops at width 0 and does not go
    // negative.
    view.mouse(QEvent::MouseButtonRelease, {0, line.y()});
    EXPECT_EQ(view.m_layout.m_colWidths[2], 0);
    EXPECT_EQ(view.m_nMouseMode, 0);
}

TEST(QkFormView, ClickUnderTheLastRowAppendsOnlyAfterData)
{
    RowsView view({{"x", ""}}, {"STRING", "STRING"});
    const QPoint under = view.cellCentre(1, 1);
    view.mouse(QEvent::MouseMove, under); // moving appends nothing
    EXPECT_EQ(view.rows.size(), 1);
    // Row 0 holds an x, so the click adds a row and puts the current cell in the clicked column.
    view.click(under);
    EXPECT_EQ(view.rows.size(), 2);
    EXPECT_EQ(view.m_edit.Current().nRow, 1);
    EXPECT_EQ(view.m_edit.Current().nCol, 1);
    view.click(view.cellCentre(2, 1)); // the last row is empty now
    EXPECT_EQ(view.rows.size(), 2);
}

TEST(QkFormView, DrawnImageShowsLinesSelectionAndCurrentCell)
{
    RowsView view(grid(2, 3), {"STRING", "STRING", "STRING"});
    // These colours keep red in the lowest byte and blue in the highest, the reverse of Qt's own
    // RGB values.
    view.m_pageSet.OutBox = 0x0000FF;   // red
    view.m_pageSet.FormLine = 0xFF0000; // blue
    view.m_edit.SetCurrentCell(0, 0, 0, "TEXT");
    // With Shift held, the second call extends the selection from cell (0, 0) instead of moving
    // it.
    view.m_edit.SetShiftHeld(true);
    view.m_edit.SetCurrentCell(1, 1, 0, "TEXT");
    view.m_edit.SetShiftHeld(false);
    view.show();
    const QImage image = view.viewport()->grab().toImage();
    const FormGeometry& g = view.m_geometry;
    const int k = g.GetRowsPerPage(false);
    // More than four rows on the page ensures that row k - 1 lies below the two data rows and is
    // empty.
    ASSERT_GT(k, 4);
    const int xMid = (g.GetColumnLineX(2, false) + g.GetColumnLineX(3, false)) / 2;
    EXPECT_EQ(image.pixelColor(xMid, g.GetRowLineY(k - 1, false, "TEXT")), QColor(Qt::blue))
        << "empty rows ruled";
    const int yTotals = g.GetCellRect(0, 1, "FORMFOOT", false).center().y();
    EXPECT_EQ(image.pixelColor(g.GetColumnLineX(2, false), yTotals), QColor(Qt::blue))
        << "column lines to the totals";
    const QRect anchorCell = g.GetCellRect(0, 0, "TEXT", false);
    EXPECT_EQ(image.pixelColor(anchorCell.center() + QPoint(0, 2)), QColor(Qt::black)) << "inverted";
    const QRect current = g.GetCellRect(1, 1, "TEXT", false);
    EXPECT_EQ(image.pixelColor(current.topLeft() + QPoint(4, 0)), QColor(Qt::red)) << "framed";
    // The current cell keeps its white ground although it lies in the selection; the sample is
    // taken near the right edge, away from the text.
    EXPECT_EQ(image.pixelColor(current.center() + QPoint(current.width() / 2 - 3, 0)), QColor(Qt::white));

    // The same header point is compared in both images, so the earlier blue proves that the flag
    // alone removes the line.
    view.m_layout.m_bFullColumnLines = false;
    const QImage partial = view.viewport()->grab().toImage();
    const int yHeader = g.GetCellRect(0, 1, "FORMHEAD", false).center().y();
    EXPECT_EQ(partial.pixelColor(g.GetColumnLineX(2, false), yHeader), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(g.GetColumnLineX(2, false), yHeader), QColor(Qt::blue));
}

class QkFormViewPrintTest : public FormsTest
{
protected:
    // The caller owns the printer, which is still alive when the tests read the file, so PrintView
    // must have finished the document by the time it returns.
    std::unique_ptr<QPrinter> pdfPrinter(const QString& strFile)
    {
        auto pPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        SetPdfOutput(*pPrinter, strFile);
        return pPrinter;
    }
};

TEST_F(QkFormViewPrintTest, PrintsPagesOfRowsToPdf)
{
    RowsView view(grid(60, 3), {"STRING", "STRING", "STRING"});
    view.m_edit.SetCurrentCell(0, 0, 0, "TEXT");
    view.m_edit.SetShiftHeld(true);
    view.m_edit.SetCurrentCell(20, 2, 0, "TEXT");
    const QString strFile = dir.file("grid.pdf");
    auto pPrinter = pdfPrinter(strFile);
    ASSERT_TRUE(PrintView(view, *pPrinter, true, nullptr));
    const int k = view.m_geometry.GetRowsPerPage(true);
    ASSERT_GT(k, 0);
    const QStringList pages = PdfPages(strFile);
    // Rounds up without an extra page on exact multiples: k = 25 gives 59 / 25 + 1 = 3 pages, k =
    // 30 gives 2.
    ASSERT_EQ(pages.size(), (60 - 1) / k + 1);
    EXPECT_TRUE(pages[0].contains("a0")) << pages[0].toStdString();
    EXPECT_TRUE(pages[1].contains(QString("b%1").arg(k)));
    // The trailing space keeps a short number such as b5 from matching b50.
    EXPECT_FALSE(pages[1].contains(QString("b%1").arg(k - 1) + " "));

    // The selection stays on the screen: page 1 prints alike without it.
    const auto firstPage = [&](const QString& strPdf, const QString& strRoot) {
        QProcess render;
        render.start("pdftoppm",
                     {"-r", "40", "-f", "1", "-l", "1", "-png", "-singlefile", strPdf, dir.file(strRoot)});
        render.waitForFinished(30000);
        return QImage(dir.file(strRoot + ".png"));
    };
    const QImage selected = firstPage(strFile, "selected");
    view.m_edit.ResetEditState();
    const QString strPlain = dir.file("plain.pdf");
    auto pPlain = pdfPrinter(strPlain);
    ASSERT_TRUE(PrintView(view, *pPlain, true, nullptr));
    const QImage plain = firstPage(strPlain, "plain");
    // Two null images compare equal, so without this check a failed rendering of both files would
    // pass.
    ASSERT_FALSE(plain.isNull());
    EXPECT_EQ(selected, plain);
}

TEST_F(QkFormViewPrintTest, NoRowFitsNothingPrinted)
{
    RowsView view(grid(3, 2), {"STRING", "STRING"});
    // A row spacing larger than the page leaves room for no row. The recorder must exist before
    // printing starts, to catch the message.
    view.m_pageSet.PageRow = 4000;
    MessageRecorder recorder;
    const QString strFile = dir.file("none.pdf");
    auto pPrinter = pdfPrinter(strFile);
    EXPECT_FALSE(PrintView(view, *pPrinter, true, nullptr));
    EXPECT_EQ(recorder.texts(), QStringList({"行距太大，或纸张太小！"}));
    EXPECT_FALSE(QFile::exists(strFile));
}

TEST_F(QkFormViewPrintTest, PageSetupSavesOnEveryOkAndLogs)
{
    openLog();
    RowsView view(grid(2, 2), {"STRING", "STRING"});
    view.m_pDatabase = &db;
    view.m_nDocType = 145;
    Document doc;
    doc.setTitle("工资表");
    view.setDocument(&doc);
    view.onCommand(57605);
    // The second run changes nothing, yet it must save and log again.
    view.onCommand(57605);
    // Loading into a fresh object shows that the values came from the database and not from the
    // view.
    CQkPageSet stored;
    stored.Load(&db, 145, "0", nullptr);
    EXPECT_EQ(stored.PageRow, 30);
    EXPECT_EQ(stored.m_arrWidths, QList<int>({8, 8}));
    EXPECT_EQ(logEntries(), QStringList({"16 设置了“工资表”的页面属性", "16 设置了“工资表”的页面属性"}));
    view.bPageSetupOk = false;
    view.onCommand(57605);
    EXPECT_EQ(logEntries().size(), 2);
    // doc is declared after view and so is destroyed first; detaching it keeps the view from
    // holding a dangling pointer during its own destruction.
    view.setDocument(nullptr);
}
