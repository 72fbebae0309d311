/*
 * Translates between the program's dock-bar ids and Qt's dock areas, and moves bars between the
 * sides and floating. An unknown id such as 0 becomes no area, which translates back as Float.
 */
#include "common/ui/QkDockBar.h"

#include "common/ui/QkBar.h"

#include <QMainWindow>

Qt::DockWidgetArea CQkDockBar::AreaOf(int nDockBarID)
{
    switch (nDockBarID) {
    case Top:
        return Qt::TopDockWidgetArea;
    case Left:
        return Qt::LeftDockWidgetArea;
    case Right:
        return Qt::RightDockWidgetArea;
    case Bottom:
        return Qt::BottomDockWidgetArea;
    default:
        return Qt::NoDockWidgetArea;
    }
}

int CQkDockBar::IdOf(Qt::DockWidgetArea area)
{
    switch (area) {
    case Qt::TopDockWidgetArea:
        return Top;
    case Qt::LeftDockWidgetArea:
        return Left;
    case Qt::RightDockWidgetArea:
        return Right;
    case Qt::BottomDockWidgetArea:
        return Bottom;
    default:
        return Float;
    }
}

void CQkDockBar::DockControlBar(QMainWindow* pFrame, CQkBar* pBar, int nDockBarID)
{
    const Qt::DockWidgetArea area = AreaOf(nDockBarID);
    if (area == Qt::NoDockWidgetArea) {
        // Both values are read before setFloating changes them; pos() is relative to the frame
        // only while the bar is docked.
        const bool bDocked = pFrame->dockWidgetArea(pBar) != Qt::NoDockWidgetArea && !pBar->isFloating();
        const QPoint ptDocked = pFrame->mapToGlobal(pBar->pos());
        // A bar not yet in the frame is first given a place on the left, so it belongs to a dock
        // area before it floats.
        if (pFrame->dockWidgetArea(pBar) == Qt::NoDockWidgetArea)
            pFrame->addDockWidget(Qt::LeftDockWidgetArea, pBar);
        pBar->setFloating(true);
        // Qt floats a hidden bar at the screen's corner, over the frame's caption and menus.
        if (bDocked)
            pBar->move(ptDocked);
    } else {
        pBar->setFloating(false);
        pFrame->addDockWidget(area, pBar);
    }
    // Comes last, since the size chosen depends on where the bar now is.
    pBar->ApplyOwnSize();
}
