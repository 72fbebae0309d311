// What the salary table's windows show after each way the table's values
// change: saving, F5, undo, pasting, a second window on the same table.
#include "GzEditViewFixture.h"

#include "payroll/PayrollCommandIds.h"
#include "platform/CommandIds.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMdiArea>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>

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
        const FormCellPos& cur = pView->m_edit.m_cur;
        const QRect caretCell = pView->m_geometry.GetCellRect(cur.nRow, cur.nCol, cur.strRegion, false)
                                    .translated(-pView->horizontalScrollBar()->value(), 0);
        for (QImage* pImage : {&shown, &fresh})
            QPainter(pImage).fillRect(caretCell.adjusted(-2, -2, 2, 2), Qt::black);
        return !shown.isNull() && shown == fresh;
    }
    bool run(int nId) { return frame->executeCommand(nId); }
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
