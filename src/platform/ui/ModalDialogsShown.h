#pragma once

#include <QObject>

class QWidget;

// Keeps a modal dialog on the screen: a window manager may offer to minimise
// any window, and a minimised modal dialog hides with the window it keeps
// from input, leaving nothing on the screen that leads back to it. Installed
// on the application, it restores such a dialog at once.
class ModalDialogsShown : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
};

// Takes the refused states off pWindow once its state change is over.
void RefuseWindowStates(QWidget* pWindow, Qt::WindowStates refused);
