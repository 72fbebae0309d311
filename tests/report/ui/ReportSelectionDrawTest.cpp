// The selection as the report window draws it: inverted on the screen, as
// it is made with the mouse and the keys, and never on paper.
#include "ReportFormatViewFixture.h"

#include "report/ui/ReportCellPainter.h"

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

// Sends mouse and key events to the report pane, grabs what it shows as an image and judges the
// selection by the brightness of single pixels, taken where neither lines nor text should be. The
// last two tests paint cells with CReportCellPainter straight onto an image instead, because only
// there can printing be switched on. Tests that use keys or the mouse start with openFocused, as
// the pane must have the focus.
class ReportSelectionDrawTest : public ReportFormatViewTest
{
protected:
    void openFocused(const CQkbbData& data)
    {
        open(data);
        main.activateWindow();
        pView->setFocus();
        QCoreApplication::processEvents();
        ASSERT_TRUE(pView->hasFocus());
    }

    // Follows Qt's rules for mouse events: a move names no button as its cause but reports the
    // left one as held, and a release reports none as held any more.
    void mouse(QEvent::Type type, const QPoint& pt)
    {
        const Qt::MouseButtons buttons =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
        QMouseEvent event(type, QPointF(pt), pView->viewport()->mapToGlobal(QPointF(pt)),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        // The pane is a scroll area, which receives its mouse events through the viewport; keys go
        // to the pane itself.
        QCoreApplication::sendEvent(pView->viewport(), &event);
    }

    // One move straight to the end point stands for the whole drag.
    void drag(const QPoint& from, const QPoint& to)
    {
        mouse(QEvent::MouseButtonPress, from);
        mouse(QEvent::MouseMove, to);
        mouse(QEvent::MouseButtonRelease, to);
    }

    void key(int nKey, Qt::KeyboardModifiers mods)
    {
        QKeyEvent event(QEvent::KeyPress, nKey, mods);
        QCoreApplication::sendEvent(pView, &event);
    }

    QRect cellRect(int nCol, int nRow) const { return pView->Geometry().CellRect(nCol, nRow); }

    // What the pane shows now.
    QImage shown() const { return pView->viewport()->grab().toImage(); }

    // A cell's background, clear of its lines and its text; -1 a header.
    static bool darkAt(const QImage& image, const QPoint& pt) { return qGray(image.pixel(pt)) < 128; }
    QPoint cellBack(int nCol, int nRow) const { return cellRect(nCol, nRow).topLeft() + QPoint(3, 3); }
    // The headers lie along the pane's top and left edges, so a fixed 5 pixels from the edge hits
    // them, and the cell's rectangle gives the other coordinate.
    QPoint columnHeader(int nCol) const { return {cellRect(nCol, 0).left() + 4, 5}; }
    QPoint rowHeader(int nRow) const { return {5, cellRect(0, nRow).top() + 4}; }
};

// Goes from a block to a row, then to the whole grid, then to nothing, with a fresh grab after
// each step, so that cells left over from the selection before would show. The grid has 6 rows and
// 5 columns, which makes row 5 and column 4 the last.
TEST_F(ReportSelectionDrawTest, CellsRowsAndTheWholeGridShowInvertedAsTheyAreSelected)
{
    openFocused(makeReport(6, 5));
    drag(cellRect(1, 1).center(), cellRect(2, 2).center());
    QImage image = shown();
    for (const QPoint& c : {QPoint(2, 2), QPoint(1, 2), QPoint(2, 1)})
        EXPECT_TRUE(darkAt(image, cellBack(c.x(), c.y()))) << c.x() << "," << c.y();
    // Two cells diagonally outside the block and one just to its right must stay plain.
    for (const QPoint& c : {QPoint(3, 3), QPoint(0, 0), QPoint(3, 1)})
        EXPECT_FALSE(darkAt(image, cellBack(c.x(), c.y()))) << c.x() << "," << c.y();
    EXPECT_FALSE(darkAt(image, columnHeader(1))) << "a block leaves the headers alone";

    mouse(QEvent::MouseButtonPress, rowHeader(4));
    mouse(QEvent::MouseButtonRelease, rowHeader(4));
    image = shown();
    EXPECT_TRUE(darkAt(image, rowHeader(4)));
    EXPECT_FALSE(darkAt(image, rowHeader(3)));
    EXPECT_TRUE(darkAt(image, cellBack(3, 4)));
    EXPECT_FALSE(darkAt(image, cellBack(2, 2))) << "the old block is drawn plain again";

    // This point is in the corner where the two header strips meet; a click there selects
    // everything, headers included.
    mouse(QEvent::MouseButtonPress, QPoint(3, 3));
    mouse(QEvent::MouseButtonRelease, QPoint(3, 3));
    image = shown();
    EXPECT_TRUE(darkAt(image, columnHeader(0)));
    EXPECT_TRUE(darkAt(image, columnHeader(4)));
    EXPECT_TRUE(darkAt(image, rowHeader(0)));
    EXPECT_TRUE(darkAt(image, rowHeader(5)));
    EXPECT_TRUE(darkAt(image, cellBack(4, 5)));

    key(Qt::Key_Escape, Qt::NoModifier);
    image = shown();
    EXPECT_FALSE(darkAt(image, columnHeader(4)));
    EXPECT_FALSE(darkAt(image, cellBack(4, 5)));
}

TEST_F(ReportSelectionDrawTest, ShiftArrowsGrowTheDrawnBlock)
{
    openFocused(makeReport(4, 4));
    key(Qt::Key_Down, Qt::ShiftModifier); // Shift+Right first would select text in the cell
    key(Qt::Key_Right, Qt::ShiftModifier);
    const QImage image = shown();
    // From cell 0,0 the block has grown to columns 0 and 1 of rows 0 and 1.
    EXPECT_TRUE(darkAt(image, cellBack(1, 1)));
    EXPECT_TRUE(darkAt(image, cellBack(0, 1)));
    EXPECT_FALSE(darkAt(image, cellBack(2, 2)));
}

TEST_F(ReportSelectionDrawTest, TextSelectedInTheCurrentCellIsInverted)
{
    CQkbbData data = makeReport(2, 2);
    // The columns are made wide so that four letters end well short of the right-hand sample
    // point.
    data.arrColWidth.fill(400, 2);
    data.arrCellText[0] = "ABCDEFGH\x01\x01";
    openFocused(data);
    const QRect rcText = cellRect(0, 0).adjusted(3, 3, -3, -3);
    // One pixel below the top of the text area only background is met, so a dark pixel there means
    // inversion and not a letter.
    const int y = rcText.top() + 1; // above the letters
    EXPECT_FALSE(darkAt(shown(), QPoint(rcText.left() + 2, y)));
    // From the start of the text, four steps select "ABCD" and leave "EFGH" plain.
    for (int i = 0; i < 4; ++i)
        key(Qt::Key_Right, Qt::ShiftModifier);
    ASSERT_EQ(pDoc->Data().nSelMode, SEL_TEXT);
    const QImage image = shown();
    EXPECT_TRUE(darkAt(image, QPoint(rcText.left() + 2, y)));
    EXPECT_FALSE(darkAt(image, QPoint(rcText.right() - 2, y))) << "only the four letters";
}

TEST_F(ReportSelectionDrawTest, PaperKeepsTheColoursOfSelectedCells)
{
    open(makeReport(2, 2));
    block(0, 0, 1, 1);
    // The same selected cell is painted twice, and only bPrinting differs.
    for (const bool bPrinting : {false, true}) {
        QImage image(80, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        ReportPaintScale scale;
        scale.bPrinting = bPrinting;
        CReportCellPainter cells(
            painter, *pDoc, scale, [](int, int) { return QPoint(); }, image.rect());
        // The empty text leaves nothing but background at the sampled point.
        cells.DrawCellContent(1, 1, QRect(0, 0, 60, 30), CReportCellFrame::Of(pDoc->Data(), 1, 1),
                              QByteArray());
        painter.end();
        EXPECT_EQ(darkAt(image, QPoint(10, 10)), !bPrinting) << (bPrinting ? "paper" : "screen");
    }
}

// A size code from a report file made elsewhere may hold any int; on paper
// the printer's scale multiplies it.
TEST_F(ReportSelectionDrawTest, SizeCodesBeyondAnyFontPaintOnPaper)
{
    open(makeReport(2, 2));
    // Each literal is split after \x1c because a hex escape takes in all hex digits that follow,
    // and A and B are such digits.
    for (const QByteArray& text : {QByteArray("\x1bP2147483647\x1c"
                                              "AB"),
                                   QByteArray("\x1bP-2147483648\x1c"
                                              "AB"),
                                   QByteArray("\x1bP400000000\x1c"
                                              "AB")}) {
        QImage image(200, 80, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        ReportPaintScale scale;
        scale.bPrinting = true;
        // 400000000 fits an int, but times 6.25 it is 2,500,000,000, above the largest int,
        // 2147483647. The other two codes are at the limits of int before any scaling.
        scale.dFont = 6.25;
        CReportCellPainter cells(
            painter, *pDoc, scale, [](int, int) { return QPoint(); }, image.rect());
        cells.DrawCellContent(1, 1, QRect(0, 0, 160, 60), CReportCellFrame::Of(pDoc->Data(), 1, 1), text);
        painter.end();
        // Painting must come to an end and leave the corner of the cell light. The text is
        // percent-encoded so that its control bytes can be read in a failure message.
        EXPECT_FALSE(darkAt(image, QPoint(2, 2))) << text.toPercentEncoding().constData();
    }
}
