#include "common/ui/ProgressDlg.h"
#include "common/ui/WaitBox.h"

#include "support/QStringPrinter.h"

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QWindow>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

TEST(ProgressDlgTest, CountsToTheTotalAndStops)
{
    CProgressDlg progress;
    EXPECT_EQ(100, progress.Total());
    EXPECT_EQ(1, progress.Pos());
    ASSERT_TRUE(progress.Create(3));
    progress.Show();
    EXPECT_EQ(QString(), progress.BarText());

    QStringList shown;
    for (int i = 0; i < 5; ++i) {
        progress.StepIt();
        shown << progress.BarText();
    }
    EXPECT_EQ((QStringList{u"33％"_qs, u"66％"_qs, u"100％"_qs, u"100％"_qs, u"100％"_qs}), shown);
    EXPECT_EQ(3, progress.Pos());

    progress.Show(); // starts again at step 1
    EXPECT_EQ(1, progress.Pos());
    progress.StepIt();
    EXPECT_EQ(u"33％"_qs, progress.BarText());
    progress.Hide();
    EXPECT_FALSE(progress.isVisible());
}

TEST(ProgressDlgTest, DrawsTheDonePartInNavy)
{
    CProgressDlg progress;
    progress.Create(4);
    progress.Show();
    progress.StepIt(); // step 1 of 4: a quarter done
    progress.StepIt(); // step 2 of 4: half done
    auto* pBar = progress.findChild<QFrame*>();
    ASSERT_NE(nullptr, pBar);
    const QImage image = pBar->grab().toImage();
    const int y = image.height() - 4;
    EXPECT_EQ(QColor(0, 0, 128), image.pixelColor(4, y));
    EXPECT_EQ(QColor(0, 0, 128), image.pixelColor(image.width() / 2 - 4, y));
    EXPECT_EQ(QColor(Qt::white), image.pixelColor(image.width() / 2 + 4, y));
    EXPECT_EQ(QColor(Qt::white), image.pixelColor(image.width() - 5, y));
}

TEST(ProgressDlgTest, ZeroTotalCountsAsOneStep)
{
    CProgressDlg progress;
    progress.Create(0);
    progress.Show();
    progress.StepIt();
    EXPECT_EQ(u"100％"_qs, progress.BarText());
}

TEST(ProgressDlgTest, SitsOverTheLowerPartOfTheMainWindow)
{
    QMainWindow main;
    main.setGeometry(100, 100, 800, 600);
    main.show();
    CProgressDlg progress;
    progress.Create(10);
    const QRect frame = main.frameGeometry();
    EXPECT_EQ(frame.center().x() - progress.width() / 2, progress.x());
    EXPECT_EQ(frame.bottom() - 2 * progress.height(), progress.y());

    // A dialog's box too: it stood in the middle of the dialog's list.
    QDialog dialog(&main);
    dialog.setGeometry(150, 120, 300, 200);
    dialog.show();
    CProgressDlg ofDialog;
    ofDialog.Create(10, &dialog);
    EXPECT_EQ(frame.center().x() - ofDialog.width() / 2, ofDialog.x());
    EXPECT_EQ(frame.bottom() - 2 * ofDialog.height(), ofDialog.y());
}

std::optional<Qt::CursorShape> overrideShape()
{
    const QCursor* pCursor = QApplication::overrideCursor();
    return pCursor ? std::optional(pCursor->shape()) : std::nullopt;
}

TEST(WaitBoxTest, NestedBoxesEachEndTheirOwn)
{
    ASSERT_EQ(std::nullopt, overrideShape());
    QApplication::setOverrideCursor(Qt::CrossCursor); // the caller's own cursor
    {
        CWaitBox outer;
        EXPECT_TRUE(outer.box()->isVisible());
        EXPECT_EQ(Qt::WaitCursor, overrideShape());
        {
            CWaitBox inner;
            EXPECT_TRUE(inner.box()->isVisible());
            EXPECT_NE(outer.box(), inner.box());
            EXPECT_EQ(Qt::WaitCursor, overrideShape());
        }
        EXPECT_TRUE(outer.box()->isVisible());
        EXPECT_EQ(Qt::WaitCursor, overrideShape());
    }
    EXPECT_EQ(Qt::CrossCursor, overrideShape());
    QApplication::restoreOverrideCursor();
    EXPECT_EQ(std::nullopt, overrideShape());
}

// The work after the box keeps the program from listening to the window
// system: the box is on the screen, painted, before the work begins, and
// again after a Hide and Show.
TEST(WaitBoxTest, BoxIsOnTheScreenBeforeTheWorkBegins)
{
    CWaitBox wait;
    ASSERT_NE(wait.box()->windowHandle(), nullptr);
    EXPECT_TRUE(wait.box()->windowHandle()->isExposed());
    wait.Hide();
    wait.Show();
    EXPECT_TRUE(wait.box()->windowHandle()->isExposed());
}

// A message shown under the box finds it gone, nested boxes too, and they
// come back after it.
TEST(WaitBoxTest, MessageShowsWithoutTheBox)
{
    std::vector<bool> shown;
    int nMessages = 0;
    QList<const QDialog*> boxes;
    const MessageHandler previous = SetMessageHandler([&](const QString&, unsigned, const QString&) {
        for (const QDialog* pBox : std::as_const(boxes))
            shown.push_back(pBox->isVisible());
        ++nMessages;
        return int(Msg::IdNo);
    });
    {
        CWaitBox outer;
        CWaitBox inner;
        boxes = {outer.box(), inner.box()};
        EXPECT_EQ(Msg::IdNo, ShowMessage(QStringLiteral("已存盘"), Msg::YesNo));
        EXPECT_EQ(std::vector<bool>({false, false}), shown);
        EXPECT_TRUE(outer.box()->isVisible());
        EXPECT_TRUE(inner.box()->isVisible());
        EXPECT_EQ(Qt::WaitCursor, overrideShape());
    }
    boxes.clear();
    ShowMessage(QStringLiteral("已存盘"), Msg::Ok);
    EXPECT_EQ(2, nMessages); // the handler before the boxes is back
    SetMessageHandler(previous);
}

TEST(WaitBoxTest, HideAndShowKeepTheCursor)
{
    CWaitBox wait;
    wait.Hide();
    EXPECT_FALSE(wait.box()->isVisible());
    EXPECT_EQ(Qt::WaitCursor, overrideShape());
    wait.Show();
    EXPECT_TRUE(wait.box()->isVisible());
}

// The box stands over everything but never takes the focus: a window that
// had it keeps it, and a message shown during the work is not hidden under
// the box, which steps aside.
TEST(WaitBoxTest, BoxLeavesTheFocusAndStepsAsideForAMessage)
{
    QWidget window;
    auto* pField = new QLineEdit(&window);
    window.show();
    window.activateWindow();
    pField->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), pField);
    CWaitBox wait;
    EXPECT_EQ(QApplication::focusWidget(), pField);
    QDialog message;
    message.show();
    EXPECT_FALSE(wait.box()->isVisible());
}

} // namespace
