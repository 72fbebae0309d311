#pragma once

#include <Qt>

class CQkBar;
class QMainWindow;

// The sides of the main window on which bars dock, known by the program's
// dock-bar ids (which the main frame stores with a bar's sizes). The main
// window's dock areas lay the bars out; docking through here gives a
// sizable bar its own remembered size on that side.
class CQkDockBar
{
public:
    enum : int
    {
        Top = 59419,
        Left = 59420,
        Right = 59421,
        Bottom = 59422,
        Float = 59423, // any id but the four sides counts as floating
    };

    // Qt::NoDockWidgetArea for Float and any unknown id.
    static Qt::DockWidgetArea AreaOf(int nDockBarID);
    // Float for Qt::NoDockWidgetArea.
    static int IdOf(Qt::DockWidgetArea area);

    // Docks pBar on side nDockBarID of pFrame, or floats it for another id,
    // at the bar's own size for that side.
    static void DockControlBar(QMainWindow* pFrame, CQkBar* pBar, int nDockBarID);
};
