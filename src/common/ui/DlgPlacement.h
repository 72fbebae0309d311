#pragma once

class CDlgPlacementStore;
class QWidget;

// The placement store's rules applied to windows, in screen pixels. A
// remembered place is that of the window's client area; the placement modes
// measure window frames. A null store remembers nothing.

// Remembers where pWnd is now under nIDD; nothing for a null window.
void RememberPlacement(CDlgPlacementStore* pStore, int nIDD, const QWidget* pWnd);

// Moves pWnd's client area to the remembered top-left corner of nIDD, keeping its size;
// false, moving nothing, when nIDD is not remembered or pWnd is null.
bool RestorePlacement(const CDlgPlacementStore* pStore, int nIDD, QWidget* pWnd);

// Restores pWnd's remembered place; without one, puts it by nMode (a
// CDlgPlacementStore::PlaceMode) relative to pRef, else the main window
// (unless bNoMainWnd), else pWnd's parent. False for a null window, or when
// no reference window is found for a mode other than PLACE_NONE.
bool PlaceWindow(const CDlgPlacementStore* pStore, int nIDD, QWidget* pWnd, int nMode, bool bNoMainWnd,
                 QWidget* pRef);

// Centres pWnd (on its parent when that is shown, else on the primary
// screen's work area), kept inside the work area of that screen, when its
// centre or its top-left corner lies on no screen's work area.
void KeepOnScreen(QWidget* pWnd);
