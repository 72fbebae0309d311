/*
 * Drives the report view's format toolbar the way a user would, through Qt events and command ids,
 * and checks that the report's data, the toolbar and the status bar agree afterwards. The tests
 * open a report built by makeReport, usually select cells with block or drag, and act through pick
 * or onCommand. They then read back the stored cell bytes, the texts shown by the lists, the
 * checked state of the buttons or the pixels painted. Cells are addressed column first, then row,
 * both from 0, while makeReport takes the rows first. In cell text a code starts with \x1B, and
 * the codes that carry a value end with \x1C.
 */
#include "ReportFormatViewFixture.h"

#include "common/ui/FontChooserDlg.h"
#include "platform/CommandIds.h"
#include "platform/ui/CommandTable.h"
#include "report/CellLayers.h"
#include "report/RichTextFont.h"

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QToolBar>
#include <QComboBox>
#include <QLabel>
#include <QStatusBar>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWheelEvent>

#include <functional>

namespace {
// Picks entry nIndex from the combo box's drop-down with the keyboard.
void pick(QComboBox* pCombo, int nIndex)
{
    // The popup has to be open first: the zoom test below shows that an activated signal from a
    // closed box is ignored. Return goes to the popup's view, where Qt closes the list and reports
    // the current entry as chosen. nIndex must be an existing row, since the -1 of a failed
    // findText gives an invalid index and nothing to choose.
    pCombo->showPopup();
    pCombo->view()->setCurrentIndex(pCombo->model()->index(nIndex, 0));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(pCombo->view(), &press);
}

// The left button pressed on cell from, moved to and released on cell to; a
// click when they are the same.
void drag(CQkbbView* pView, const QPoint& from, const QPoint& to)
{
    // The cell rectangles serve as viewport positions with no correction for scrolling, so this
    // works only while the view stands at its top left corner.
    const QPoint points[] = {pView->Geometry().CellRect(from.x(), from.y()).center(),
                             pView->Geometry().CellRect(to.x(), to.y()).center()};
    const QEvent::Type types[] = {QEvent::MouseButtonPress, QEvent::MouseMove, QEvent::MouseButtonRelease};
    for (const QEvent::Type type : types) {
        if (type == QEvent::MouseMove && from == to)
            continue;
        // The press lands on the first point, the move and the release on the second.
        const QPointF pt = points[type == QEvent::MouseButtonPress ? 0 : 1];
        // Qt's convention for mouse events: a move names no button of its own but reports the left
        // one as held, and a release names the left one but reports none held any more.
        QMouseEvent event(type, pt, pView->viewport()->mapToGlobal(pt),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pView->viewport(), &event);
    }
}
} // namespace

TEST_F(ReportFormatViewTest, TheListsAreFilledOnceAndShowOnlyAnExactZoom)
{
    CQkbbData data = makeReport(3, 3);
    // Set before open, so that the zoom list meets a value it has no entry for when it is first
    // filled.
    data.nScrFact = 110;
    open(data);
    QComboBox* pFace = pFrame->FaceCombo();
    // Counting instead of searching catches a face that is listed twice as well as one that is
    // missing.
    for (const QString& face : {QStringLiteral("宋体"), QStringLiteral("黑体")}) {
        int n = 0;
        for (int i = 0; i < pFace->count(); ++i)
            n += pFace->itemText(i) == face;
        EXPECT_EQ(n, 1) << face.toStdString();
    }
    // Regression: the face list was as narrow as its box and cut long names
    // in the middle, so that two faces read alike.
    int nWidest = 0;
    for (int i = 0; i < pFace->count(); ++i)
        nWidest = std::max(nWidest, pFace->view()->fontMetrics().horizontalAdvance(pFace->itemText(i)));
    // The popup's view is laid out only when shown, so its width means nothing before this.
    pFace->showPopup();
    EXPECT_GT(pFace->view()->viewport()->width(), nWidest);
    pFace->hidePopup();
    EXPECT_EQ(pFrame->SizeCombo()->count(), 16);
    EXPECT_EQ(pFrame->ZoomCombo()->count(), 8);
    EXPECT_EQ(pFrame->ZoomCombo()->currentIndex(), -1) << "110 is no entry";
    // A second call must not append the entries again, which would make 32 sizes out of 16.
    pView->InitFormatBar();
    EXPECT_EQ(pFrame->SizeCombo()->count(), 16);
}

TEST_F(ReportFormatViewTest, APickedZoomRepaintsAtTheNewScaleATypedOneDoesNothing)
{
    open(makeReport(3, 3));
    QComboBox* pZoom = pFrame->ZoomCombo();
    const int nWidth = pView->Geometry().ColumnWidth(0);
    emit pZoom->activated(5); // as typed text or an arrow key on the closed box reports it
    EXPECT_EQ(pDoc->Data().nScrFact, 100);
    pZoom->showPopup();
    pZoom->hidePopup(); // Escape or a click outside
    // Runs whatever closing the popup has queued, so the signal that follows comes from a box that
    // is fully closed again.
    QCoreApplication::processEvents();
    emit pZoom->activated(5);
    EXPECT_EQ(pDoc->Data().nScrFact, 100);
    // Picking the zoom the report already has must not mark it as modified; this has to come
    // before the 150% pick, which does.
    pick(pZoom, 3); // 100%
    EXPECT_EQ(pDoc->Data().nScrFact, 100);
    EXPECT_FALSE(pDoc->isModified());
    pick(pZoom, 5); // 150%
    EXPECT_EQ(pDoc->Data().nScrFact, 150);
    EXPECT_TRUE(pDoc->isModified());
    // 1.5 times the width is expected, and the check asks for more than 1.4 to leave room for
    // rounding: a column of 80 pixels has to pass 112 and should reach 120.
    EXPECT_GT(pView->Geometry().ColumnWidth(0), nWidth * 14 / 10);
}

// Regression: the wheel over a list, or an arrow key on it, left it showing
// an entry nothing applied; the zoom list kept it while the report was open.
TEST_F(ReportFormatViewTest, AListTurnedWithoutAPickShowsWhatTheReportHasAgain)
{
    open(makeReport(3, 3));
    pView->setFocus();
    // A click on a cell makes the lists show that cell's font, which gives the cases below a known
    // state to return to.
    drag(pView, {1, 1}, {1, 1});
    ASSERT_EQ(pFrame->SizeCombo()->currentText(), QStringLiteral("14"));
    const auto wheel = [](QComboBox* pCombo) {
        const QPointF pt = pCombo->rect().center();
        // An angle delta of -120 is one notch towards the user, which moves a closed combo box on
        // to its next entry.
        QWheelEvent event(pt, pCombo->mapToGlobal(pt), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(pCombo, &event);
    };
    const auto key = [](QComboBox* pCombo) {
        QKeyEvent event(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(pCombo, &event);
    };
    struct Case
    {
        const char* name;
        QComboBox* pCombo;
        std::function<void(QComboBox*)> turn;
        const char* shown;
    };
    const Case cases[] = {
        {"wheel over the face", pFrame->FaceCombo(), wheel, "宋体"},
        {"wheel over the size", pFrame->SizeCombo(), wheel, "14"},
        {"wheel over the zoom", pFrame->ZoomCombo(), wheel, "100%"},
        {"arrow key on the size", pFrame->SizeCombo(), key, "14"},
        {"arrow key on the zoom", pFrame->ZoomCombo(), key, "100%"},
    };
    const CQkbbData before = pDoc->Data();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No events are processed between the turn and the check, so the list must be put right
        // while the wheel or key event is still being handled.
        c.turn(c.pCombo);
        EXPECT_EQ(c.pCombo->currentText(), QString::fromUtf8(c.shown));
    }
    EXPECT_EQ(pDoc->Data().arrCellText, before.arrCellText);
    EXPECT_EQ(pDoc->Data().nScrFact, 100);
    EXPECT_FALSE(pDoc->isModified());
}

// The lists belong to each window; a zoom picked in one window of a report
// shows in the other's list too.
TEST_F(ReportFormatViewTest, TheZoomListFollowsTheReportsZoom)
{
    open(makeReport(3, 3));
    ASSERT_TRUE(main.executeCommand(Cmd::WindowNew));
    // value(1) yields null instead of failing when there is no second frame, and the assertion
    // below then stops the test.
    auto* pOther = qobject_cast<CQkbbChildFrm*>(pTemplate->frames(pDoc).value(1));
    ASSERT_NE(pOther, nullptr);
    ASSERT_NE(pOther, pFrame);
    pick(pFrame->ZoomCombo(), 5); // 150%
    ASSERT_EQ(pDoc->Data().nScrFact, 150);
    EXPECT_EQ(pFrame->ZoomCombo()->currentText(), QStringLiteral("150%"));
    EXPECT_EQ(pOther->ZoomCombo()->currentText(), QStringLiteral("150%"));
}

TEST_F(ReportFormatViewTest, APickedSizeWritesThePointSize)
{
    open(makeReport(3, 3));
    SetCellText(*pDoc, 1, 1, "ab\x01\x01");
    block(1, 1, 1, 1);
    QComboBox* pSize = pFrame->SizeCombo();
    // focusWidget reports the focus of the active window only, so the main window must be active
    // for the assertion below to hold.
    QApplication::setActiveWindow(&main);
    pSize->setFocus(); // as a click on the list gives it
    ASSERT_EQ(QApplication::focusWidget(), pSize);
    pick(pSize, pSize->findText(QStringLiteral("16")));
    // The literal is split because a hex escape takes in every hex digit that follows: \x1C
    // written directly before "ab" would be read as one escape, \x1Cab.
    EXPECT_EQ(cell(1, 1), "\x1BP16\x1C"
                          "ab\x01\x01");
    EXPECT_EQ(pSize->currentText(), QStringLiteral("16")) << "regression: the list went back to the old size";
    pick(pSize, pSize->findText(QStringLiteral("14"))); // the default cell font's size: no code needed
    EXPECT_EQ(cell(1, 1), "ab\x01\x01");
}

TEST_F(ReportFormatViewTest, TheFaceListShowsOneFaceOrNone)
{
    open(makeReport(3, 3));
    // The four bytes after O are the face name in GBK, two for each character, not UTF-8.
    SetCellText(*pDoc, 0, 0,
                "\x1BO\xBA\xDA\xCC\xE5\x1C"
                "ab\x01\x01"); // 黑体
    SetCellText(*pDoc, 1, 0, "cd\x01\x01");
    // The block covers one cell in 黑体 and one with no face code, so there is no single face to
    // name and the list has to go blank.
    block(0, 0, 1, 0);
    pView->SyncFormatBar();
    EXPECT_EQ(pFrame->FaceCombo()->currentIndex(), -1);
    EXPECT_TRUE(pFrame->FaceCombo()->currentText().isEmpty());
    block(0, 0, 0, 0);
    pView->SyncFormatBar();
    EXPECT_EQ(pFrame->FaceCombo()->currentText(), QStringLiteral("黑体"));
}

TEST_F(ReportFormatViewTest, TheBoldButtonTogglesAndShowsItsState)
{
    open(makeReport(3, 3));
    block(0, 0, 2, 0);
    pView->onCommand(32787);
    EXPECT_TRUE(checked(32787));
    // Looks at the last cell of the block rather than the first, to show that the command reached
    // the whole selection. 700 is the usual weight for bold and 400 for normal.
    EXPECT_EQ(RichText::GetFontAt(CellLayers::GetCellLayerText(pDoc->Data(), 2, 0, 0), 1).nWeight, 700);
    pView->onCommand(32787);
    EXPECT_FALSE(checked(32787));
    EXPECT_EQ(RichText::GetFontAt(CellLayers::GetCellLayerText(pDoc->Data(), 2, 0, 0), 1).nWeight, 400);
}

TEST_F(ReportFormatViewTest, TheFontDialogKeepsMixedColours)
{
    open(makeReport(3, 3));
    SetCellText(*pDoc, 0, 0,
                "\x1BQ255\x1C"
                "ab\x01\x01");
    SetCellText(*pDoc, 1, 0, "cd\x01\x01");
    block(0, 0, 1, 0);
    const QByteArray before0 = cell(0, 0), before1 = cell(1, 0);
    withDialog<CFontChooserDlg>(43301, [](CFontChooserDlg& dlg) {
        // One cell has a colour code and the other has none, so the dialog must open with no
        // colour chosen. Accepting it untouched must then write no colour, or both cells would end
        // up alike; the comparisons below are byte for byte.
        EXPECT_FALSE(dlg.Choice().HasColor());
        dlg.accept();
    });
    EXPECT_EQ(cell(0, 0), before0);
    EXPECT_EQ(cell(1, 0), before1);
}

TEST_F(ReportFormatViewTest, SpanButtonsCheckAndTheSpanTextIsCentred)
{
    CQkbbData data = makeReport(3, 3);
    for (QByteArray& text : data.arrCellText)
        text = "\x01\x01";
    // One letter in an otherwise empty grid: any dark pixel found in the span later belongs to it.
    data.arrCellText[0] = "W\x01\x01";
    data.arrLineStyle.fill(BbPair{0, 0}); // no lines to mistake for text
    open(data);
    block(0, 0, 2, 0);
    pView->onCommand(43329); // 跨栏居中
    EXPECT_TRUE(checked(43329));
    // The actions on the toolbar hold a checked state of their own, which is refreshed here before
    // the loop reads it.
    main.commandTable()->updateActions(pFrame->FormatBar()->actions());
    for (QAction* pAction : pFrame->FormatBar()->actions()) {
        const int nId = CommandTable::commandId(pAction);
        if (nId == 43311 || nId == 43329) {
            EXPECT_EQ(pAction->isChecked(), nId == 43329);
            EXPECT_NE(pAction->actionGroup(), nullptr);
        }
    }
    EXPECT_FALSE(checked(43311));
    {
        const TestEdit edit(*pDoc, {CQkbbChange::Selection, {}});
        // Row 2 lies outside the span in row 0, so the mark of the current cell stays out of the
        // pixels scanned below, and with no selection no highlight covers them.
        edit.Data().nCurRow = 2; // the current cell is drawn apart
        edit.Data().nSelMode = SEL_NONE;
    }

    // A new QImage has undefined contents, so the scan depends on Paint filling the background as
    // well as drawing the text.
    QImage image(pView->viewport()->size(), QImage::Format_RGB32);
    {
        QPainter painter(&image);
        pView->Paint(painter, image.rect());
    }
    const QRect span = pView->Geometry().CellRect(0, 0).united(pView->Geometry().CellRect(2, 0));
    // The bounds start crossed over, so if no dark pixel is found nRight stays at -1 and the
    // assertion below fails instead of a meaningless centre being compared.
    int nLeft = image.width(), nRight = -1;
    // The scan stays a few pixels inside the span to keep its edges out of the measurement.
    for (int y = span.top() + 3; y < span.bottom() - 2; ++y)
        for (int x = span.left() + 3; x < span.right() - 2; ++x)
            if (qGray(image.pixel(x, y)) < 100) {
                nLeft = qMin(nLeft, x);
                nRight = qMax(nRight, x);
            }
    ASSERT_GE(nRight, nLeft) << "the text is drawn";
    // With dark pixels from 118 to 130 the middle is 124. The 4 pixels allowed cover the uneven
    // blank space around a glyph and the rounding of the halves.
    EXPECT_NEAR((nLeft + nRight) / 2, span.center().x(), 4);

    block(0, 1, 0, 2);
    pView->onCommand(43335); // 跨行居中
    EXPECT_TRUE(checked(43335));
    // The cells are stored row by row, so column 0 of row 2 in a grid three columns wide is entry
    // 6. It holds {0, 2}, the last cell of the span just made.
    EXPECT_EQ(pDoc->Data().arrSpanTo[0 + 2 * 3], (BbPair{0, 2}));
}

TEST_F(ReportFormatViewTest, StyleAndAlignmentButtonsLeaveAReadOnlyReportAlone)
{
    open(makeReport(3, 3), true);
    ASSERT_TRUE(pDoc->ReadOnly());
    block(0, 0, 1, 0);
    const CQkbbData before = pDoc->Data();
    // The buttons stay enabled on a read-only report, so it is the commands themselves that must
    // refuse to change anything. Text, alignment and undo records are all checked because these
    // commands touch different parts of the data.
    for (const int nId : {32787, 43308, 43309, 43329, 43335}) {
        CommandState state;
        state.id = nId;
        pView->onUpdateCommand(nId, state);
        EXPECT_TRUE(state.enabled) << nId;
        pView->onCommand(nId);
    }
    pick(pFrame->SizeCombo(), pFrame->SizeCombo()->findText(QStringLiteral("20")));
    EXPECT_EQ(pDoc->Data().arrCellText, before.arrCellText);
    EXPECT_EQ(pDoc->Data().arrAlign, before.arrAlign);
    EXPECT_TRUE(pDoc->UndoStack().UndoRecords().isEmpty());
}

TEST_F(ReportFormatViewTest, BothBarsShowPicturesAndTheWholeFormatBarFitsAtTheNarrowScreenWidth)
{
    main.resize(1366, 768);
    open(makeReport(3, 3));
    QCoreApplication::processEvents();
    const QList<QToolBar*> bars = pFrame->toolBars();
    ASSERT_EQ(bars.size(), 2);
    for (QToolBar* pBar : bars) {
        SCOPED_TRACE(pBar->windowTitle().toStdString());
        for (QAction* pAction : pBar->actions()) {
            // Separators have no picture, and actions without a command id are passed over too;
            // the combo boxes are checked on their own below.
            if (pAction->isSeparator() || CommandTable::commandId(pAction) == 0)
                continue;
            EXPECT_FALSE(pAction->icon().isNull()) << pAction->text().toStdString();
            QWidget* pButton = pBar->widgetForAction(pAction);
            ASSERT_NE(pButton, nullptr);
            // A toolbar hides the widgets that do not fit its width, so visibility tells whether a
            // button has its place on the bar.
            EXPECT_TRUE(pButton->isVisible()) << pAction->text().toStdString() << " is in the overflow";
        }
        for (QComboBox* pCombo : pBar->findChildren<QComboBox*>())
            EXPECT_TRUE(pCombo->isVisible()) << pCombo->toolTip().toStdString();
    }

    QComboBox* pZoom = pFrame->ZoomCombo();
    ASSERT_EQ(pZoom->currentText(), QStringLiteral("100%"));
    QStyleOptionComboBox option;
    option.initFrom(pZoom);
    option.editable = pZoom->isEditable();
    // The edit field is the part of the box left for text once the frame and the arrow are taken
    // off; comparing the whole box's width would miss a clipped "100%".
    const QRect field =
        pZoom->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, pZoom);
    EXPECT_GE(field.width(), pZoom->fontMetrics().horizontalAdvance(pZoom->currentText()));
}

// Regression: after a click the buttons kept the state of the cell left;
// only the keys brought them up to date.
TEST_F(ReportFormatViewTest, TheButtonsFollowTheCellClicked)
{
    CQkbbData data = makeReport(3, 4);
    data.arrCellText[0] = "\x1BGab\x01\x01"; // bold
    open(data);
    block(2, 0, 3, 0);
    pView->onCommand(43329); // 跨栏居中 over C1:D1
    struct Step
    {
        const char* name;
        QPoint from, to;
        bool bBold, bSpanCentre;
    };
    // Each step expects a different pair of states from the step before it, so buttons that merely
    // keep their old state fail at the next step.
    const Step steps[] = {
        {"bold cell", {0, 0}, {0, 0}, true, false},
        {"plain cell", {1, 1}, {1, 1}, false, false},
        {"the span dragged over", {2, 0}, {3, 0}, false, true},
        {"plain cell again", {0, 2}, {0, 2}, false, false},
        {"bold cell again", {0, 0}, {0, 0}, true, false},
        {"one cell of the span", {3, 0}, {3, 0}, false, false}, // a single cell shows no span code
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        drag(pView, step.from, step.to);
        EXPECT_EQ(checked(32787), step.bBold);
        EXPECT_EQ(checked(43329), step.bSpanCentre);
        // The pane names the cell where the drag began, not where it ended: dragging from {2, 0}
        // to {3, 0} shows column C, row 1.
        EXPECT_EQ(pFrame->statusBar()->findChild<QLabel*>(QStringLiteral("pane2"))->text(),
                  QStringLiteral("%1栏,%2行").arg(QChar('A' + step.from.x())).arg(step.from.y() + 1));
    }
}

// Regression: Ctrl+End left the last row and column half out of the
// window, a smaller zoom left only the old corner in it and a larger one
// the current cell outside.
TEST_F(ReportFormatViewTest, CtrlEndAndTheZoomShowTheCurrentCellWhole)
{
    main.resize(1366, 768);
    open(makeReport(300, 30));
    QCoreApplication::processEvents();
    pView->setFocus();
    QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
    QCoreApplication::sendEvent(pView, &end);
    ASSERT_EQ(QPoint(pDoc->Data().nCurCol, pDoc->Data().nCurRow), QPoint(29, 299));
    // AD300 where the pane shows it, in viewport pixels.
    const auto lastCell = [this] {
        // The geometry is fetched anew at each call because every zoom picked below changes it.
        const CReportGeometry g = pView->Geometry();
        const QSize h = g.HeaderSize();
        // Takes away the sheet position of the first visible cell and adds the header's size. With
        // a 40 by 20 header and the first visible cell at (1000, 500), a cell at (1100, 560)
        // appears at (140, 80).
        return g.CellRect(29, 299).translated(QPoint(h.width(), h.height()) -
                                              g.CellTopLeft(pView->LeftCol(), pView->TopRow()));
    };
    const auto shownWhole = [this, &lastCell] {
        const QSize h = pView->Geometry().HeaderSize();
        // The header strips are cut off the viewport first, so a cell partly beneath them does not
        // count as shown whole.
        return pView->viewport()->rect().adjusted(h.width(), h.height(), 0, 0).contains(lastCell());
    };
    EXPECT_TRUE(shownWhole()) << "at 100%";
    pick(pFrame->ZoomCombo(), 1); // 50%
    EXPECT_TRUE(shownWhole()) << "at 50%";
    // Kept to compare with 25%, where more rows fit and the first visible row must therefore move
    // up.
    const int nTopAt50 = pView->TopRow();
    pick(pFrame->ZoomCombo(), 0); // 25%
    EXPECT_TRUE(shownWhole()) << "at 25%";
    EXPECT_LT(pView->TopRow(), nTopAt50) << "the rows above come into the room the smaller zoom leaves";
    // Less than two row heights may remain below the last cell; a larger gap would mean that the
    // view was scrolled too far down.
    EXPECT_LT(pView->viewport()->height() - lastCell().bottom(), 2 * pView->Geometry().RowHeight(0))
        << "the window is filled down to the last row";
    pick(pFrame->ZoomCombo(), 7); // 200%
    EXPECT_TRUE(shownWhole()) << "at 200%";
}

// Regression: the lock panes stood empty.
TEST_F(ReportFormatViewTest, TheStatusBarShowsTheCellAndTheLockPanes)
{
    main.resize(1366, 768);
    open(makeReport(3, 3));
    QCoreApplication::processEvents();
    QLabel* panes[5];
    for (int i = 0; i < 5; ++i) {
        panes[i] = pFrame->statusBar()->findChild<QLabel*>(QStringLiteral("pane%1").arg(i));
        ASSERT_NE(panes[i], nullptr);
        EXPECT_TRUE(panes[i]->isVisible()) << i;
    }
    EXPECT_EQ(panes[2]->text(), QStringLiteral("A栏,1行"));
    EXPECT_EQ(panes[3]->text(), QStringLiteral("大写"));
    EXPECT_EQ(panes[4]->text(), QStringLiteral("数字"));
    EXPECT_GE(panes[3]->width(), panes[3]->fontMetrics().horizontalAdvance(panes[3]->text()));
    // Multiplying before dividing keeps the factor of 2.5 in whole numbers: a lock pane of 40
    // pixels calls for a cell pane of 100.
    EXPECT_EQ(panes[2]->minimumWidth(), panes[3]->minimumWidth() * 5 / 2);

    // Once the fault: with every row deleted, the last cell stayed named.
    pDoc->ChangeRowsCols(false, 0, 0, 0, 3);
    QCoreApplication::processEvents();
    // Makes sure that the rows are really gone, so the empty pane below is put down to a report
    // without cells.
    ASSERT_EQ(pDoc->Data().nRowNum, 0);
    EXPECT_EQ(panes[2]->text(), QString());
}
