#pragma once

#include <QList>
#include <QString>

// Paper wanted of a printer and the page the printer really prints, as ten
// numbers in 0.1 mm. The caller fills the "in" meaning; a successful
// measurement replaces every value by its "out" meaning.
struct PrinterPaperInfo
{
    int nWidth = 0;  // in: wanted width (-1 with nLength -1: only list the papers); out: physical width
    int nLength = 0; // in: wanted length; out: physical length
    int nPrintableWidth = 0;  // out only
    int nPrintableLength = 0; // out only
    int nLeft = 0;            // in: wanted left margin (all four -1: no margin test); out: unprintable left
    int nTop = 0;             // in: wanted top margin; out: unprintable top
    int nRight = 0;           // in: wanted right margin; out: unprintable right
    int nBottom = 0;          // in: wanted bottom margin; out: unprintable bottom
    int nOrientation = 0;     // in: 0 portrait, any other value landscape; out: dots per inch across
    int nDpiY = 0;            // out only: dots per inch down
};

// One axis of a printer's page, in 0.001 mm.
struct PageAxisInfo
{
    int nPhysical = 0;   // whole sheet
    int nPrintable = 0;  // printable part
    int nNearOffset = 0; // unprintable part at the left or top edge
    int nFarMargin = 0;  // unprintable part at the right or bottom edge, never below 0
};

// One paper of a printer's list.
struct PaperEntry
{
    QString strName;
    int nPaper = 0;  // system paper code; kUserDefinedPaper for a size of the caller's choice
    int nWidth = 0;  // 0.1 mm
    int nLength = 0; // 0.1 mm
};

inline constexpr int kUserDefinedPaper = 256;

// Index of the paper that serves nWidth x nLength (0.1 mm): the first that is
// the user-defined size or within 1 mm each way; -1 when none.
int FindPaperEntry(const QList<PaperEntry>& papers, int nWidth, int nLength);

// The axis metrics from a device: dpi, the sheet and the unprintable near
// edge in dots, the printable size in whole mm.
PageAxisInfo MakePageAxis(int nDpi, int nPhysicalDots, int nOffsetDots, int nPrintableMm);

// Stores both axes (0.001 mm, cut to 0.1 mm) and the resolution into pInfo.
void StorePageMetrics(const PageAxisInfo& horz, const PageAxisInfo& vert, int nDpiX, int nDpiY,
                      PrinterPaperInfo* pInfo);

// Checks a measured page against what was wanted: the size within 1 mm,
// directly or crosswise (wanted is swapped first for landscape), then each
// margin above the unprintable one unless all four wanted margins are -1.
// Returns the message to show, or an empty text when the page serves.
QString CheckPrinterPage(const PrinterPaperInfo& wanted, const PrinterPaperInfo& measured);

// The paper list as shown to the operator: sizes in mm and names.
QString FormatPaperList(const QList<PaperEntry>& papers);

// Line-width factor: device pixels per quarter millimetre of a printing
// device (printable width in pixels and in mm), at least 1; 1 off a printer.
int PixelsPerQuarterMm(bool bPrinting, int nHorzRes, int nHorzSizeMm);
