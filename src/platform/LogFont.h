#pragma once

#include <QString>

// A font as the program describes and stores it, member for member the
// Windows LOGFONT, so that stored settings keep their meaning. A zeroed
// record, as in Windows, means "anything will do" for every member.
struct LogFont
{
    int lfHeight = 0;       // character height in the unit the owner states
    int lfWidth = 0;        // average width, 0 = from the height
    int lfEscapement = 0;   // tenths of a degree
    int lfOrientation = 0;  // tenths of a degree
    int lfWeight = 0;       // 100..900, 400 normal, 700 bold, 0 default
    int lfItalic = 0;       // 0 or 1
    int lfUnderline = 0;    // 0 or 1
    int lfStrikeOut = 0;    // 0 or 1
    int lfCharSet = 0;      // 134 GB2312
    int lfOutPrecision = 0; // 0..255
    int lfClipPrecision = 0;
    int lfQuality = 0;
    int lfPitchAndFamily = 0;
    QString lfFaceName; // at most 31 GBK bytes

    bool operator==(const LogFont&) const = default;
};
