#pragma once

#include "report/BbFontState.h"

#include <QByteArray>
#include <QStringList>

// What the report window's format toolbar shows and what its style buttons
// write, apart from its widgets.
class FormatBarRules
{
public:
    enum Style : int
    {
        STYLE_BOLD = 0,
        STYLE_ITALIC = 1,
        STYLE_UNDERLINE = 2,
    };

    // The faces the program writes itself, offered even when not installed.
    static QStringList OwnFaces();
    // Point sizes "8" ... "72", and the zooms " 25%" ... "200%" (entry i is (i + 1) x 25).
    static QStringList SizeTexts();
    static QStringList ZoomTexts();
    // The zoom list entry of nScrFact; -1 unless it is exactly one of the eight.
    static int ZoomIndex(int nScrFact);
    static int ZoomOfIndex(int nIndex) { return (nIndex + 1) * 25; }

    // The style shows on (checked) when it is on at the reference point and
    // its "on" code is not among the mixed codes.
    static bool IsStyleOn(const BbFontState& font, const QByteArray& mixed, int nStyle);
    // A press of a style button: a selection whose reference point has the
    // style throughout turns it off, any other turns it on. Sets font and
    // bTool to the new state and returns the code to apply (ESC and letter).
    static QByteArray ToggleStyle(BbFontState& font, const QByteArray& mixed, int nStyle, bool& bTool);
};
