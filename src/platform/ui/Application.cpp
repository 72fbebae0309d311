/*
 * Delivers every event inside RunAtBoundary and sets up the event filters that act on the whole
 * application.
 */
#include "platform/ui/Application.h"

#include "platform/ErrorBoundary.h"
#include "platform/ui/ContextMenuKey.h"
#include "platform/ui/ModalDialogsShown.h"
#include "platform/ui/PlainMessageBoxes.h"

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    // Qt asks the filter installed last first, so PlainMessageBoxes sees an event before the other
    // two.
    installEventFilter(new ModalDialogsShown(this));
    installEventFilter(new ContextMenuKey(this));
    installEventFilter(new PlainMessageBoxes(this));
}

bool Application::notify(QObject* pReceiver, QEvent* pEvent)
{
    // Stays false when an exception cuts the delivery short.
    bool bHandled = false;
    RunAtBoundary([&] { bHandled = QApplication::notify(pReceiver, pEvent); });
    return bHandled;
}
