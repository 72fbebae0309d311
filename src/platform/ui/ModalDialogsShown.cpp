/*
 * An event filter that undoes the minimising of modal dialogs, through a helper that clears given
 * window states from the event loop.
 */
#include "platform/ui/ModalDialogsShown.h"

#include <QDialog>
#include <QEvent>
#include <QTimer>

bool ModalDialogsShown::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::WindowStateChange) {
        auto* pDialog = qobject_cast<QDialog*>(pWatched);
        if (pDialog && pDialog->isWindow() && pDialog->isModal())
            RefuseWindowStates(pDialog, Qt::WindowMinimized);
    }
    return false;
}

void RefuseWindowStates(QWidget* pWindow, Qt::WindowStates refused)
{
    // The state is read again when the timer fires, so flags outside the refused ones stay as they
    // are then.
    if (pWindow->windowState() & refused)
        QTimer::singleShot(
            0, pWindow, [pWindow, refused] { pWindow->setWindowState(pWindow->windowState() & ~refused); });
}
