#pragma once

#include <QList>
#include <QRect>

class Database;

// Where dialogs were last left on the screen, by dialog template id. The
// application owns one store: it loads it when the parameters file opens,
// dialogs remember their place in it as they close, and the application saves
// it at exit. Only the top-left corner of a remembered rectangle is applied;
// a dialog's size always comes from its own layout.
//
// Stored form: SysCsTab group CS_DLG_PLACEMENT of the parameters file, one row
// per dialog, CsN the template id, CsNa empty, CsVal "left top right bottom"
// (window frame in screen pixels, right and bottom exclusive).
//
// This class holds the rules only; ui/DlgPlacement.h applies them to windows.
class CDlgPlacementStore
{
public:
    // How a dialog with no remembered place is put, relative to a reference window.
    enum PlaceMode
    {
        PLACE_NONE = 0,          // where the window system puts it
        PLACE_BOTTOM_RIGHT = 10, // inside the reference window's bottom-right corner
        PLACE_BELOW_CENTRED = 11 // centred below the reference window, kept on the screen
    };

    // Sizes of a window's frame, in pixels, as the placement modes use them.
    struct FrameMetrics
    {
        int nFrameX = 0;  // width of the side border
        int nFrameY = 0;  // height of the bottom border
        int nCaption = 0; // height of the title bar
    };

    // Replaces the store by the rows of pDb; returns their count (0, reading
    // nothing, when pDb is null or closed). A row whose value is not four
    // numbers is no position and is skipped; of two rows of one id the first
    // counts. Database errors throw.
    int Load(Database* pDb);

    // Writes the remembered places to pDb: a stored row is updated only when
    // its top-left corner differs, a missing row is inserted (a failing insert
    // is ignored), rows of dialogs not used in this run stay, and none is
    // deleted. Nothing when pDb is null or closed. A failing update throws
    // DatabaseError.
    void Save(Database* pDb) const;

    // Index of nIDD and its rectangle in *pRect (may be null); -1 when not remembered.
    int Find(int nIDD, QRect* pRect) const;
    // Stores rcWindow under nIDD, replacing what was remembered.
    void Remember(int nIDD, const QRect& rcWindow);
    // rcWindow moved to the remembered top-left corner of nIDD, size kept;
    // false (and *pWindow untouched) when nIDD is not remembered.
    bool Restore(int nIDD, QRect* pWindow) const;

    // rcWindow put by nMode relative to rcRef (modes above; any other mode
    // leaves it). PLACE_BELOW_CENTRED moves it up when it would reach below
    // rcScreen. Sizes never change.
    static QRect PlaceRect(const QRect& rcWindow, const QRect& rcRef, int nMode, const FrameMetrics& metrics,
                           const QRect& rcScreen);
    // True when the centre or the top-left corner of rcWindow lies on none of
    // the work areas (a screen of lower resolution, a removed monitor).
    static bool IsOffScreen(const QRect& rcWindow, const QList<QRect>& workAreas);
    // rcWindow centred on rcRef, size kept.
    static QRect Centred(const QRect& rcWindow, const QRect& rcRef);
    // rcWindow moved the least that puts it inside rcArea, size kept; one
    // larger than rcArea keeps its top-left corner (and the title bar) on it.
    static QRect KeptInside(const QRect& rcWindow, const QRect& rcArea);

    int Count() const { return int(m_aIDD.size()); }

private:
    QList<int> m_aIDD;    // dialog template ids, each once
    QList<QRect> m_aRect; // their window rectangles, parallel to m_aIDD
};
