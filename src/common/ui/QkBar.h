#pragma once

#include "platform/CommandItem.h"

#include <QDockWidget>
#include <QIcon>
#include <QList>
#include <QSize>

class CQkButton;
class QMainWindow;

// A bar the operator docks on any side of the main window, floats, and sizes
// by dragging its inner edge; the template box derives from it. Docked, its
// caption is a gripper of two 3-D lines with two caption buttons: hide
// (43020) and minimise (43021), which toggles between docked and floating.
// Floating, the caption shows the bar's title only. The bar remembers one
// size per state (docked across, docked down, floating) and takes it again
// whenever it comes back to that state.
class CQkBar : public QDockWidget
{
    Q_OBJECT

public:
    explicit CQkBar(QWidget* pParent = nullptr);

    // Makes the bar a bar of pParentWnd known by nID, with its title and
    // sizeDefault for every state. The caption buttons need the image list
    // set first. False when the bar has no main window to live in.
    virtual bool Create(QMainWindow* pParentWnd, int nID, const QString& strWindowName,
                        const QSize& sizeDefault);
    virtual bool IsFloating() const;
    // Docked on the top or bottom.
    bool IsHorzDocked() const;
    // Docked on the left or right.
    bool IsVertDocked() const;

    // Images of the caption buttons (not owned): 0 hide, 1 minimise while
    // docked on the left or right, 2 minimise while docked on the top or
    // bottom. Returns the previous list.
    const QList<QIcon>* SetImageList(const QList<QIcon>* pList);

    // 43020: hides the bar.
    void OnHide();
    // 43021: docks a floating bar, floats a docked one.
    void OnMinimize();
    // Gives the bar its remembered size for where it is now.
    void ApplyOwnSize();

    CQkButton* hideButton() const { return m_pHide; }
    CQkButton* minimizeButton() const { return m_pMinimize; }

    bool m_bGripper = true;
    bool m_bButtons = true;         // create and show the caption buttons
    QList<CommandItem> m_menuItems; // the bar's context menu; empty for none
    int m_nDockBarID = 0;           // CQkDockBar id of the side it sits on
    QSize m_sizeMin{32, 32};
    QSize m_sizeHorz{200, 200};  // docked on the top or bottom: its height counts
    QSize m_sizeVert{200, 200};  // docked on the left or right: its width counts
    QSize m_sizeFloat{200, 200}; // floating

protected:
    void resizeEvent(QResizeEvent* pEvent) override;
    void contextMenuEvent(QContextMenuEvent* pEvent) override;

private:
    void OnPositionChanged();
    void PlaceButtons();
    int CurrentDockBarID() const;
    void KeepFloatSizeLater();

    QWidget* m_pCaption = nullptr;
    CQkButton* m_pHide = nullptr;
    CQkButton* m_pMinimize = nullptr;
    const QList<QIcon>* m_pImageList = nullptr;
    bool m_bPlacing = false; // moved, own size not yet applied
    bool m_bFloatSizePending = false;
};
