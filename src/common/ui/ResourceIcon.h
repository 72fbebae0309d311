#pragma once

#include <QIcon>

class QToolBar;

// The program's icon or picture resource nId (the numbers of the program's
// resource table), or the tool bar button of command nId. Where a freedesktop standard icon fits, it is the
// desktop theme's icon of that name, so the program looks native; the packaged theme (kPackagedIconTheme,
// installed with the dependencies) stands in where the desktop has no theme or lacks the icon. The product's
// own marks and pictures with no standard counterpart are drawn by us (":/pictures/<nId>.svg"). A null icon
// for an id the program does not have.
QIcon ResourceIcon(int nId);

inline constexpr char kPackagedIconTheme[] = "Adwaita";

// Points Qt's icon theme lookup at the system's icon folders and makes the
// packaged theme the fallback (and the theme, when the platform names none,
// as under the offscreen platform, or only hicolor, as without a desktop).
// ResourceIcon calls it once.
void UsePackagedIconTheme();

// Gives each button of a command tool bar the picture of its command, with
// its text beside it.
void SetToolBarIcons(QToolBar* pBar);
