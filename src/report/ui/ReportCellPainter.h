#pragma once

#include "report/QkbbDoc.h"
#include "report/ReportCellFrame.h"

#include <QByteArray>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>

class QPainter;
struct RichStyle;

// How one device draws a report: pixels per 0.1 mm, zoom or print scale,
// the multiplier u of fixed margins and line widths (1 on the screen), and on
// paper the page numbers.
struct ReportPaintScale
{
    double dPxX = 0.379147;
    double dPxY = 0.379147;
    int nZoom = 100;    // nScrFact on the screen, nLpFact on paper
    double dFont = 1.0; // font heights: zoom x 0.01 (x printer/screen pixels on paper)
    int u = 1;
    bool bPrinting = false;
    int nPage = -1;
    int nPageCount = -1;
};

// The one cell painter of the report: background, text with its rich-text
// codes laid out by the alignment codes, the whole text of a span over the
// span's cells, and the table lines. The view uses it on the screen and
// printing on the printer, through the same calls; only the screen shows the
// selection, in inverted colours. Coordinates are device
// pixels; rectangles exclusive of right and bottom as on a device context.
class CReportCellPainter
{
public:
    // topLeft gives a cell's top-left corner in the painter's coordinates;
    // rcArea is the drawing rectangle of the device (the data area).
    CReportCellPainter(QPainter& painter, const CQkbbDoc& doc, const ReportPaintScale& scale,
                       std::function<QPoint(int, int)> topLeft, const QRect& rcArea);

    void DrawCellContent(int nCol, int nRow, const QRect& rcCell, const CReportCellFrame& frame,
                         const QByteArray& text);
    // nA, nB: on the screen the pane's first visible column and row; on paper
    // the last column and row of the block printed.
    void DrawCellLines(int nCol, int nRow, const QRect& rcCell, int nA, int nB,
                       const CReportCellFrame& frame);
    // Measures a text (pPos null) or draws it with its bottom line at pPos.y,
    // clipped to pClip; a break marker advances by nExtra. Returns the width
    // and the greatest run height.
    QSize DrawRichText(const QPoint* pPos, const QRect* pClip, const QByteArray& text, int nExtra);
    // The default cell font at this device's scale, one function for all.
    QFont CellFont(const RichStyle& style) const;

private:
    // The colours of the cell about to be drawn: on the screen a selected
    // cell is inverted, and so is the text selected in the current cell.
    struct Ink
    {
        bool bInverted = false;
        QColor back;
        int nSelFrom = 0; // selected visible bytes of the text, from..to
        int nSelTo = 0;
    };
    void BeginCell(int nCol, int nRow, int nBackColor);
    QColor Inked(const QColor& colour) const;
    void DrawRun(const QString& text, int x, int y, const QColor& pen, const QRect& rcClip);
    void DrawSpanContent(int nCol, int nRow, QRect rcCell, const CReportCellFrame& frame);
    void DrawStackedTexts(const QRect& rcSpan, const QRect& rcClip, int nStartCol, int nFirstRow,
                          int nLastRow, int k);
    void DrawTableLine(const QRect& rc, int nSide, int nCode, int nColour, bool bNarrow);
    void DrawHairline(const QRect& band, bool bVertical, const QColor& colour);
    QRect SpanRect(int c0, int r0, int c1, int r1) const;
    QRect Inset(const QRect& rc) const;
    int AlignX(const QRect& rc, int w, int k, int nMarks, bool bCheck) const;
    QByteArray ShowText(int nCol, int nRow) const;

    QPainter& m_painter;
    const CQkbbDoc& m_doc;
    ReportPaintScale m_scale;
    std::function<QPoint(int, int)> m_topLeft;
    QRect m_rcArea;
    Ink m_ink;
    int m_nRunStart = 0; // visible bytes drawn before the run being drawn
};

// A COLORREF (0x00BBGGRR) as a colour.
QColor ColorFromRef(int nRef);
