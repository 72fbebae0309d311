/*
 * Exercises a real dock bar inside a main frame, and a caption button on its own, by clicks and
 * hand-made events, then compares geometry, icons and stored sizes. The fixture docks a 250 x 200
 * bar on the left of a 900 x 700 frame; tests then redock it and let the event loop settle before
 * reading geometry, because layout happens in posted events. The bar holds separate sizes for
 * vertical docking, horizontal docking and floating, and moving it between sides shows whether one
 * overwrites another.
 */
#include "common/ui/QkBar.h"
#include "common/ui/QkButton.h"
#include "common/ui/QkDockBar.h"
#include "platform/CommandIds.h"
#include "platform/ui/MainFrame.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QTimer>

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

// Copies of a QIcon share its cacheKey and separately built icons differ, so comparing keys tells
// which image a button shows.
QIcon colourIcon(Qt::GlobalColor colour)
{
    QPixmap pixmap(13, 13);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

void settle()
{
    // Handling one batch of events may post more, such as layout requests, so a single pass could
    // leave the geometry stale.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

class QkBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame.resize(900, 700);
        bar.SetImageList(&images);
        // A side dock takes the width 250 from this size, a top or bottom dock the height 200, and
        // a floating bar both.
        ASSERT_TRUE(bar.Create(&frame, 43101, u"文档模板目录"_qs, QSize(250, 200)));
        bar.setWidget(new QLabel("x"));
        CQkDockBar::DockControlBar(&frame, &bar, CQkDockBar::Left);
        frame.show();
        settle();
    }

    void dock(int nDockBarID)
    {
        CQkDockBar::DockControlBar(&frame, &bar, nDockBarID);
        settle();
    }

    // The order counts: 0 is the hide button's image, 1 the minimize button's while docked at the
    // side, 2 the minimize button's while docked at the top.
    const QList<QIcon> images{colourIcon(Qt::red), colourIcon(Qt::green), colourIcon(Qt::blue)};
    // Members are destroyed in reverse order, so the bar goes before the frame that holds it as a
    // child. The other way round the frame would delete a child that was not made with new.
    MainFrame frame;
    CQkBar bar;
};

TEST_F(QkBarTest, DockedOnTheLeftTheButtonsRunAlongTheTop)
{
    EXPECT_TRUE(bar.IsVertDocked());
    EXPECT_FALSE(bar.IsFloating());
    EXPECT_EQ(int(CQkDockBar::Left), bar.m_nDockBarID);
    EXPECT_EQ(250, bar.width());
    CQkButton* pHide = bar.hideButton();
    CQkButton* pMinimize = bar.minimizeButton();
    ASSERT_NE(nullptr, pHide);
    ASSERT_NE(nullptr, pMinimize);
    EXPECT_TRUE(pHide->isVisible());
    EXPECT_TRUE(pMinimize->isVisible());
    EXPECT_EQ(u"Hide Docked Window"_qs, pHide->toolTip());
    EXPECT_EQ(u"Minimize Docked Window"_qs, pMinimize->toolTip());
    EXPECT_EQ(QSize(12, 12), pHide->size());
    EXPECT_EQ(pHide->y(), pMinimize->y());
    // The buttons are 12 wide with a gap of 2, so hide stands 14 to the right of minimize.
    EXPECT_EQ(pMinimize->x() + 14, pHide->x());
    EXPECT_EQ(images[0].cacheKey(), pHide->icon().cacheKey());
    EXPECT_EQ(images[1].cacheKey(), pMinimize->icon().cacheKey());
    EXPECT_FALSE(bar.features() & QDockWidget::DockWidgetVerticalTitleBar);
}

TEST_F(QkBarTest, DockedOnTheTopTheButtonsRunDownTheLeftSide)
{
    dock(CQkDockBar::Top);
    EXPECT_TRUE(bar.IsHorzDocked());
    EXPECT_EQ(int(CQkDockBar::Top), bar.m_nDockBarID);
    EXPECT_TRUE(bar.features() & QDockWidget::DockWidgetVerticalTitleBar);
    EXPECT_EQ(200, bar.height());
    EXPECT_EQ(QPoint(2, 3), bar.hideButton()->pos());
    // The same step of 14 runs downwards here: 3 + 14 = 17.
    EXPECT_EQ(QPoint(2, 17), bar.minimizeButton()->pos());
    EXPECT_EQ(images[2].cacheKey(), bar.minimizeButton()->icon().cacheKey());
}

TEST_F(QkBarTest, CaptionButtonsHideAndFloat)
{
    // Minimize does not iconify the bar but switches between docked and floating.
    bar.minimizeButton()->click();
    settle();
    EXPECT_TRUE(bar.IsFloating());
    EXPECT_TRUE(bar.isFloating());
    EXPECT_EQ(int(CQkDockBar::Float), bar.m_nDockBarID);
    EXPECT_FALSE(bar.hideButton()->isVisible());
    EXPECT_FALSE(bar.minimizeButton()->isVisible());

    // The button is hidden while the bar floats, so the handler is called directly for the way
    // back.
    bar.OnMinimize();
    settle();
    EXPECT_TRUE(bar.IsVertDocked());
    EXPECT_TRUE(bar.minimizeButton()->isVisible());

    bar.hideButton()->click();
    EXPECT_FALSE(bar.isVisible());
}

TEST_F(QkBarTest, KeepsItsOwnSizeForEverySide)
{
    frame.resizeDocks({&bar}, {300}, Qt::Horizontal);
    settle();
    EXPECT_EQ(300, bar.m_sizeVert.width());

    // Past the frame's left edge it stops at the least width.
    frame.resizeDocks({&bar}, {5}, Qt::Horizontal);
    settle();
    EXPECT_EQ(32, bar.width());
    EXPECT_EQ(32, bar.m_sizeVert.width());
    // Leaves a width that differs from both the initial 250 and the least 32, so the check on the
    // right side can tell where its value came from.
    frame.resizeDocks({&bar}, {300}, Qt::Horizontal);
    settle();

    // The first horizontal dock still has its initial height of 200; the width changes made on the
    // left did not reach it.
    dock(CQkDockBar::Bottom);
    EXPECT_EQ(200, bar.height());
    frame.resizeDocks({&bar}, {150}, Qt::Vertical);
    settle();
    EXPECT_EQ(150, bar.m_sizeHorz.height());

    dock(CQkDockBar::Float);
    EXPECT_EQ(QSize(250, 200), bar.size());
    // With the event loop run after it, this resize counts as a new floating size, unlike the one
    // made in the middle of a drop.
    bar.resize(320, 240);
    settle();
    EXPECT_EQ(QSize(320, 240), bar.m_sizeFloat);

    // Left and right share m_sizeVert, so the 300 set on the left returns here, while the
    // horizontal and floating sizes stay as they were.
    dock(CQkDockBar::Right);
    EXPECT_EQ(300, bar.width());
    EXPECT_EQ(300, bar.m_sizeVert.width());
    EXPECT_EQ(150, bar.m_sizeHorz.height());
    EXPECT_EQ(QSize(320, 240), bar.m_sizeFloat);
}

TEST_F(QkBarTest, DockingByDragKeepsTheFloatingSize)
{
    dock(CQkDockBar::Float);
    ASSERT_EQ(QSize(250, 200), bar.m_sizeFloat);

    // A drop on a dock area gives the floating bar the area's size, then docks it, in one go.
    bar.resize(900, 246);
    // Called directly after the resize, with no settle() between: letting events run there would
    // make 900 x 246 look like a floating size chosen by the user.
    CQkDockBar::DockControlBar(&frame, &bar, CQkDockBar::Top);
    settle();
    EXPECT_EQ(QSize(250, 200), bar.m_sizeFloat);
    dock(CQkDockBar::Float);
    EXPECT_EQ(QSize(250, 200), bar.size());
}

TEST_F(QkBarTest, FloatedFromItsDockTheBarStaysInsideTheFrame)
{
    frame.move(200, 150);
    settle();
    const QPoint ptDocked = bar.mapToGlobal(QPoint());
    // Floating while hidden means the position has to come from the place where the bar was
    // docked, not from anything shown on the screen.
    bar.hide();
    dock(CQkDockBar::Float);
    bar.show();
    settle();
    EXPECT_EQ(ptDocked, bar.pos());
}

// Regression: floated by its caption button after it had been docked again,
// the bar stood at the screen's corner, over the frame's caption and menus.
TEST_F(QkBarTest, FloatedByItsButtonTheBarStaysWhereItWasDocked)
{
    frame.move(200, 150);
    settle();
    // The second round starts from a bar that has already floated and been docked again, which a
    // single round would not reach.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const QPoint ptDocked = bar.mapToGlobal(QPoint());
        bar.minimizeButton()->click();
        settle();
        ASSERT_TRUE(bar.isFloating());
        EXPECT_EQ(ptDocked, bar.pos());
        // Docked again by a double click on its title.
        const QPoint ptTitle = bar.titleBarWidget()->geometry().center();
        // A double click reaches a widget as press, release, double click, so all three are sent.
        // The title's geometry is relative to the bar, hence the bar is the receiver and maps the
        // point to the screen.
        QMouseEvent press(QEvent::MouseButtonPress, ptTitle, bar.mapToGlobal(ptTitle), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&bar, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, ptTitle, bar.mapToGlobal(ptTitle), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&bar, &release);
        QMouseEvent twice(QEvent::MouseButtonDblClick, ptTitle, bar.mapToGlobal(ptTitle), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&bar, &twice);
        settle();
        ASSERT_TRUE(bar.IsVertDocked());
    }
}

TEST_F(QkBarTest, MenuKeyOpensTheBarsMenuNearItsTopLeftCorner)
{
    bar.m_menuItems = {{Cmd::AppAbout, u"关于(&A)..."_qs}};
    QPoint ptMenu;
    // The menu runs its own event loop inside sendEvent, so the timer has to be set first: it
    // fires in that loop, notes the position and closes the menu. Without it the test would hang.
    QTimer::singleShot(0, [&] {
        if (QWidget* pPopup = QApplication::activePopupWidget()) {
            ptMenu = pPopup->pos();
            pPopup->close();
        }
    });
    // A position of (-1, -1) is of no use for placing a menu, so the bar has to choose one: 5
    // pixels in and down from its inner widget's corner.
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(-1, -1), QPoint(-1, -1));
    QApplication::sendEvent(&bar, &event);
    EXPECT_EQ(bar.mapToGlobal(bar.widget()->geometry().topLeft() + QPoint(5, 5)), ptMenu);
}

TEST(QkButton, FramesByStateAndFlatness)
{
    CQkButton button;
    button.resize(12, 12);
    auto colour = [&button](QPalette::ColorRole role) { return button.palette().color(role).rgb(); };
    // The first and last pixel of the 12 x 12 button stand for its upper left and lower right
    // edges, enough to tell raised from sunken.
    auto corners = [&button] {
        const QImage image = button.grab().toImage();
        return std::make_pair(image.pixel(0, 0), image.pixel(11, 11));
    };

    // Flat: no frame until the mouse is over it.
    EXPECT_EQ(colour(QPalette::Button), corners().first);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&button, &enter);
    EXPECT_TRUE(button.IsHot());
    EXPECT_EQ(colour(QPalette::Light), corners().first);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    EXPECT_EQ(colour(QPalette::Button), corners().first);

    // Not flat: raised, sunken while held down, and no hover frame.
    button.m_bFlat = false;
    // Raised is light above and shadow below; holding the button down swaps the two.
    EXPECT_EQ(std::make_pair(colour(QPalette::Light), colour(QPalette::Shadow)), corners());
    button.setDown(true);
    EXPECT_EQ(std::make_pair(colour(QPalette::Shadow), colour(QPalette::Light)), corners());
    button.setDown(false);
    QApplication::sendEvent(&button, &enter);
    EXPECT_FALSE(button.IsHot());
}

} // namespace
