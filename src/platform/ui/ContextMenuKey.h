#pragma once

#include <QObject>

// Shift+F10 opens the focused control's context menu, as the keyboard's menu
// key does: Qt under X gives a context-menu event for the menu key alone, and
// many keyboards have none. Installed on the application.
class ContextMenuKey : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
};
