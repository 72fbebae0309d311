/*
 * A polling loop handles events until the window is exposed or one second has passed; either way a
 * synchronous repaint follows, since a queued update would have to wait for the caller's work.
 */
#include "common/ui/ShowPainted.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>
#include <QWindow>

namespace {
constexpr int kMaxExposeWaitMs = 1000;
constexpr int kExposePollMs = 5;
} // namespace

void ShowPainted(QWidget* pWindow)
{
    pWindow->show();
    QElapsedTimer waited;
    waited.start();
    const QWindow* pHandle = pWindow->windowHandle();
    while (pHandle && waited.elapsed() < kMaxExposeWaitMs) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (pHandle->isExposed())
            break;
        QThread::msleep(kExposePollMs);
    }
    pWindow->repaint();
    QGuiApplication::sync();
}
