// What the salary table's windows show: the table after each way its values
// change (saving, F5, undo, pasting, a second window on the same table), the
// main window's title, the column properties, a printed total.
#include "GzEditViewFixture.h"

#include "forms/FormCommandIds.h"
#include "forms/ui/ColumnListCtrl.h"
#include "forms/ui/QkPublicSheet.h"
#include "payroll/PayrollCommandIds.h"
#include "platform/CommandIds.h"

#include <QClipboard>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QMdiArea>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QThread>
#include <QtMath>

namespace {
class GzEditViewScreenTest : public GzEditViewTest
{
protected:
    // Whether the screen shows pView's cells as the view paints them now;
    // the current cell, where the caret blinks, is left out.
    static bool screenIsCurrent(CGzEditView* pView)
    {
        FlushEvents();
        QWidget* pPort = pView->viewport();
        const QPoint at = pPort->mapTo(pPort->window(), QPoint());
        QImage shown =
            QGuiApplication::primaryScreen()
                ->grabWindow(pPort->window()->winId(), at.x(), at.y(), pPort->width(), pPort->height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        QImage fresh = pPort->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const FormCellPos& cur = pView->m_edit.Current();
        const QRect caretCell = pView->m_geometry.GetCellRect(cur.nRow, cur.nCol, cur.strRegion, false)
                                    .translated(-pView->horizontalScrollBar()->value(), 0);
        for (QImage* pImage : {&shown, &fresh})
            QPainter(pImage).fillRect(caretCell.adjusted(-2, -2, 2, 2), Qt::black);
        return !shown.isNull() && shown == fresh;
    }
    bool run(int nId) { return frame->executeCommand(nId); }
    // The areas of pWidget's next paint events, waited for up to two seconds.
    static QList<QRect> nextPaint(QWidget* pWidget)
    {
        struct Recorder : QObject
        {
            QList<QRect> rects;
            bool eventFilter(QObject*, QEvent* pEvent) override
            {
                if (pEvent->type() == QEvent::Paint)
                    rects.append(static_cast<QPaintEvent*>(pEvent)->rect());
                return false;
            }
        } recorder;
        pWidget->installEventFilter(&recorder);
        for (QDeadlineTimer deadline(2000); recorder.rects.isEmpty() && !deadline.hasExpired();
             QThread::msleep(10))
            QCoreApplication::processEvents();
        pWidget->removeEventFilter(&recorder);
        return recorder.rects;
    }
    QString cell(CGzEditView* pView, int nRow, int nCol) const
    {
        return pView->GzDoc()->CellText(nRow, nCol);
    }
};
} // namespace

TEST_F(GzEditViewScreenTest, EveryWindowShowsTheTableAsItStandsAfterEachChange)
{
    CGzEditView* pFirst = openTable();
    ASSERT_NE(pFirst, nullptr);
    type(pFirst, 0, 1, "6000");
    type(pFirst, 0, 2, "60");
    ASSERT_TRUE(run(PayrollCmd::CalculateColumns));
    EXPECT_EQ(cell(pFirst, 0, 3), "6060");
    EXPECT_TRUE(screenIsCurrent(pFirst)) << "F5";

    // 保存 computes the formula items before it writes them.
    pFirst->SetCurrentCell(0, 2, 0, "TEXT");
    key(pFirst, Qt::Key_Delete);
    key(pFirst, Qt::Key_Delete);
    type(pFirst, 0, 2, "70");
    ASSERT_TRUE(run(Cmd::FileSave));
    EXPECT_EQ(cell(pFirst, 0, 3), "6070");
    EXPECT_TRUE(screenIsCurrent(pFirst)) << "save";

    ASSERT_TRUE(run(Cmd::WindowNew));
    ASSERT_TRUE(run(Cmd::WindowTileHorz));
    auto* pSecond = dynamic_cast<CGzEditView*>(frame->activeView());
    ASSERT_TRUE(pSecond && pSecond != pFirst);
    ASSERT_TRUE(pFirst->isVisible() && pSecond->isVisible());
    const auto both = [&](const char* step) {
        EXPECT_TRUE(screenIsCurrent(pFirst)) << step;
        EXPECT_TRUE(screenIsCurrent(pSecond)) << step;
    };

    type(pSecond, 1, 1, "4200");
    EXPECT_EQ(cell(pFirst, 1, 1), "4200");
    both("typed in the second window");

    ASSERT_TRUE(run(Cmd::EditUndo));
    EXPECT_EQ(cell(pFirst, 1, 1), "420");
    both("undo in the second window");

    pFirst->SetCurrentCell(1, 2, 0, "TEXT");
    QGuiApplication::clipboard()->setText("300\t\n");
    pFirst->PasteClipboard();
    EXPECT_EQ(cell(pSecond, 1, 2), "300");
    both("pasted in the first window");

    ASSERT_TRUE(run(Cmd::FileSave));
    EXPECT_EQ(cell(pSecond, 1, 5), "720");
    both("saved from the second window");
}

// Undo takes back only what typing left standing: a cell written over by a
// paste, by another window or by F5 keeps its new text, and undo goes on
// with the typing before it.
// An idle table stays idle: each blink of the caret repaints the caret's
// cell alone and shows the totals kept since the last change, and the screen
// stays as a full repaint shows it; a typed value brings new totals once.
TEST_F(GzEditViewScreenTest, ACaretBlinkRepaintsItsCellAloneAndKeepsTheTotals)
{
    CGzEditView* pView = openTable();
    ASSERT_NE(pView, nullptr);
    type(pView, 0, 1, "6000");
    frame->activateWindow();
    pView->setFocus();
    pView->SetCurrentCell(1, 2, 0, "TEXT");
    FlushEvents();
    ASSERT_TRUE(pView->hasFocus());
    const int nComputed = pView->Totals().Computed();
    ASSERT_GT(nComputed, 0);
    const QRect cell = pView->m_geometry.GetCellRect(1, 2, "TEXT", false)
                           .translated(-pView->horizontalScrollBar()->value(), 0);
    for (const char* blink : {"off", "on"})
        EXPECT_EQ(nextPaint(pView->viewport()), QList<QRect>{cell}) << blink;
    EXPECT_EQ(pView->Totals().Computed(), nComputed);
    EXPECT_TRUE(screenIsCurrent(pView));

    type(pView, 1, 1, "500");
    FlushEvents();
    EXPECT_EQ(pView->Totals().Computed(), nComputed + 1);
    EXPECT_TRUE(screenIsCurrent(pView));
}

TEST_F(GzEditViewScreenTest, UndoBringsBackNoTypingStepOfACellWrittenOverSince)
{
    CGzEditView* pView = openTable();
    ASSERT_NE(pView, nullptr);
    type(pView, 0, 1, "6000");
    type(pView, 0, 2, "500");
    pView->SetCurrentCell(0, 2, 0, "TEXT");
    QGuiApplication::clipboard()->setText("\t7\n");
    pView->PasteClipboard();
    ASSERT_EQ(cell(pView, 0, 2), "");
    ASSERT_EQ(cell(pView, 0, 3), "7");

    ASSERT_TRUE(run(Cmd::EditUndo));
    EXPECT_EQ(cell(pView, 0, 2), "") << "not the typing step 50";
    EXPECT_EQ(cell(pView, 0, 1), "600");
    ASSERT_TRUE(run(PayrollCmd::CalculateColumns));
    EXPECT_EQ(cell(pView, 0, 3), "600");

    type(pView, 1, 3, "99");
    ASSERT_TRUE(run(PayrollCmd::CalculateColumns));
    ASSERT_TRUE(run(Cmd::EditUndo));
    EXPECT_EQ(cell(pView, 1, 3), "") << "F5 wrote the formula item over the typing";
    EXPECT_EQ(cell(pView, 0, 1), "60");
}

// The settings that rewrite a month's values (month copy among them) wait
// until every document window is closed, also one that is not the active one.
TEST_F(GzEditViewScreenTest, MonthCopyWaitsForATableWindowThatIsNotActive)
{
    ASSERT_NE(openTable(), nullptr);
    frame->mdiArea()->setActiveSubWindow(nullptr);
    FlushEvents();
    EXPECT_FALSE(enabled(PayrollCmd::CopyPastMonth));
    EXPECT_FALSE(enabled(PayrollCmd::FormatsAndItems));
    frame->mdiArea()->closeAllSubWindows();
    FlushEvents();
    EXPECT_TRUE(enabled(PayrollCmd::CopyPastMonth));
}

// The main window names the active table once, maximised or not.
TEST_F(GzEditViewScreenTest, TheMainWindowNamesTheTableOnce)
{
    ASSERT_NE(openTable(), nullptr);
    const QString strName = QStringLiteral("工资表编辑(一)");
    EXPECT_EQ(frame->windowTitle().count(strName), 1) << frame->windowTitle().toStdString();
    ASSERT_TRUE(run(Cmd::WindowTileHorz));
    FlushEvents();
    EXPECT_EQ(frame->windowTitle().count(strName), 1) << frame->windowTitle().toStdString();
    frame->activeFrame()->showMaximized();
    FlushEvents();
    EXPECT_EQ(frame->windowTitle().count(strName), 1) << frame->windowTitle().toStdString();
    EXPECT_TRUE(frame->windowTitle().startsWith(frame->FrameTitleText()));
}

namespace {
// Format 1 with fifteen items: the column list numbers them up to 18.
class GzEditViewManyItemsTest : public GzEditViewScreenTest
{
protected:
    void prepareYearFile(Database* pDb) override
    {
        GzEditViewScreenTest::prepareYearFile(pDb);
        for (int i = 7; i <= 15; ++i)
            ASSERT_TRUE((GzColRecord{QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')),
                                     QStringLiteral("项目%1").arg(i), "1", "", "0", 0})
                            .Insert(pDb));
    }
};
} // namespace

// 文档属性 → 栏属性: 栏序 shows every number whole beside its check box and
// icon, apart from the name that follows.
TEST_F(GzEditViewManyItemsTest, ColumnNumbersShowWholeInTheColumnProperties)
{
    ASSERT_NE(openTable(), nullptr);
    int nRows = 0, nWidth = 0, nNeeded = 0;
    WhenModal<CQkPublicSheet>([&](CQkPublicSheet* pSheet) {
        pSheet->findChild<QTabWidget*>()->setCurrentIndex(1);
        auto* pTable = pSheet->findChild<CColumnListCtrl*>()->findChild<QTableView*>();
        nRows = pTable->model()->rowCount();
        nWidth = pTable->columnWidth(0);
        nNeeded = static_cast<const QAbstractItemView*>(pTable)->sizeHintForColumn(0);
        pSheet->reject();
    });
    ASSERT_TRUE(run(FormCmd::DocProperties));
    EXPECT_EQ(nRows, 18);
    EXPECT_GT(nNeeded, 0);
    EXPECT_GE(nWidth, nNeeded);
}

// A printed total too wide for its cell shrinks into the cell's text area:
// it ends where the amounts above it end, not on the cell's line.
TEST_F(GzEditViewScreenTest, AWideTotalKeepsTheCellsInnerMarginOnPaper)
{
    CGzEditView* pView = openTable();
    ASSERT_NE(pView, nullptr);
    type(pView, 0, 1, "9999999.99");
    type(pView, 1, 1, "9999999.98");
    ASSERT_EQ(cell(pView, 1, 1), "9999999.98");
    pView->m_layout.m_colWidths[1] = 6; // characters: the amounts overflow it
    ASSERT_FALSE(print(pView).isEmpty());
    const QList<PdfWord> words = PdfWords(dir.file("table1.pdf"));
    const auto word = [&](const QString& strText) {
        const auto it =
            std::find_if(words.begin(), words.end(), [&](const PdfWord& w) { return w.strText == strText; });
        return it == words.end() ? PdfWord{} : *it;
    };
    const PdfWord amount = word("9999999.99"), total = word("19999999.97");
    ASSERT_FALSE(amount.strText.isEmpty());
    ASSERT_FALSE(total.strText.isEmpty());
    EXPECT_NEAR(total.xMax, amount.xMax, 1.0);
}

// Regression: at a screen scale of 125 % or 150 % the white of the filled
// cells covered the lines between them.
TEST_F(GzEditViewScreenTest, LinesStandBetweenFilledCellsAtEveryScreenScale)
{
    CGzEditView* pView = openTable();
    ASSERT_NE(pView, nullptr);
    type(pView, 0, 1, "6000");
    type(pView, 0, 2, "60");
    pView->SetCurrentCell(1, 6, 0, "TEXT");
    const FormGeometry& g = pView->m_geometry;
    const int nLast = g.GetRowsPerPage(false) - 1;
    const QPoint filled = g.GetCellRect(0, 1, "TEXT", false).center();
    const QPoint empty = g.GetCellRect(nLast, 1, "TEXT", false).center();
    const int x = g.GetColumnLineX(2, false);
    ASSERT_EQ(pView->horizontalScrollBar()->value(), 0);
    QWidget* pPort = pView->viewport();
    for (const qreal dScale : {1.0, 1.25, 1.5}) {
        QImage image(pPort->size() * dScale, QImage::Format_RGB32);
        image.setDevicePixelRatio(dScale);
        pPort->render(&image);
        // The pixels off white within two of where a line at n (logical)
        // crosses the other axis at m.
        const auto lineAt = [&](int n, int m, bool bColumn) {
            QList<int> at;
            for (int nAt = qFloor(n * dScale) - 2; nAt <= qCeil(n * dScale) + 2; ++nAt) {
                const QPoint pt = bColumn ? QPoint(nAt, qRound(m * dScale)) : QPoint(qRound(m * dScale), nAt);
                if (image.pixelColor(pt) != QColor(Qt::white))
                    at.append(nAt - qFloor(n * dScale));
            }
            return at;
        };
        EXPECT_FALSE(lineAt(x, empty.y(), true).isEmpty()) << dScale;
        EXPECT_EQ(lineAt(x, filled.y(), true), lineAt(x, empty.y(), true)) << "column line, " << dScale;
        const int yBetween = g.GetRowLineY(1, false, "TEXT"), yEmpty = g.GetRowLineY(nLast, false, "TEXT");
        EXPECT_EQ(lineAt(yBetween, filled.x(), false), lineAt(yEmpty, filled.x(), false))
            << "row line, " << dScale;
    }
}
