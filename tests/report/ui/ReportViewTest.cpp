// Widget tests of the report window; belong in tests/report/ui once that folder is built.
#include "ReportFile.h"
#include "ReportTestEdit.h"

#include "platform/Gbk.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/PaneSplitBox.h"
#include "platform/ui/PaneSplitter.h"
#include "platform/ui/PrintContext.h"
#include "platform/ui/Printers.h"
#include "report/CellLayers.h"
#include "report/QkbbDoc.h"
#include "report/ui/QkbbChildFrm.h"
#include "report/ui/QkbbDocTemplate.h"
#include "report/ui/QkbbView.h"
#include "report/ui/ReportCellPainter.h"
#include "common/ui/PrinterPaperSetup.h"

#include "support/TempDir.h"

#include <QComboBox>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QProcess>
#include <QScrollBar>
#include <QCoreApplication>
#include <QToolBar>
#include <QWheelEvent>

namespace {
// Dark pixels of a row of the image from x0 to x1.
int darkPixels(const QImage& image, int y, int x0, int x1)
{
    // Takes one row, so the caller picks a y that crosses the line to be measured. The bool adds 0
    // or 1, and the result is the width of that line if nothing else in the range is dark.
    int n = 0;
    // x1 itself is left out: a call with 0 and 60 looks at columns 0 to 59. The range has to lie
    // inside the image, as QImage::pixel does not give a usable colour outside it.
    for (int x = x0; x < x1; ++x)
        n += qGray(image.pixel(x, y)) < 128;
    return n;
}

// The runs of lines (bRows) or columns holding dark pixels within rc, as
// first and last index; runs closer than nMerge are joined.
QList<QPair<int, int>> darkRuns(const QImage& image, const QRect& rc, bool bRows, int nMerge)
{
    QList<QPair<int, int>> runs;
    // QRect::bottom() and right() are the last index inside the rectangle, so the loops below
    // include their upper bound.
    const int nFrom = bRows ? rc.top() : rc.left(), nTo = bRows ? rc.bottom() : rc.right();
    for (int i = nFrom; i <= nTo; ++i) {
        bool bDark = false;
        // The scan across a line stops at its first dark pixel, since one is enough to count the
        // line as part of a run.
        for (int j = bRows ? rc.left() : rc.top(); j <= (bRows ? rc.right() : rc.bottom()) && !bDark; ++j)
            bDark = qGray(bRows ? image.pixel(j, i) : image.pixel(i, j)) < 128;
        if (!bDark)
            continue;
        // The difference is taken between indexes, so with nMerge 2 a run ending at 10 is extended
        // by 12, over one blank line, while 13 starts a new run. nMerge has to be at least 1, or
        // neighbouring dark lines would fall into separate runs.
        if (!runs.isEmpty() && i - runs.last().second <= nMerge)
            runs.last().second = i;
        else
            runs.append({i, i});
    }
    return runs;
}

// Counts the columns of rc that hold at least one dark pixel, so the result tells how far
// something extends sideways, whatever its height.
int countOfDarkColumns(const QImage& image, const QRect& rc)
{
    int n = 0;
    for (int x = rc.left(); x <= rc.right(); ++x)
        for (int y = rc.top(); y <= rc.bottom(); ++y)
            if (qGray(image.pixel(x, y)) < 128) {
                ++n;
                // Leaves the column after its first dark pixel, so that a column counts once.
                break;
            }
    return n;
}
} // namespace

// Builds documents in memory and paints single cells or whole reports into images, so that the
// tests can measure lines and text by counting dark pixels. The tests that need a real window go
// through the database of the base fixture instead.
class ReportViewTest : public ReportFileTest
{
protected:
    // Fills a new document directly through TestEdit, without database or window. The caller owns
    // the result and keeps it alive while a painter works on it.
    std::unique_ptr<CQkbbDoc> docWith(const CQkbbData& data)
    {
        auto doc = std::make_unique<CQkbbDoc>();
        TestEdit(*doc, {}).Data() = data;
        return doc;
    }

    // Paints just the lines of cell (0, 0), in a fixed rectangle with its left edge at x 20 and
    // rows 10 to 39. nA is handed on to DrawCellLines; the tests pass 0 for the first visible
    // column and -1 for elsewhere.
    QImage paintCell(CQkbbDoc& doc, const ReportPaintScale& scale, int nA)
    {
        QImage image(200, 60, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        const QRect rc(20, 10, 100, 30);
        // The position callback gives the same corner for any cell asked for, which will do
        // because a single cell is drawn.
        CReportCellPainter cells(
            painter, doc, scale, [rc](int, int) { return rc.topLeft(); }, image.rect());
        CReportCellFrame frame = CReportCellFrame::Of(doc.Data(), 0, 0);
        cells.DrawCellLines(0, 0, rc, nA, 0, frame);
        return image;
    }

    // The contents of every cell of doc painted on the screen from (0, 0).
    static QImage paintContents(const CQkbbDoc& doc, const QSize& size)
    {
        const CQkbbData& d = doc.Data();
        ReportPaintScale screen;
        // Adds up the widths and heights of the cells before (c, r), each converted to pixels by
        // itself. The cell sizes below use the same conversion, so neighbours meet without a gap
        // or overlap from rounding.
        auto topLeft = [&d, &screen](int c, int r) {
            QPoint pt;
            for (int i = 0; i < c; ++i)
                pt.rx() += CReportGeometry::Pixels(d.arrColWidth[i], 100, screen.dPxX);
            for (int i = 0; i < r; ++i)
                pt.ry() += CReportGeometry::Pixels(d.arrRowHeight[i], 100, screen.dPxY);
            return pt;
        };
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        CReportCellPainter cells(painter, doc, screen, topLeft, image.rect());
        // Draws contents without cell lines, so every dark pixel in the image comes from text.
        for (int r = 0; r < d.nRowNum; ++r)
            for (int c = 0; c < d.nColNum; ++c)
                cells.DrawCellContent(
                    c, r,
                    QRect(topLeft(c, r), QSize(CReportGeometry::Pixels(d.arrColWidth[c], 100, screen.dPxX),
                                               CReportGeometry::Pixels(d.arrRowHeight[r], 100, screen.dPxY))),
                    CReportCellFrame::Of(doc.Data(), c, r),
                    CellLayers::GetCellShowText(doc.Data(), c, r, doc.EditMode(), true, true));
        return image;
    }
};

TEST_F(ReportViewTest, ThickLineIsNarrowedOnlyAtThePanesEdgeOnTheScreen)
{
    CQkbbData data = makeReport(1, 1);
    data.arrLineStyle[0] = BbPair{2, 0}; // thick left line, no top line
    // The neighbouring entries are cleared too, so that the left line is the one thing to be
    // measured.
    data.arrLineStyle[1] = BbPair{0, 0};
    data.arrLineStyle[2] = BbPair{0, 0};
    auto doc = docWith(data);
    ReportPaintScale screen;
    // Row 25 runs through the middle of the cell, and columns 0 to 59 take in its left edge at 20
    // but stay well short of the right edge near 120.
    EXPECT_EQ(darkPixels(paintCell(*doc, screen, 0), 25, 0, 60), 1);  // first visible column
    EXPECT_EQ(darkPixels(paintCell(*doc, screen, -1), 25, 0, 60), 3); // elsewhere
    ReportPaintScale paper;
    paper.bPrinting = true;
    paper.u = 3;
    // Passes 0 as the first check does, so the same position that narrows the line to 1 pixel on
    // the screen must leave it at 3 * 3 = 9 on paper.
    EXPECT_EQ(darkPixels(paintCell(*doc, paper, 0), 25, 0, 60), 9); // 3u, never narrowed
}

TEST_F(ReportViewTest, PageMarksShowOnlyOnPaper)
{
    auto doc = docWith(makeReport(1, 1));
    // The image is not filled, because the test looks at the width DrawRichText returns and not at
    // pixels.
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter painter(&image);
    ReportPaintScale screen;
    CReportCellPainter onScreen(
        painter, *doc, screen, [](int, int) { return QPoint(); }, image.rect());
    // The code \x14 takes up no room on the screen; with bPrinting set and a page number given,
    // the same text must have a width.
    EXPECT_EQ(onScreen.DrawRichText(nullptr, nullptr, "\x14", 0).width(), 0);
    ReportPaintScale paper;
    paper.bPrinting = true;
    paper.nPage = 7;
    CReportCellPainter onPaper(
        painter, *doc, paper, [](int, int) { return QPoint(); }, image.rect());
    EXPECT_GT(onPaper.DrawRichText(nullptr, nullptr, "\x14", 0).width(), 0);
}

TEST_F(ReportViewTest, SpanTextShowsOnceCentredOverTheSpan)
{
    CQkbbData data = makeReport(1, 2);
    data.arrCellText = {"WWWW", ""};
    data.arrAlign = {BbPair{6, 0}, BbPair{6, 0}};
    // Both cells carry the same span, columns 0 to 1 of row 0, and the text is stored in the first
    // of them.
    data.arrSpanFrom = {BbPair{0, 0}, BbPair{0, 0}};
    data.arrSpanTo = {BbPair{1, 0}, BbPair{1, 0}};
    data.arrColWidth = {300, 300};
    data.arrRowHeight = {100};
    data.arrLineStyle.fill(BbPair{0, 0});
    auto doc = docWith(data);
    QImage image(300, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    ReportPaintScale screen;
    // 300 * 0.379 comes to 113 pixels, so the span is 226 wide and the centre of the text falls on
    // the border between the two cells, at x 113.
    const int w = CReportGeometry::Pixels(300, 100, screen.dPxX);
    auto topLeft = [w](int c, int) { return QPoint(c * w, 0); };
    CReportCellPainter cells(painter, *doc, screen, topLeft, image.rect());
    // Each cell is drawn on its own, as a view would do it, with its own rectangle and not that of
    // the span.
    for (int c = 0; c < 2; ++c)
        cells.DrawCellContent(c, 0, QRect(c * w, 0, w, 37), CReportCellFrame::Of(doc->Data(), c, 0),
                              CellLayers::GetCellShowText(doc->Data(), c, 0, doc->EditMode(), true, true));
    // Painting is ended before the pixels are read.
    painter.end();
    // Both cells paint their part of the one centred text.
    EXPECT_GT(countOfDarkColumns(image, QRect(w - 10, 0, 10, 37)), 0);
    // The ten columns on either side of the border must hold ink, which text centred in one cell
    // or cut off at its edge would not give. The blank first 20 columns below rule out text
    // starting at the left.
    EXPECT_GT(countOfDarkColumns(image, QRect(w, 0, 10, 37)), 0);
    EXPECT_EQ(countOfDarkColumns(image, QRect(0, 0, 20, 37)), 0);
}

TEST_F(ReportViewTest, FourPanesShareTheDocumentAndKeepTheirBars)
{
    MainFrame main;
    auto* pTemplate = new CQkbbDocTemplate([this] { return &db; });
    main.addDocumentTemplate(pTemplate);
    main.resize(900, 700);
    main.show();
    CQkbbData data = makeReport(20, 8);
    // Row 3 holds a Chinese title centred over columns B to D.
    for (int c = 1; c <= 3; ++c) {
        // Cells are stored row by row: row index 2 of 8 columns gives 17 to 19 for B3 to D3.
        const int i = 2 * 8 + c;
        data.arrCellText[i] =
            c == 1 ? ToGbk(QStringLiteral("工资汇总表")) + "\x01\x01" : QByteArray("\x01\x01");
        data.arrAlign[i] = BbPair{6, 0};
        // Span corners are column first, then row, both counted from 0: {1, 2} to {3, 2} is B3 to
        // D3.
        data.arrSpanFrom[i] = BbPair{1, 2};
        data.arrSpanTo[i] = BbPair{3, 2};
    }
    // The report has to be in the database before the template can open it, so the test also takes
    // the data through saving and loading.
    ASSERT_TRUE(data.SaveToDatabase(1, QString(), false, &db));
    CQkbbDoc* pDoc = pTemplate->OpenReportDocument({QString(), 1, 1, QString(), false, true});
    ASSERT_NE(pDoc, nullptr);
    // value(0) gives null for an empty list and qobject_cast passes null on, so the check below
    // catches both a missing frame and one of another class.
    auto* pFrame = qobject_cast<CQkbbChildFrm*>(pTemplate->frames(pDoc).value(0));
    ASSERT_NE(pFrame, nullptr);
    pFrame->Splitter()->split(2, 2);
    const QList<CQkbbView*> panes = pFrame->Panes();
    ASSERT_EQ(panes.size(), 4);
    // Panes come row by row: top left, top right, bottom left, bottom right. The left ones have
    // the 30 pixel wide bar of row numbers, the top ones the 20 pixel high bar of column headings,
    // and the bottom right one has neither.
    const QSize bars[4] = {{30, 20}, {0, 20}, {30, 0}, {0, 0}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(panes[i]->Geometry().HeaderSize(), bars[i]);
        EXPECT_EQ(panes[i]->document(), pDoc);
    }
    // Scrolls the right pane of the upper row, so that its left neighbour has to follow while the
    // lower row stays at 0.
    panes[1]->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(panes[1]->TopRow(), 1);
    EXPECT_EQ(panes[0]->TopRow(), 1); // the panes of one splitter row share their first row
    EXPECT_EQ(panes[2]->TopRow(), 0);
    EXPECT_EQ(panes[3]->TopRow(), 0);
    panes[0]->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(panes[0]->LeftCol(), 1);
    EXPECT_EQ(panes[2]->LeftCol(), 1); // and of one splitter column their first column
    EXPECT_EQ(panes[1]->LeftCol(), 0);
    EXPECT_EQ(panes[3]->LeftCol(), 0);
    // The wheel too: a pane without row numbers once stood a row off those beside it.
    const QPointF pt(50, 50);
    // An angle of -120 is one notch of a common mouse wheel towards the user, which here must move
    // the lower row of panes by one row, as the scroll bar step did for the upper.
    QWheelEvent wheel(pt, panes[2]->viewport()->mapToGlobal(pt), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(panes[2]->viewport(), &wheel);
    EXPECT_EQ(panes[2]->TopRow(), 1);
    EXPECT_EQ(panes[3]->TopRow(), 1);
    EXPECT_EQ(panes[0]->TopRow(), 1);

    // Hiding and showing the bar again must leave its buttons and combo boxes as they were;
    // anything added on each showing would raise these counts.
    pFrame->FormatBar()->hide();
    pFrame->FormatBar()->show();
    EXPECT_EQ(pFrame->FormatBar()->actions().size(), 28);
    EXPECT_EQ(pFrame->FormatBar()->findChildren<QComboBox*>().size(), 3);

    // New panes show and lay out through posted events.
    QCoreApplication::sendPostedEvents();
    PaneSplitter* pSplitter = pFrame->Splitter();
    // Both dividers are moved to the middle, so that the picture saved below shows four panes of
    // similar size. No expectation depends on that picture.
    pSplitter->splitAt(Qt::Vertical, pSplitter->height() / 2);
    pSplitter->splitAt(Qt::Horizontal, pSplitter->width() / 2);
    QCoreApplication::sendPostedEvents();
    main.grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/report-four-panes.png"));
    pDoc->closeDocument();
}

TEST_F(ReportViewTest, SplitBoxesSplitWhereTheyAreDropped)
{
    MainFrame main;
    auto* pTemplate = new CQkbbDocTemplate([this] { return &db; });
    main.addDocumentTemplate(pTemplate);
    main.resize(900, 700);
    main.show();
    ASSERT_TRUE(makeReport(20, 8).SaveToDatabase(1, QString(), false, &db));
    CQkbbDoc* pDoc = pTemplate->OpenReportDocument({QString(), 1, 1, QString(), false, true});
    ASSERT_NE(pDoc, nullptr);
    auto* pFrame = qobject_cast<CQkbbChildFrm*>(pTemplate->frames(pDoc).value(0));
    ASSERT_NE(pFrame, nullptr);
    PaneSplitter* pSplitter = pFrame->Splitter();
    // Looks the box up in the first pane at every call, so no pointer is kept across a split. Null
    // means the pane has no box of that orientation.
    auto box = [&](Qt::Orientation o) -> PaneSplitBox* {
        for (PaneSplitBox* pBox : pFrame->Panes().value(0)->findChildren<PaneSplitBox*>())
            if (pBox->orientation() == o)
                return pBox;
        return nullptr;
    };
    // Plays a whole drag on the box. The target is given in the splitter's coordinates and goes
    // through global ones, as each event needs it relative to the box, where it may well lie
    // outside.
    auto drag = [&](PaneSplitBox* pBox, const QPoint& to) {
        const QPointF from = pBox->mapToGlobal(QPointF(pBox->rect().center()));
        const QPointF target = pSplitter->mapToGlobal(QPointF(to));
        QMouseEvent press(QEvent::MouseButtonPress, pBox->mapFromGlobal(from), from, Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        // A move carries no button of its own, but the left one is still reported as held; at the
        // release it is the other way round.
        QMouseEvent move(QEvent::MouseMove, pBox->mapFromGlobal(target), target, Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, pBox->mapFromGlobal(target), target, Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        // sendEvent delivers at once, so the events can live on the stack and the split is done
        // when drag returns.
        for (QMouseEvent* pEvent : {&press, &move, &release})
            QCoreApplication::sendEvent(pBox, pEvent);
    };
    ASSERT_NE(box(Qt::Vertical), nullptr);
    ASSERT_NE(box(Qt::Horizontal), nullptr);
    EXPECT_TRUE(box(Qt::Vertical)->isVisible());

    // Dropping the vertical box splits into rows alone. That direction is then used up and its box
    // hides, while the one for columns stays on offer.
    drag(box(Qt::Vertical), QPoint(10, pSplitter->height() / 3));
    EXPECT_EQ(pSplitter->rowCount(), 2);
    EXPECT_EQ(pSplitter->columnCount(), 1);
    EXPECT_FALSE(box(Qt::Vertical)->isVisible()) << "split into rows already";
    EXPECT_TRUE(box(Qt::Horizontal)->isVisible());

    drag(box(Qt::Horizontal), QPoint(pSplitter->width() / 2, 10));
    EXPECT_EQ(pSplitter->columnCount(), 2);
    EXPECT_EQ(pFrame->Panes().size(), 4);
    // Four panes with two boxes each; with both directions split, all eight must be hidden.
    EXPECT_EQ(pFrame->findChildren<PaneSplitBox*>().size(), 8);
    for (PaneSplitBox* pBox : pFrame->findChildren<PaneSplitBox*>())
        EXPECT_FALSE(pBox->isVisible());
    pDoc->closeDocument();
}

TEST_F(ReportViewTest, VerticalCodesStackSpanTextsAndPutCode3AtTheBottom)
{
    CQkbbData data = makeReport(3, 1);
    data.arrCellText = {"A", "B", "C"};
    data.arrColWidth = {300};
    data.arrRowHeight = {150, 150, 150}; // 56 pixels each
    // The second number of the pair is the vertical code. With 4 the texts of the three cells in
    // the span are stacked as three lines.
    data.arrAlign.fill(BbPair{0, 4});
    data.arrSpanFrom.fill(BbPair{0, 0});
    data.arrSpanTo.fill(BbPair{0, 2});
    // Converts one row and multiplies, as paintContents adds up rows already cut to whole pixels:
    // 3 * 56 = 168, whereas converting 450 at once would give 170.
    const int nHeight = 3 * CReportGeometry::Pixels(150, 100, 0.379147);
    const QImage stacked = paintContents(*docWith(data), QSize(120, nHeight));
    // Each letter gives one run of dark rows, so three runs mean that no line is lost, doubled or
    // overlapped.
    const QList<QPair<int, int>> lines = darkRuns(stacked, stacked.rect(), true, 2);
    ASSERT_EQ(lines.size(), 3);
    const int nFirstGap = lines[1].first - lines[0].first;
    EXPECT_NEAR(lines[2].first - lines[1].first, nFirstGap, 1) << "evenly spaced";
    EXPECT_NEAR(lines[0].first, nHeight - 1 - lines[2].second, 4) << "half a gap above and below";
    // Lines spread evenly over 168 pixels start 56 apart, so the first must begin below 14; text
    // packed against the top edge would fail here.
    EXPECT_GT(lines[0].first, nFirstGap / 4);

    CQkbbData one = makeReport(1, 1);
    one.arrCellText = {"Wg"};
    one.arrRowHeight = {300};
    one.arrAlign = {BbPair{0, 1}};
    const QImage bottom = paintContents(*docWith(one), QSize(120, 120));
    one.arrAlign = {BbPair{0, 3}};
    // Codes 1 and 3 must give the same image pixel for pixel. The comparison with code 0 that
    // follows shows that the vertical code does move the text, so the match is not an empty one.
    EXPECT_EQ(paintContents(*docWith(one), QSize(120, 120)), bottom);
    one.arrAlign = {BbPair{0, 0}};
    EXPECT_NE(paintContents(*docWith(one), QSize(120, 120)), bottom);
}

TEST_F(ReportViewTest, DistributedTextLeavesEqualGaps)
{
    CQkbbData data = makeReport(1, 1);
    data.arrCellText = {ToGbk(QStringLiteral("工资表"))};
    data.arrColWidth = {800}; // 303 pixels
    data.arrAlign = {BbPair{3, 0}};
    const int nWidth = CReportGeometry::Pixels(800, 100, 0.379147);
    const QImage image = paintContents(*docWith(data), QSize(nWidth, 37));
    // Columns are joined across up to five blank ones, so that a character made of separate
    // strokes counts as one glyph. The gaps between characters must be wider than that to give
    // three runs.
    const QList<QPair<int, int>> glyphs = darkRuns(image, image.rect(), false, 6);
    ASSERT_EQ(glyphs.size(), 3);
    const int nLeft = 5, nRight = nWidth - 5; // the text rectangle's inset
    // Four gaps: before the first glyph, two between glyphs and one after the last. The inner
    // width is 303 - 10 = 293, so glyphs 16 pixels wide, for example, would leave (293 - 48) / 4,
    // about 61 each.
    const QList<int> gaps{glyphs[0].first - nLeft, glyphs[1].first - glyphs[0].second,
                          glyphs[2].first - glyphs[1].second, nRight - glyphs[2].second};
    // The tolerance allows for the blank margin inside each character, which the dark runs do not
    // include.
    for (int i = 1; i < 4; ++i)
        EXPECT_NEAR(gaps[i], gaps[0], 4) << "gap " << i;
    EXPECT_GT(gaps[0], 40);
}

TEST_F(ReportViewTest, ThickLineOnPaperIsThreeUnitsWideInAPdf)
{
    CQkbbData data = makeReport(1, 1);
    data.arrLineStyle[0] = BbPair{2, 0}; // thick left line, no top line
    data.arrLineStyle[1] = BbPair{0, 0};
    data.arrLineStyle[2] = BbPair{0, 0};
    auto doc = docWith(data);
    TempDir pdfDir;
    const QString strPdf = pdfDir.file("line.pdf");
    QPrinter printer(QPrinter::HighResolution);
    SetPdfOutput(printer, strPdf);
    PrintContext dc(&printer);
    ASSERT_TRUE(dc.Begin());
    ReportPaintScale paper;
    paper.bPrinting = true;
    paper.u = GetPixelsPerQuarterMm(dc);
    ASSERT_GT(paper.u, 2) << "thin and thick lines must differ at 300 dpi";
    // An inch is 254 tenths of a millimetre, so this is the number of printer pixels per tenth of
    // a millimetre.
    paper.dPxX = paper.dPxY = dc.DpiX() / 254.0;
    const QRect rc(dc.DpiX(), dc.DpiX(), dc.DpiX(), dc.DpiX() / 2); // an inch in, an inch wide
    CReportCellPainter cells(
        dc.Painter(), *doc, paper, [rc](int, int) { return rc.topLeft(); },
        QRect(0, 0, dc.HorzRes(), dc.VertRes()));
    cells.DrawCellLines(0, 0, rc, 0, 0,
                        CReportCellFrame::Of(doc->Data(), 0, 0)); // column 0 first visible: not narrowed
    // The PDF has to be finished before another program can read it.
    ASSERT_TRUE(dc.End());

    QProcess render;
    // Needs pdftoppm on the machine; if it cannot be started, the wait below returns false and the
    // test fails. With -singlefile the output is named line.png, without a page number.
    render.start("pdftoppm",
                 {"-r", "300", "-f", "1", "-l", "1", "-png", "-singlefile", strPdf, pdfDir.file("line")});
    ASSERT_TRUE(render.waitForFinished(30000));
    const QImage page(pdfDir.file("line.png"));
    ASSERT_FALSE(page.isNull());
    // Converts printer pixels to the 300 dpi of the rendered page. With u 6 at 600 dpi, the line
    // is 18 printer pixels wide and 18 * 300 / 600 = 9 in the image.
    const int nExpected = qRound(3.0 * paper.u * 300 / dc.DpiX());
    // The cell begins one inch in, at pixel 300, and is 150 pixels high, so row 375 crosses its
    // middle. Columns 250 to 349 surround the left line.
    EXPECT_NEAR(darkPixels(page, 300 + 75, 250, 350), nExpected, 1)
        << "3u at " << dc.DpiX() << " dpi, u " << paper.u;
}

TEST_F(ReportViewTest, ThinPaperLinesStayVisibleInAScaledDownPreview)
{
    CQkbbData data = makeReport(1, 1);
    data.arrLineStyle[0] = BbPair{1, 1}; // thin lines
    auto doc = docWith(data);
    ReportPaintScale paper;
    paper.bPrinting = true;
    paper.u = 3;
    // The preview records the page at the printer's resolution and shows
    // it scaled: here a tenth, so the 3-pixel lines come to 0.3 pixels.
    QPicture page;
    {
        // The block ends the recording painter, which completes the picture before it is played
        // back.
        QPainter painter(&page);
        const QRect rc(20, 20, 400, 200);
        CReportCellPainter cells(
            painter, *doc, paper, [rc](int, int) { return rc.topLeft(); }, QRect(0, 0, 500, 300));
        cells.DrawCellLines(0, 0, rc, 0, 0, CReportCellFrame::Of(doc->Data(), 0, 0));
    }
    QImage shown(60, 40, QImage::Format_RGB32);
    shown.fill(Qt::white);
    {
        QPainter painter(&shown);
        // At a tenth, the cell's corner at (20, 20) lands on (2, 2) and its 400 by 200 pixels
        // become 40 by 20.
        painter.scale(0.1, 0.1);
        painter.drawPicture(0, 0, page);
    }
    // Row 10 is at page height 100, well below the top line, so ink in the first ten columns can
    // come from the left line alone.
    EXPECT_GT(darkPixels(shown, 10, 0, 10), 0) << "left line";
    // The rectangle starts at column 5, to the right of the left line, and its rows 0 to 3 take in
    // the top line at 2. More than 30 of its 40 columns must be dark, so a line that survives in
    // patches does not pass.
    EXPECT_GT(countOfDarkColumns(shown, QRect(5, 0, 40, 4)), 30) << "top line";
}
