#pragma once

#include <QRect>

class QPrinter;

// What one print run knows about itself while it runs: the printer chosen,
// the pages asked for and the page being printed.
struct PrintInfo
{
    QPrinter* m_pPrinter = nullptr; // the printer printed on; not owned
    int m_nMinPage = 1;
    int m_nMaxPage = 65535; // 65535: the job finds its end while printing
    int m_nFromPage = 1;
    int m_nToPage = 65535;
    int m_nCurPage = 1;
    bool m_bContinuePrinting = true; // cleared by a job to end after the pages so far
    bool m_bDirect = false;          // printed without the print dialog
    QRect m_rectDraw;                // the current page's drawing area, device pixels
};
