#pragma once

#include "platform/LogFont.h"

#include <QString>

class Database;

// The layout of one printed list: texts, fonts and colours of the title,
// header, footer and body, row heights, margins, paper and orientation. Kept
// in SysCsTab of the list's data file, group 9002, one set per print id.
class CListPrintSettings
{
public:
    enum Region
    {
        Title = 0,
        Header = 1,
        Footer = 2,
        Body = 3
    };
    enum Side
    {
        Left = 0,
        Top = 1,
        Right = 2,
        Bottom = 3
    };

    CListPrintSettings();

    // Applies the stored rows of m_nPrintId over the current values; a
    // landscape setting leaves the printed page's width and length. False,
    // keeping the values, when the rows cannot be read.
    bool Load(Database* pDb);
    // Replaces the stored rows of m_nPrintId, in one transaction. Throws
    // DatabaseError, leaving the stored settings as they were.
    void Save(Database* pDb) const;

    QString m_strTitle;
    QString m_strHeader;  // lines separated by CR LF
    QString m_strFooter;  // lines separated by CR LF; %0 page, %1 page count
    LogFont m_lfFonts[4]; // Region order; heights in hundredths of an inch
    int m_crColors[4];    // Region order; text colours as stored, 0x00BBGGRR
    int m_nRowHeights[4]; // Region order, 0.1 mm; the heading row uses Body
    int m_nMargins[4];    // Side order, 0.1 mm
    int m_nPaperWidth;    // 0.1 mm; stored as the portrait sheet
    int m_nPaperLength;   // 0.1 mm
    int m_nLandscape;     // 0 portrait, 1 landscape
    int m_nPrintId;       // SysCsTab CsN of the settings; 0 until the caller sets it
};
