#pragma once

#include <QByteArray>

// The font state the inline codes of a cell text act on, in place of a
// LOGFONT and a COLORREF. The default is the default cell font: 宋体, height
// 14, weight 400, in the window-text colour.
struct BbFontState
{
    QByteArray face = QByteArrayLiteral("\xCB\xCE\xCC\xE5"); // GBK, at most kMaxFace bytes
    int nHeight = 14;
    int nWeight = 400;
    bool bItalic = false;
    bool bUnderline = false;
    bool bStrikeOut = false;
    int nColour = 0; // COLORREF
    static constexpr int kMaxFace = 31;
    friend bool operator==(const BbFontState&, const BbFontState&) = default;
};
