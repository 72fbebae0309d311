/*
 * Turns a form's layout, page settings and font metrics into pixel positions, for the screen or
 * for paper according to bPrinting. Nothing is cached: positions are worked out again at each
 * call, so a changed margin, scroll row or scale shows in the next answer. Text positions come
 * first, grid lines are set off from them, and cell rectangles fill the space between the lines.
 * The hit test and the selection rectangle use the same grid lines, so a change to one formula
 * moves drawing and mouse handling together.
 */
#include "forms/FormGeometry.h"

#include "forms/FormFontMetrics.h"
#include "forms/QkPageSet.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
// Head and foot lines place their items by thousandths of the usable width; the other regions use
// the table's columns.
bool isNoteRegion(const QString& strRegion)
{
    return strRegion == FormRegion::Head || FormRegion::IsFoot(strRegion);
}

// Right and bottom edges as Windows rectangles have them: outside the cell.
int rightOf(const QRect& rc)
{
    return rc.x() + rc.width();
}

int bottomOf(const QRect& rc)
{
    return rc.y() + rc.height();
}

// Half-open on both axes: a cell from x = 16 with width 207 holds 16 to 222, and 223 is already
// the next grid line.
bool containsPoint(const QRect& rc, int x, int y)
{
    return x >= rc.x() && x < rightOf(rc) && y >= rc.y() && y < bottomOf(rc);
}
} // namespace

// Keeps references, so the layout, page settings and metrics must outlive this object.
FormGeometry::FormGeometry(const FormLayout& layout, const CQkPageSet& pageSet,
                           const FormFontMetrics& metrics)
    : m_layout(layout), m_pageSet(pageSet), m_metrics(metrics)
{
}

// A region name matched by no branch gets the tail font, which is how both "FOOT" and "TAIL" reach
// it.
LogFont FormGeometry::GetRegionFont(const QString& strRegion, bool bPrinting) const
{
    LogFont lf;
    if (strRegion == FormRegion::Topic)
        lf = m_pageSet.m_lfTitle;
    else if (strRegion == FormRegion::Head)
        lf = m_pageSet.m_lfHead;
    else if (strRegion == FormRegion::FormHead || strRegion == FormRegion::Text ||
             strRegion == FormRegion::FormFoot)
        lf = m_pageSet.m_lfText;
    else
        lf = m_pageSet.m_lfTail;
    // A LogFont height may be negative, but the row arithmetic adds heights up and needs them
    // positive.
    lf.lfHeight = std::abs(lf.lfHeight);
    // Width 0 lets the font's own proportions decide.
    lf.lfWidth = 0;
    // The product is cut to whole pixels: at a scale of 1.8 a height of 12 gives 21.
    if (bPrinting)
        lf.lfHeight = int(lf.lfHeight * m_dPaperFontScale);
    return lf;
}

// Groups the regions as GetRegionFont does, with the tail colour as the fallback.
int FormGeometry::GetRegionColor(const QString& strRegion) const
{
    if (strRegion == FormRegion::Topic)
        return m_pageSet.TopicColor;
    if (strRegion == FormRegion::Head)
        return m_pageSet.HeadColor;
    if (strRegion == FormRegion::FormHead || strRegion == FormRegion::Text ||
        strRegion == FormRegion::FormFoot)
        return m_pageSet.TextColor;
    return m_pageSet.TailColor;
}

int FormGeometry::FontHeight(const QString& strRegion, bool bPrinting) const
{
    return GetRegionFont(strRegion, bPrinting).lfHeight;
}

int FormGeometry::GetTextWidth(const QString& strText, const QString& strRegion, bool bPrinting) const
{
    const LogFont lf = GetRegionFont(strRegion, bPrinting);
    return m_metrics.TextWidth(lf, lf.lfHeight, strText, bPrinting);
}

// Never below 1, because paperColumnTextX divides by it.
int FormGeometry::CharWidth(const QString& strRegion, bool bPrinting) const
{
    return std::max(1, GetTextWidth(QStringLiteral("T"), strRegion, bPrinting));
}

// PageRow is scaled and cut down: with the default scales a value of 20 gives 4 pixels on screen
// and 14 on paper.
int FormGeometry::GetLineSpacing(bool bPrinting) const
{
    return int(m_pageSet.PageRow * (bPrinting ? m_dPaperScaleY : m_dScreenSpacingScale));
}

FormMargins FormGeometry::GetMargins(bool bPrinting) const
{
    if (!bPrinting)
        return m_layout.m_rcScreenMargins;
    // Paper margins are measured from the sheet's edge while drawing starts at the printable area,
    // so the unprintable strip comes off before scaling.
    const int uL = m_nUnprintableLeft;
    const int uT = m_nUnprintableTop;
    return {int((m_pageSet.PageLeft - uL) * m_dPaperScaleX), int((m_pageSet.PageTop - uT) * m_dPaperScaleY),
            int((m_pageSet.PageRight - uL) * m_dPaperScaleX),
            int((m_pageSet.PageBottom - uT) * m_dPaperScaleY)};
}

QSize FormGeometry::GetPageExtent(bool bPrinting) const
{
    if (bPrinting)
        return {int((m_pageSet.PageWidth - 2 * m_nUnprintableLeft) * m_dPaperScaleX),
                int((m_pageSet.PageLength - 2 * m_nUnprintableTop) * m_dPaperScaleY)};
    if (m_client.width() <= 0 || m_client.height() <= 0)
        return {0, 0};
    // The width is that of the form, not of the viewport: when the columns need more room than the
    // client has, the result is wider than the client. The height is always the client's.
    return {screenColumnTextX(m_layout.m_nCols) + GetMargins(false).nRight, m_client.height()};
}

// Left edge of a column's text on screen. A column takes its width plus one character, and one
// more character leads the first. Spare width is shared out equally. With widths 20, 10, 6, 12,
// 18, an 8 pixel character, side margins of 10 and a client of 800, the natural width is 72 * 8 =
// 576 and 204 pixels are spare, 40 for each column. Column 0 then starts at 18 and column 1 at 18
// + 168 + 40 = 226.
int FormGeometry::screenColumnTextX(int nCol) const
{
    const int C = m_client.width();
    if (C <= 0 || m_client.height() <= 0)
        return 0;
    const FormMargins m = GetMargins(false);
    const int W = CharWidth(FormRegion::Text, false);
    int nNatural = 1;
    for (int w : m_layout.m_colWidths)
        nNatural += w + 1;
    const int nCols = m_layout.m_nCols;
    const int nExtra = std::max(0, C - m.nRight - m.nLeft - nNatural * W);
    const int q = nCols > 0 ? nExtra / nCols : 0;
    int x = m.nLeft + W;
    for (int i = 0; i < nCol && i < nCols; ++i)
        x += (m_layout.m_colWidths[i] + 1) * W + q;
    // The division's remainder goes to the right end, here 4 pixels, so that the end position is
    // 790, exactly the client width less the right margin.
    if (nCol >= nCols)
        x += nExtra - q * nCols;
    return x;
}

// Each column's share of the usable width is proportional to its width plus
// one, in whole characters; the rounding is carried on to later columns.
int FormGeometry::paperColumnTextX(int nCol) const
{
    const FormMargins m = GetMargins(true);
    const int P = int(m_pageSet.PageWidth * m_dPaperScaleX);
    // The right end is taken from the margin and not from the sum, so rounding cannot shift it. It
    // also keeps the loop below inside the width list.
    if (nCol >= m_layout.m_nCols)
        return P - m.nRight;
    const int W = CharWidth(FormRegion::Text, true);
    const int U = P - m.nRight - m.nLeft;
    int d = 1;
    for (int w : m_layout.m_colWidths)
        d += w + 1;
    int x = m.nLeft + W;
    double s = 0.0;
    for (int i = 0; i < nCol; ++i) {
        // With U = 1000, W = 10 and the widths 20, 10, 6, 12, 18, d is 72 and the first three
        // shares are 291.67, 152.78 and 97.22. They are cut to 290, 150 and 90, leaving 1.67, 4.44
        // and then 11.67, so the third column gets one more character and becomes 100.
        const double M = double(U) * (m_layout.m_colWidths[i] + 1) / d;
        int n = W * int(M / W);
        s += M - n;
        // One extra character is enough: s was at most W and the new remainder is below W.
        if (s > W) {
            n += W;
            s -= W;
        }
        x += n;
    }
    return x;
}

// In the table regions nLine and bItem have no effect. In a note region nCol is an item's index
// when bItem is true, and otherwise is itself a position in thousandths.
int FormGeometry::GetColumnTextX(int nCol, bool bPrinting, const QString& strRegion, int nLine,
                                 bool bItem) const
{
    if (!isNoteRegion(strRegion))
        return bPrinting ? paperColumnTextX(nCol) : screenColumnTextX(nCol);
    // Without this check the extent would be 0 and the usable width negative. The table branch
    // makes the same check in screenColumnTextX.
    if (!bPrinting && (m_client.width() <= 0 || m_client.height() <= 0))
        return 0;
    int p = nCol;
    if (bItem) {
        const QList<FormNoteItem>* pLine = m_layout.NoteLine(strRegion, nLine);
        // An item that does not exist falls back to the left margin.
        p = pLine && nCol >= 0 && nCol < pLine->size() ? pLine->at(nCol).nPosition : 0;
    }
    const FormMargins m = GetMargins(bPrinting);
    const int nWidth = GetPageExtent(bPrinting).width() - m.nRight - m.nLeft;
    // With a usable width of 780 and a left margin of 10, position 335 gives 10 + 261 = 271.
    return m.nLeft + int(double(nWidth) * p / 1000);
}

// The line runs in the one-character gap before the text: with an 8 pixel character it is 3 pixels
// to the left, so text at 18 has its line at 15.
int FormGeometry::GetColumnLineX(int nCol, bool bPrinting, const QString& strRegion, int nLine) const
{
    return GetColumnTextX(nCol, bPrinting, strRegion, nLine, true) -
           (CharWidth(strRegion, bPrinting) - 1) / 2;
}

int FormGeometry::GetTableWidth(bool bPrinting) const
{
    return GetColumnTextX(m_layout.m_nCols, bPrinting) - GetMargins(bPrinting).nLeft;
}

// A table cell's text ends one character before the next column's text: 226 - 8 - 18 = 200. A note
// item's width is its character count in its own region's font, and 0 if there is no such item.
int FormGeometry::GetCellTextWidth(int nCol, bool bPrinting, const QString& strRegion, int nLine) const
{
    if (isNoteRegion(strRegion)) {
        const QList<FormNoteItem>* pLine = m_layout.NoteLine(strRegion, nLine);
        const int nChars = pLine && nCol >= 0 && nCol < pLine->size() ? pLine->at(nCol).nWidth : 0;
        return nChars * CharWidth(strRegion, bPrinting);
    }
    return GetColumnTextX(nCol + 1, bPrinting) - CharWidth(FormRegion::Text, bPrinting) -
           GetColumnTextX(nCol, bPrinting);
}

// Height of all that is not a body row. The 2 added to the line count is the spacing above and
// below the title, so this sum must stay in step with GetRowTop.
int FormGeometry::GetFixedHeight(bool bPrinting) const
{
    const FormMargins m = GetMargins(bPrinting);
    const FormLayout& l = m_layout;
    return m.nTop + m.nBottom + FontHeight(FormRegion::Topic, bPrinting) +
           l.m_nHeadLines * FontHeight(FormRegion::Head, bPrinting) +
           l.m_nFootLines * FontHeight(FormRegion::Foot, bPrinting) +
           (l.m_nFormHeadRows + l.m_nFormFootRows) * FontHeight(FormRegion::Text, bPrinting) +
           GetLineSpacing(bPrinting) *
               (l.m_nFormHeadRows + l.m_nHeadLines + l.m_nFootLines + l.m_nFormFootRows + 2);
}

int FormGeometry::rowHeight(bool bPrinting) const
{
    return FontHeight(FormRegion::Text, bPrinting) + GetLineSpacing(bPrinting);
}

int FormGeometry::GetRowsPerPage(bool bPrinting) const
{
    const int t = rowHeight(bPrinting);
    if (t <= 0)
        return 0;
    // Whole rows only. A page too low for its fixed parts gives 0 and not a negative count.
    return std::max(0, (GetPageExtent(bPrinting).height() - GetFixedHeight(bPrinting)) / t);
}

int FormGeometry::GetPageCount(bool bPrinting) const
{
    const int k = GetRowsPerPage(bPrinting);
    if (k <= 0 || m_layout.m_nRows < 1)
        return -1;
    // Rounds up: with 10 rows to a page, 20 rows take 2 pages and 21 take 3.
    return (m_layout.m_nRows - 1) / k + 1;
}

// Adds up the regions from the top, each starting where the one before it ends. The title ignores
// nRow, and an unknown region gives 0.
int FormGeometry::GetRowTop(int nRow, bool bPrinting, const QString& strRegion) const
{
    const int sp = GetLineSpacing(bPrinting);
    const int t = rowHeight(bPrinting);
    const int nTop = GetMargins(bPrinting).nTop;
    if (strRegion == FormRegion::Topic)
        return nTop + sp;
    const int nHeadStep = FontHeight(FormRegion::Head, bPrinting) + sp;
    const int nHead0 = nTop + FontHeight(FormRegion::Topic, bPrinting) + 2 * sp;
    if (strRegion == FormRegion::Head)
        return nHead0 + nRow * nHeadStep;
    const int nFormHead0 = nHead0 + m_layout.m_nHeadLines * nHeadStep;
    if (strRegion == FormRegion::FormHead)
        return nFormHead0 + nRow * t;
    const int nBody0 = nFormHead0 + m_layout.m_nFormHeadRows * t; // the first row shown
    // Rows scrolled off the top get positions above the body; callers that need visible rows must
    // clip, as GetSelectionRect does.
    if (strRegion == FormRegion::Text)
        return nBody0 + (nRow - GetScrollTop(bPrinting)) * t;
    // The totals rows come after a full page of body rows, so they keep their place when the form
    // has fewer rows than fit.
    const int nFormFoot0 = nBody0 + GetRowsPerPage(bPrinting) * t;
    if (strRegion == FormRegion::FormFoot)
        return nFormFoot0 + nRow * t;
    if (FormRegion::IsFoot(strRegion))
        return nFormFoot0 + m_layout.m_nFormFootRows * t +
               nRow * (FontHeight(FormRegion::Foot, bPrinting) + sp);
    return 0;
}

// The line lies in the spacing above the row: with a spacing of 4 it is 2 pixels above the text.
int FormGeometry::GetRowLineY(int nRow, bool bPrinting, const QString& strRegion) const
{
    return GetRowTop(nRow, bPrinting, strRegion) - (GetLineSpacing(bPrinting) + 1) / 2;
}

// The area strictly between the surrounding grid lines. With column 0's line at 15, a text width
// of 200 and an 8 pixel character, the cell runs from 16 up to, but not including, column 1's line
// at 223.
QRect FormGeometry::GetCellRect(int nRow, int nCol, const QString& strRegion, bool bPrinting) const
{
    const int nLineX = GetColumnLineX(nCol, bPrinting, strRegion, nRow);
    const int nLeft = nLineX + 1;
    int nTop = GetRowLineY(nRow, bPrinting, strRegion) + 1;
    const int nRight =
        nLineX + GetCellTextWidth(nCol, bPrinting, strRegion, nRow) + CharWidth(strRegion, bPrinting);
    int nBottom = GetRowLineY(nRow + 1, bPrinting, strRegion);
    // Clear of the table's outer frame.
    if (strRegion == FormRegion::Head && nRow == m_layout.m_nHeadLines - 1)
        nBottom -= 2;
    if (FormRegion::IsFoot(strRegion) && nRow == 0)
        nTop += 2;
    return {nLeft, nTop, nRight - nLeft, nBottom - nTop};
}

// The two corners may come in any order. The edges lie on grid lines, unlike those of GetCellRect,
// and a block scrolled wholly out of view gives an empty rectangle.
QRect FormGeometry::GetSelectionRect(int nRow1, int nCol1, const QString& strRegion1, int nRow2, int nCol2,
                                     const QString& strRegion2) const
{
    if (strRegion1 != FormRegion::Text || strRegion2 != FormRegion::Text)
        return {};
    const int nFirst = GetScrollTop(false);
    // The visible body ends at the last row that fits or at the form's last row, whichever comes
    // first.
    const int nEnd = std::min(nFirst + GetRowsPerPage(false), m_layout.m_nRows);
    const int nLeft = std::max(GetColumnLineX(std::min(nCol1, nCol2), false), GetColumnLineX(0, false));
    const int nRight =
        std::min(GetColumnLineX(std::max(nCol1, nCol2) + 1, false), GetColumnLineX(m_layout.m_nCols, false));
    const int nTop = std::max(GetRowLineY(std::min(nRow1, nRow2), false, FormRegion::Text),
                              GetRowLineY(nFirst, false, FormRegion::Text));
    const int nBottom = std::min(GetRowLineY(std::max(nRow1, nRow2) + 1, false, FormRegion::Text),
                                 GetRowLineY(nEnd, false, FormRegion::Text));
    if (nRight <= nLeft || nBottom <= nTop)
        return {};
    return {nLeft, nTop, nRight - nLeft, nBottom - nTop};
}

bool FormGeometry::hitNoteLines(int x, int y, const QString& strRegion, int nLines, FormHit& hit) const
{
    for (int nLine = 0; nLine < nLines; ++nLine) {
        // Lines are tried from the top, so the first one whose lower boundary is below y is the
        // line of the point.
        if (y >= GetRowLineY(nLine + 1, false, strRegion))
            continue;
        const int nItems = m_layout.GetCellCount(nLine, strRegion);
        for (int i = 0; i < nItems; ++i) {
            if (containsPoint(GetCellRect(nLine, i, strRegion, false), x, y)) {
                hit = {nLine, i, strRegion};
                return true;
            }
        }
        // A point between items belongs to no other line, so the hit stays as the caller set it.
        return false;
    }
    return false;
}

bool FormGeometry::hitTableRow(int x, int y, int nRow, const QString& strRegion, bool bLastRow,
                               FormHit& hit) const
{
    const int nCols = m_layout.m_nCols;
    for (int c = 0; c < nCols; ++c) {
        const QRect rc = GetCellRect(nRow, c, strRegion, false);
        if (containsPoint(rc, x, y)) {
            hit = {nRow, c, strRegion};
            return true;
        }
        // With few body rows there is blank space above the first totals row. It must not count as
        // that row's line, so nothing is hit there.
        if (strRegion == FormRegion::FormFoot && nRow == 0 && y < rc.y())
            return false;
        // The columns to the left have been tried already. Before column 0 this covers the whole
        // left side, and further on it is the column line.
        if (x < rc.x()) {
            hit = {nRow, c, strRegion + (c == 0 ? QStringLiteral("L") : QStringLiteral("H"))};
            return true;
        }
        // Everything from the right frame outwards reports column nCols, one past the last cell.
        if (c == nCols - 1 && x >= rightOf(rc)) {
            hit = {nRow, nCols, strRegion + QStringLiteral("H")};
            return true;
        }
        if (y < rc.y()) {
            hit = {nRow, c, strRegion + QStringLiteral("V")};
            return true;
        }
        if (bLastRow && y >= bottomOf(rc)) {
            hit = {nRow + 1, c, strRegion + QStringLiteral("V")};
            return true;
        }
    }
    return false;
}

// Finds the band that holds y from top to bottom and then looks along that row. What no step
// claims keeps the FormHit defaults, "OUTCLIENT" at 0, 0.
FormHit FormGeometry::HitTest(int x, int y, bool bNextRow) const
{
    FormHit hit;
    // No visible body row, as with a viewport without room, means no hit at all.
    const int k = GetRowsPerPage(false);
    if (k <= 0 || y < GetRowLineY(0, false, FormRegion::Head) ||
        y >= GetRowLineY(m_layout.m_nFootLines, false, FormRegion::Foot))
        return hit;
    if (y < GetRowLineY(0, false, FormRegion::FormHead)) {
        hitNoteLines(x, y, FormRegion::Head, m_layout.m_nHeadLines, hit);
        return hit;
    }
    // Taken before the table rows, leaving them only the band between head and foot.
    if (y >= GetRowLineY(0, false, FormRegion::Foot)) {
        hitNoteLines(x, y, FormRegion::Foot, m_layout.m_nFootLines, hit);
        return hit;
    }
    for (int r = 0; r < m_layout.m_nFormHeadRows; ++r)
        if (y < GetRowLineY(r + 1, false, FormRegion::FormHead)) {
            hitTableRow(x, y, r, FormRegion::FormHead, false, hit);
            return hit;
        }
    const int nFirst = GetScrollTop(false);
    int nEnd = std::min(m_layout.m_nRows, nFirst + k);
    // With 10 rows, 12 fitting and no scrolling, nEnd becomes 11, so row 10 can be hit. When the
    // rows fill the page there is no such row on screen.
    if (bNextRow && m_layout.m_nRows < nFirst + k)
        nEnd = m_layout.m_nRows + 1;
    for (int r = nFirst; r < nEnd; ++r)
        if (y < GetRowLineY(r + 1, false, FormRegion::Text)) {
            hitTableRow(x, y, r, FormRegion::Text, false, hit);
            return hit;
        }
    for (int r = 0; r < m_layout.m_nFormFootRows; ++r)
        if (y < GetRowLineY(r + 1, false, FormRegion::FormFoot)) {
            hitTableRow(x, y, r, FormRegion::FormFoot, r == m_layout.m_nFormFootRows - 1, hit);
            return hit;
        }
    return hit;
}
