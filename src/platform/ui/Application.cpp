#include "platform/ui/Application.h"

#include "platform/ErrorBoundary.h"

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* pReceiver, QEvent* pEvent)
{
    bool bHandled = false;
    RunAtBoundary([&] { bHandled = QApplication::notify(pReceiver, pEvent); });
    return bHandled;
}
