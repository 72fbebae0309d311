#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Inline codes of a report cell's part 0, on its GBK bytes: ESC and a letter
// ('A'/'B' italic, 'C'/'D' underline, 'E'/'F' strike-out, 'G'/'H' bold,
// 'I' a break marker of distributed alignment), or ESC and 'O', 'P' or 'Q'
// with a value ended by FS (face, size, colour as a decimal COLORREF). A code
// letter the program does not know is skipped; an ESC as the last byte ends
// the text.
inline constexpr char RICH_TEXT_ESC = 0x1B;
inline constexpr char RICH_TEXT_END = 0x1C;
inline constexpr char PAGE_NUMBER_MARK = 0x14; // the page number on paper
inline constexpr char PAGE_COUNT_MARK = 0x15;  // the page count on paper

// The font state a run of text is drawn with; -1 or empty: the cell font's.
struct RichStyle
{
    bool bItalic = false;
    bool bUnderline = false;
    bool bStrikeOut = false;
    int nWeight = -1;
    QString strFace;
    int nSize = -1;   // the height value of a 'P' code
    int nColour = -1; // COLORREF
    friend bool operator==(const RichStyle&, const RichStyle&) = default;
};

// A piece of laid-out text: a run of plain characters in one style, or a
// break marker (empty text).
struct RichRun
{
    QString text;
    bool bBreak = false;
    RichStyle style;
};

// Bytes of the code that starts at nPos (an ESC); 0 for an ESC that ends the
// text or an 'O', 'P', 'Q' without its FS, which end the text too.
int RichCodeLength(const QByteArray& text, int nPos);
// Bytes of the codes before the first visible byte.
int LeadingCodesLength(const QByteArray& text);
// The text without its codes.
QByteArray StripRichCodes(const QByteArray& text);

// Splits a cell text into runs. Page marks become nPage and nPageCount, or
// vanish when those are negative (the screen).
QList<RichRun> ParseRichText(const QByteArray& text, int nPage = -1, int nPageCount = -1);

// Puts break markers around every double-byte character and in place of runs
// of spaces, so that distributed alignment can share the free width out
// evenly; returns the number of markers. Leading spaces vanish, letters and
// digits stay together.
int InsertSpreadMarks(QByteArray& text);
