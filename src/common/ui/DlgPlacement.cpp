#include "common/ui/DlgPlacement.h"

#include "common/DlgPlacementStore.h"
#include "common/ui/AppMainWindow.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

QRect screenRect(const QWidget* pWnd)
{
    return pWnd->isWindow() ? pWnd->frameGeometry() : QRect(pWnd->mapToGlobal(QPoint(0, 0)), pWnd->size());
}

// The frame of pRef's window as the placement modes measure it.
CDlgPlacementStore::FrameMetrics frameMetrics(const QWidget* pRef)
{
    CDlgPlacementStore::FrameMetrics metrics;
    if (const QWindow* pWindow = pRef->window()->windowHandle()) {
        const QMargins margins = pWindow->frameMargins();
        metrics.nFrameX = margins.left();
        metrics.nFrameY = margins.bottom();
        metrics.nCaption = qMax(0, margins.top() - margins.bottom());
    }
    return metrics;
}

} // namespace

// The client area is remembered and restored: a window manager adds the frame
// only after the window is mapped, so a frame position read back at the next
// opening would move the window by the frame's height each time.
void RememberPlacement(CDlgPlacementStore* pStore, int nIDD, const QWidget* pWnd)
{
    if (pStore && pWnd)
        pStore->Remember(nIDD, pWnd->geometry());
}

bool RestorePlacement(const CDlgPlacementStore* pStore, int nIDD, QWidget* pWnd)
{
    if (!pStore || !pWnd)
        return false;
    QRect rc = pWnd->geometry();
    if (!pStore->Restore(nIDD, &rc))
        return false;
    pWnd->setGeometry(QRect(rc.topLeft(), pWnd->size()));
    pWnd->update();
    return true;
}

bool PlaceWindow(const CDlgPlacementStore* pStore, int nIDD, QWidget* pWnd, int nMode, bool bNoMainWnd,
                 QWidget* pRef)
{
    if (!pWnd)
        return false;
    if (RestorePlacement(pStore, nIDD, pWnd) || nMode == CDlgPlacementStore::PLACE_NONE)
        return true;
    if (!pRef && !bNoMainWnd)
        pRef = AppMainWindow();
    if (!pRef)
        pRef = pWnd->parentWidget();
    if (!pRef)
        return false;
    const QScreen* pScreen = pRef->screen();
    const QRect rcScreen = pScreen ? pScreen->geometry() : QRect();
    const QRect rc = CDlgPlacementStore::PlaceRect(pWnd->frameGeometry(), screenRect(pRef), nMode,
                                                   frameMetrics(pRef), rcScreen);
    pWnd->move(rc.topLeft());
    pWnd->update();
    return true;
}

void KeepOnScreen(QWidget* pWnd)
{
    QList<QRect> workAreas;
    for (const QScreen* pScreen : QGuiApplication::screens())
        workAreas.append(pScreen->availableGeometry());
    const QRect rcWindow = pWnd->frameGeometry();
    if (!CDlgPlacementStore::IsOffScreen(rcWindow, workAreas))
        return;
    const QScreen* pScreen = QGuiApplication::primaryScreen();
    QRect rcRef = pScreen ? pScreen->availableGeometry() : QRect();
    if (const QWidget* pParent = pWnd->parentWidget(); pParent && pParent->isVisible()) {
        rcRef = pParent->window()->frameGeometry();
        pScreen = pParent->screen();
    }
    if (!pScreen)
        return;
    // An owner may itself lie mostly off the screen, and a dialog may be
    // taller than the screen: what is centred stays where it can be reached.
    const QRect rc = CDlgPlacementStore::Centred(rcWindow, rcRef);
    pWnd->move(CDlgPlacementStore::KeptInside(rc, pScreen->availableGeometry()).topLeft());
}
