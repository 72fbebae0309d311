/*
 * Searches the application's top-level widgets on every call, so no pointer is cached.
 */
#include "common/ui/AppMainWindow.h"

#include <QApplication>
#include <QMainWindow>

QMainWindow* AppMainWindow()
{
    for (QWidget* pWidget : QApplication::topLevelWidgets())
        if (auto* pMain = qobject_cast<QMainWindow*>(pWidget))
            return pMain;
    return nullptr;
}
