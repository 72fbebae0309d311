#pragma once

#include "forms/FormLayout.h"
#include "platform/LogFont.h"

#include <QRect>
#include <QSize>
#include <QString>

class CQkPageSet;
class FormFontMetrics;

// Where the hit test found a point: a region name (with a suffix "L" left
// border, "H" column line, "V" row line, or "OUTCLIENT"), a row (line) and a
// column (item).
struct FormHit
{
    int nRow = 0;
    int nCol = 0;
    QString strRegion = FormRegion::OutClient;
};

// Every coordinate of a form on the screen and on paper. On the screen
// lengths are pixels of a viewport whose vertical scroll position is the
// first body row shown; on paper they are printer pixels, from 0.1 mm values
// through the paper scales, with the first row of the page being printed.
// Row positions are those in the viewport or on the page: the title, notes,
// column header and totals rows stay put while the body rows scroll.
class FormGeometry
{
public:
    FormGeometry(const FormLayout& layout, const CQkPageSet& pageSet, const FormFontMetrics& metrics);

    // The viewport's size; a size without room (0 or less) makes every screen
    // position 0.
    void SetClientSize(QSize size) { m_client = size; }
    QSize ClientSize() const { return m_client; }
    void SetScrollTop(int nFirst) { m_nScreenFirst = nFirst; }
    void SetPrintFirst(int nFirst) { m_nPrintFirst = nFirst; }
    int GetScrollTop(bool bPrinting) const { return bPrinting ? m_nPrintFirst : m_nScreenFirst; }

    LogFont GetRegionFont(const QString& strRegion, bool bPrinting) const;
    int GetRegionColor(const QString& strRegion) const; // 0x00BBGGRR
    int FontHeight(const QString& strRegion, bool bPrinting) const;
    int GetTextWidth(const QString& strText, const QString& strRegion, bool bPrinting) const;
    int CharWidth(const QString& strRegion, bool bPrinting) const; // width of "T"
    int GetLineSpacing(bool bPrinting) const;
    FormMargins GetMargins(bool bPrinting) const;
    QSize GetPageExtent(bool bPrinting) const;

    int GetColumnTextX(int nCol, bool bPrinting, const QString& strRegion = FormRegion::Text, int nLine = 0,
                       bool bItem = true) const;
    int GetColumnLineX(int nCol, bool bPrinting, const QString& strRegion = FormRegion::Text,
                       int nLine = 0) const;
    int GetTableWidth(bool bPrinting) const;
    int GetCellTextWidth(int nCol, bool bPrinting, const QString& strRegion, int nLine) const;
    int GetFixedHeight(bool bPrinting) const;
    int GetRowsPerPage(bool bPrinting) const;
    // -1 when no row fits or there are no rows.
    int GetPageCount(bool bPrinting) const;
    int GetRowTop(int nRow, bool bPrinting, const QString& strRegion) const;
    int GetRowLineY(int nRow, bool bPrinting, const QString& strRegion) const;
    QRect GetCellRect(int nRow, int nCol, const QString& strRegion, bool bPrinting) const;
    // The screen rectangle of the block between two body cells, cut to the
    // visible body; empty unless both are body cells.
    QRect GetSelectionRect(int nRow1, int nCol1, const QString& strRegion1, int nRow2, int nCol2,
                           const QString& strRegion2) const;

    // The screen hit test at viewport point (x, y), x counted from the form's
    // left edge. With bNextRow the body row just after the last one counts as
    // a body row while it stands on screen (a click there may append a row).
    FormHit HitTest(int x, int y, bool bNextRow = false) const;

    double m_dPaperScaleX = 0.7085; // printer pixels per 0.1 mm
    double m_dPaperScaleY = 0.7085;
    double m_dPaperFontScale = 1.8;
    double m_dScreenSpacingScale = 0.2; // screen pixels per 0.1 mm of spacing
    int m_nUnprintableLeft = 0;         // 0.1 mm
    int m_nUnprintableTop = 0;          // 0.1 mm

private:
    int screenColumnTextX(int nCol) const;
    int paperColumnTextX(int nCol) const;
    int rowHeight(bool bPrinting) const;
    bool hitNoteLines(int x, int y, const QString& strRegion, int nLines, FormHit& hit) const;
    bool hitTableRow(int x, int y, int nRow, const QString& strRegion, bool bLastRow, FormHit& hit) const;

    const FormLayout& m_layout;
    const CQkPageSet& m_pageSet;
    const FormFontMetrics& m_metrics;
    QSize m_client;
    int m_nScreenFirst = 0;
    int m_nPrintFirst = 0;
};
