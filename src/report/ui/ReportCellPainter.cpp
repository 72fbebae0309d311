/*
 * Paints report cells through one QPainter: background, rich text and table lines. Content and
 * lines are separate calls, and both start with BeginCell, which sets the colours that the later
 * drawing steps read from m_ink. Text is laid out in two passes through DrawRichText, first
 * measured without a position, then drawn at the place worked out from that size. A cell of a span
 * paints its own part of a text that is laid out over the whole span.
 */
#include "report/ui/ReportCellPainter.h"

#include "common/ui/QkColor.h"
#include "platform/Gbk.h"
#include "platform/ui/FontFromLogFont.h"
#include "report/CellLayers.h"
#include "report/ReportGeometry.h"
#include "report/ReportSelection.h"
#include "report/RichText.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include <climits>
#include <cmath>

// The lowest byte is red and the top byte is ignored: 0x00804020 gives red 32, green 64, blue 128.
QColor ColorFromRef(int nRef)
{
    return QColor(nRef & 0xFF, (nRef >> 8) & 0xFF, (nRef >> 16) & 0xFF);
}

namespace {
QColor windowText()
{
    return QGuiApplication::palette().color(QPalette::WindowText);
}
} // namespace

// The painter and the document are held by reference and must outlive this object; the scale and
// the drawing rectangle are copied.
CReportCellPainter::CReportCellPainter(QPainter& painter, const CQkbbDoc& doc, const ReportPaintScale& scale,
                                       std::function<QPoint(int, int)> topLeft, const QRect& rcArea)
    : m_painter(painter), m_doc(doc), m_scale(scale), m_topLeft(std::move(topLeft)), m_rcArea(rcArea)
{
}

// Starts from the document's default font and replaces face, size and weight where the style sets
// them. The three flags are taken from the style in any case, so an italic default does not carry
// through.
QFont CReportCellPainter::CellFont(const RichStyle& style) const
{
    LogFont lf;
    m_doc.Data().util.GetDefaultFont(lf);
    if (!style.strFace.isEmpty())
        lf.lfFaceName = style.strFace;
    if (style.nSize > 0)
        lf.lfHeight = style.nSize;
    if (style.nWeight > 0)
        lf.lfWeight = style.nWeight;
    lf.lfItalic = style.bItalic;
    lf.lfUnderline = style.bUnderline;
    lf.lfStrikeOut = style.bStrikeOut;
    // A size code from a file may hold any int: the scaled height is bounded
    // before it becomes an int again.
    const double dPixels = std::abs(double(lf.lfHeight)) * m_scale.dFont;
    return FontFromLogFont(lf, int(qBound(1.0, dPixels, double(INT_MAX))));
}

// The inner margins of a cell; above and below they give way to a line of
// text, so that a low row (a small zoom) still shows its text whole.
QRect CReportCellPainter::Inset(const QRect& rc) const
{
    const int u = m_scale.u;
    const int nLine = QFontMetrics(CellFont({}), m_painter.device()).height();
    // The margin shrinks with the room left over by a line of text. With u = 1 and a line of 16, a
    // cell 30 high gets 3 (7 bounded to u + 2), one 20 high gets 2, and one 12 high gets 0 instead
    // of a negative inset.
    const int dy = qBound(0, (rc.height() - nLine) / 2, u + 2);
    return rc.adjusted(5 * u, dy, -5 * u, -dy);
}

QByteArray CReportCellPainter::ShowText(int nCol, int nRow) const
{
    return CellLayers::GetCellShowText(m_doc.Data(), nCol, nRow, m_doc.EditMode(), true, true);
}

void CReportCellPainter::BeginCell(int nCol, int nRow, int nBackColor)
{
    const CQkbbData& d = m_doc.Data();
    m_ink = Ink();
    m_ink.bInverted =
        !m_scale.bPrinting && CReportSelection(m_doc.Data(), m_doc.EditMode()).Contains(nCol, nRow);
    // Inked reads bInverted, so the background can be set only after it. On paper bInverted stays
    // false and the selection stays empty.
    m_ink.back = Inked(ColorFromRef(nBackColor));
    if (!m_scale.bPrinting && d.nSelMode == SEL_TEXT && nCol == d.nCurCol && nRow == d.nCurRow) {
        // The selection may have been made backwards, so its ends are put in order here; DrawRun
        // relies on from not exceeding to.
        m_ink.nSelFrom = qMin(d.nSelStart, d.nSelEnd);
        m_ink.nSelTo = qMax(d.nSelStart, d.nSelEnd);
    }
}

QColor CReportCellPainter::Inked(const QColor& colour) const
{
    return GetInverseColor(colour, !m_ink.bInverted);
}

// Draws one run with its bottom line at y; the part of it inside the text
// selection with both colours inverted.
void CReportCellPainter::DrawRun(const QString& text, int x, int y, const QColor& pen, const QRect& rcClip)
{
    const QFontMetrics fm(m_painter.font(), m_painter.device());
    // The selection is counted in GBK bytes and not in QString characters, so the run is converted
    // before it is cut.
    const QByteArray gbk = ToGbk(text);
    // The selection's ends become offsets in this run. With 10 bytes already drawn, a run of 6 and
    // a selection of 12 to 14, a is 2 and b is 4, giving parts of two bytes each. Without a
    // selection both are 0 and the whole run is the last part. Bounding b below by a keeps the
    // middle length from going negative.
    const int a = qBound(0, m_ink.nSelFrom - m_nRunStart, int(gbk.size()));
    const int b = qBound(a, m_ink.nSelTo - m_nRunStart, int(gbk.size()));
    const QString parts[3] = {FromGbk(gbk.left(a)), FromGbk(gbk.mid(a, b - a)), FromGbk(gbk.mid(b))};
    for (int i = 0; i < 3; ++i) {
        const int w = fm.horizontalAdvance(parts[i]);
        if (i == 1 && w > 0) {
            // The highlight takes the full height of the clip rectangle, not just that of the
            // run's font.
            m_painter.fillRect(QRect(x, rcClip.top(), w, rcClip.height()),
                               GetInverseColor(m_ink.back, false));
            m_painter.setPen(GetInverseColor(pen, false));
        } else {
            m_painter.setPen(pen);
        }
        // Runs of one text share a bottom line, not a baseline: a larger font with a deeper
        // descent sits higher above y.
        DrawPrintText(m_painter, x, y - fm.descent(), parts[i]);
        x += w;
    }
    // The count carries over to the next run, so the runs of a text must be drawn in order.
    // DrawRichText sets it back to 0 for each text drawn.
    m_nRunStart += int(gbk.size());
}

QSize CReportCellPainter::DrawRichText(const QPoint* pPos, const QRect* pClip, const QByteArray& text,
                                       int nExtra)
{
    const QList<RichRun> runs = ParseRichText(text, m_scale.bPrinting ? m_scale.nPage : -1,
                                              m_scale.bPrinting ? m_scale.nPageCount : -1);
    int x = pPos ? pPos->x() : 0;
    int nWidth = 0;
    // Starting from the default font's height gives an empty text, or one in smaller type, the
    // height of a normal line.
    int nHeight = QFontMetrics(CellFont({}), m_painter.device()).height();
    if (pPos && pClip) {
        m_painter.save();
        // Within any clip already set: the printed page's own edge.
        m_painter.setClipRect(*pClip, Qt::IntersectClip);
        m_nRunStart = 0;
    }
    for (const RichRun& run : runs) {
        if (run.bBreak) {
            // A break marker draws nothing and just adds space. Measuring passes nExtra as 0, so
            // the width it returns is that of the runs alone.
            x += nExtra;
            nWidth += nExtra;
            continue;
        }
        const QFont font = CellFont(run.style);
        const QFontMetrics fm(font, m_painter.device());
        const int w = fm.horizontalAdvance(run.text);
        nHeight = qMax(nHeight, fm.height());
        if (pPos && pClip) {
            m_painter.setFont(font);
            DrawRun(run.text, x, pPos->y(),
                    Inked(run.style.nColour >= 0 ? ColorFromRef(run.style.nColour) : windowText()), *pClip);
        }
        x += w;
        nWidth += w;
    }
    // The condition has to match the one before the loop, since it pairs this restore with the
    // save there; it brings back clip, font and pen.
    if (pPos && pClip)
        m_painter.restore();
    return {nWidth, nHeight};
}

int CReportCellPainter::AlignX(const QRect& rc, int w, int k, int nMarks, bool bCheck) const
{
    const int nFree = rc.width() - w;
    // With the check, a text too wide for the rectangle starts at its left edge, so that its
    // beginning shows. Without it nFree may be negative, and a centred text then sticks out
    // equally on both sides.
    if (bCheck && nFree <= 0)
        return rc.left();
    // With a width of 100 and a text of 40, 60 pixels are free: code 1 (right) moves the text by
    // 60, code 2 (centre) by 30, and code 3 (spread) with one mark by 60 / 3 = 20, which leaves
    // equal space before, at the mark and after.
    switch (k) {
    case 1:
        return rc.left() + nFree;
    case 2:
        return rc.left() + nFree / 2;
    case 3:
        return rc.left() + nFree / (nMarks + 2);
    default:
        return rc.left();
    }
}

void CReportCellPainter::DrawCellContent(int nCol, int nRow, const QRect& rcCell,
                                         const CReportCellFrame& frame, const QByteArray& text)
{
    if (nCol < 0 || nRow < 0)
        return;
    BeginCell(nCol, nRow, frame.nBackColor);
    const int h = frame.align.first;
    const int v = frame.align.second;
    if (v == 4 || h >= 4) {
        DrawSpanContent(nCol, nRow, rcCell, frame);
        return;
    }
    // A line of style 2 on the left or top edge reaches into the cell, so the background leaves
    // out the first pixel there.
    QRect rc = rcCell.adjusted(frame.lineStyle[0] == 2 ? 1 : 0, frame.lineStyle[1] == 2 ? 1 : 0, 0, 0);
    m_painter.fillRect(rc, m_ink.back);
    if (text.isEmpty())
        return;
    const QRect rcText = Inset(rcCell);
    // What lies far past the cell's width cannot show: a cell of a megabyte
    // from a file took seconds to measure at every paint. The cut leaves a
    // text as wide as the cell at least, so the alignment is the same.
    QByteArray shown = text.left(4 * qsizetype(rcText.width() + 2) + 256);
    const int nMarks = h == 3 ? InsertSpreadMarks(shown) : 0;
    const QSize size = DrawRichText(nullptr, nullptr, shown, 0);
    // y is the text's bottom line, and the 1 makes up for QRect::bottom() naming the last pixel
    // inside. For an inner area from 10 to 50 and a text 20 high, code 0 (middle) gives 40, code 2
    // (top) gives 30 and other codes 50. A text that is too high keeps 50 and loses its upper part
    // to the clip.
    int y = rcText.bottom() + 1;
    if (v == 0 && size.height() < rcText.height())
        y -= (rcText.height() - size.height()) / 2;
    else if (v == 2 && size.height() < rcText.height())
        y = rcText.top() + size.height();
    const int x = AlignX(rcText, size.width(), h, nMarks, true);
    const int nExtra =
        h == 3 && size.width() < rcText.width() ? (rcText.width() - size.width()) / (nMarks + 2) : 0;
    const QPoint pos(x, y);
    DrawRichText(&pos, &rcText, shown, nExtra);
}

QRect CReportCellPainter::SpanRect(int c0, int r0, int c1, int r1) const
{
    const CQkbbData& d = m_doc.Data();
    int w = 0, h = 0;
    // Each column is rounded to pixels by itself and then added, as the printed cells are, so the
    // span ends where its last cell does. c1 and r1 are included, unlike the ends of a print
    // block.
    for (int c = c0; c <= c1; ++c)
        w += CReportGeometry::Pixels(d.arrColWidth.value(c), m_scale.nZoom, m_scale.dPxX);
    for (int r = r0; r <= r1; ++r)
        h += CReportGeometry::Pixels(d.arrRowHeight.value(r), m_scale.nZoom, m_scale.dPxY);
    return {m_topLeft(c0, r0), QSize(w, h)};
}

void CReportCellPainter::DrawSpanContent(int nCol, int nRow, QRect rcCell, const CReportCellFrame& frame)
{
    const int h = frame.align.first;
    const int v = frame.align.second;
    const BbPair from = frame.spanFrom;
    const BbPair to = frame.spanTo;
    if (h >= 4 && nCol == from.first && frame.lineStyle[0] == 2)
        rcCell.setLeft(rcCell.left() + 1);
    if (v >= 4 && nRow == from.second && frame.lineStyle[1] == 2)
        rcCell.setTop(rcCell.top() + 1);
    const int c0 = h >= 4 ? from.first : nCol, c1 = h >= 4 ? to.first : nCol;
    const int r0 = v >= 4 ? from.second : nRow, r1 = v >= 4 ? to.second : nRow;
    const QRect rcSpanWhole = SpanRect(c0, r0, c1, r1);
    // The text is placed over the whole span but clipped to this cell, so every cell drawn shows
    // its own piece and together they make up the text. A span whose first cells are out of view
    // still shows the rest correctly placed.
    const QRect rcClip = m_rcArea & rcCell & rcSpanWhole;
    m_painter.fillRect(rcClip, m_ink.back);
    const QRect rcSpan = Inset(rcSpanWhole);
    // Horizontal codes from 4 up are the plain ones plus 4: 5 becomes 1, right aligned over the
    // span.
    const int k = h % 4;
    // A horizontal span of one or two rows shows the text of its first cell alone; a taller one,
    // or a purely vertical one, stacks the texts of its rows.
    if (h >= 4 && r1 - r0 <= 1) {
        QByteArray text = ShowText(c0, r0);
        const int nMarks = k == 3 ? InsertSpreadMarks(text) : 0;
        const QSize size = DrawRichText(nullptr, nullptr, text, 0);
        const int x = AlignX(rcSpan, size.width(), k, nMarks, false);
        int y = rcSpan.bottom() + 1;
        if ((v == 0 || v == 4) && size.height() < rcSpan.height())
            y -= (rcSpan.height() - size.height()) / 2;
        else if (v == 2 && size.height() < rcSpan.height())
            y = rcSpan.top() + size.height();
        const QPoint pos(x, y);
        // The offset from the span's left edge is the same share that AlignX worked out for one
        // gap, so it serves again as the space at each break.
        DrawRichText(&pos, &rcClip, text, k == 3 ? x - rcSpan.left() : 0);
        return;
    }
    DrawStackedTexts(rcSpan, rcClip, h >= 4 ? c0 : nCol, r0, r1, k);
}

// The texts of the span's rows stand evenly spaced over its height, half a
// gap above the first and below the last; texts taller than the span
// together are stacked from its top, each clipped to the span.
void CReportCellPainter::DrawStackedTexts(const QRect& rcSpan, const QRect& rcClip, int nStartCol,
                                          int nFirstRow, int nLastRow, int k)
{
    QList<QByteArray> texts;
    QList<QSize> sizes;
    int n = 0, T = 0;
    for (int r = nFirstRow; r <= nLastRow; ++r) {
        texts.append(ShowText(nStartCol, r));
        sizes.append(DrawRichText(nullptr, nullptr, texts.last(), 0));
        // Rows without visible text take no part in the spacing; they are left out of both the
        // count and the height.
        if (sizes.last().width() > 0) {
            ++n;
            T += sizes.last().height();
        }
    }
    if (n == 0)
        return;
    const bool bFits = T <= rcSpan.height();
    // In a span 100 high with two texts of 20, G is (100 - 40) / 2 = 30: the first stands from 15
    // to 35, the second from 65 to 85. n is not 0 here because of the return above.
    const int G = bFits ? (rcSpan.height() - T) / n : 0;
    int y = rcSpan.top();
    for (int i = 0; i < texts.size(); ++i) {
        if (sizes[i].width() <= 0)
            continue;
        // Taken before y moves on, so the clip begins where the previous text's share ended; the
        // first text gets 3 pixels more above, as far as rcClip allows.
        const int nTop = y == rcSpan.top() ? y - 3 : y;
        y += G / 2 + sizes[i].height();
        const QRect rcRow =
            rcClip & QRect(QPoint(rcSpan.left() - 3, nTop), QPoint(rcSpan.right() + 3, rcClip.bottom()));
        const QPoint pos(AlignX(rcSpan, sizes[i].width(), k, 0, true), y);
        DrawRichText(&pos, &rcRow, texts[i], 0);
        y += G / 2;
    }
}

void CReportCellPainter::DrawCellLines(int nCol, int nRow, const QRect& rcCell, int nA, int nB,
                                       const CReportCellFrame& frame)
{
    const CQkbbData& d = m_doc.Data();
    // On paper, -1 for nA or nB matches no cell, which leaves the closing line out.
    const int nLastCol = m_scale.bPrinting ? nA : d.nColNum - 1;
    const int nLastRow = m_scale.bPrinting ? nB : d.nRowNum - 1;
    const QColor window = QGuiApplication::palette().color(QPalette::Base);
    const int right = rcCell.left() + rcCell.width();
    const int bottom = rcCell.top() + rcCell.height();
    if (!m_scale.bPrinting && nCol == d.nColNum - 1)
        m_painter.fillRect(QRect(right, rcCell.top(), 3, rcCell.height()), window);
    if (!m_scale.bPrinting && nRow == d.nRowNum - 1)
        m_painter.fillRect(QRect(rcCell.left(), bottom, rcCell.width() + 3, 3), window);
    BeginCell(nCol, nRow, frame.nBackColor);
    // Inside a span, cells after the first column draw no left line and cells after the first row
    // no top line, since a line there would cut through the shared text.
    const bool bInsideH = frame.align.first >= 4 && nCol != frame.spanFrom.first;
    const bool bInsideV = frame.align.second == 4 && nRow != frame.spanFrom.second;
    const bool bScreen = !m_scale.bPrinting;
    // At the pane's first column a line of style 2 is one unit wide: at x = 50 the full width
    // would cover 49 to 51 and so begin outside the cell.
    if (!bInsideH)
        DrawTableLine(rcCell, 0, frame.lineStyle[0], frame.lineColor[0], bScreen && nCol == nA);
    if (!bInsideV)
        DrawTableLine(rcCell, 1, frame.lineStyle[1], frame.lineColor[1], bScreen && nRow == nB);
    if (nCol == nLastCol)
        DrawTableLine(rcCell, 2, frame.lineStyle[2], frame.lineColor[2], false);
    if (nRow == nLastRow)
        DrawTableLine(rcCell, 3, frame.lineStyle[3], frame.lineColor[3], false);
}

// The print preview shows the page scaled down, where a band of a few printer
// pixels comes out thinner than a screen pixel and is then not drawn at all.
// A hairline (one pixel on whatever device shows it) along the band's middle
// keeps the line there; on paper it lies within the band.
void CReportCellPainter::DrawHairline(const QRect& band, bool bVertical, const QColor& colour)
{
    const QPointF mid = QRectF(band).center();
    m_painter.save();
    m_painter.setPen(QPen(colour, 0));
    // The end is start plus height because QRect::bottom() would fall one pixel short.
    if (bVertical)
        m_painter.drawLine(QPointF(mid.x(), band.top()), QPointF(mid.x(), band.top() + band.height()));
    else
        m_painter.drawLine(QPointF(band.left(), mid.y()), QPointF(band.left() + band.width(), mid.y()));
    m_painter.restore();
}

void CReportCellPainter::DrawTableLine(const QRect& rc, int nSide, int nCode, int nColour, bool bNarrow)
{
    if (nCode == 0)
        return;
    const int u = m_scale.u;
    // Code 2 is three units wide, the rest one; code 3 is dotted, and 0 has already returned.
    const int nWidth = nCode == 2 && !bNarrow ? 3 * u : u;
    const int l = rc.left(), t = rc.top(), r = rc.left() + rc.width(), b = rc.top() + rc.height();
    QPoint p1, p2;
    switch (nSide) {
    case 0:
        p1 = {l, t};
        p2 = {l, b};
        break;
    case 1:
        p1 = {l, t};
        p2 = {r, t};
        break;
    case 2:
        p1 = {r, t};
        p2 = {r, b};
        break;
    default:
        p1 = {l, b};
        p2 = {r, b};
        break;
    }
    // Centres the band on the edge with whole pixels: a width of 3 moves back by 1, a width of 1
    // not at all.
    const QPoint shift(nWidth / 2, nWidth / 2);
    p1 -= shift;
    p2 -= shift;
    // A pen of width w covers w pixels from the line's start, as a GDI pen does.
    const bool bVertical = p1.x() == p2.x();
    // The band is longer than the edge by its own width, so that lines meeting at a corner fill
    // it.
    const QRect band = bVertical ? QRect(p1.x(), p1.y(), nWidth, p2.y() - p1.y() + nWidth)
                                 : QRect(p1.x(), p1.y(), p2.x() - p1.x() + nWidth, nWidth);
    const QColor colour = Inked(ColorFromRef(nColour));
    if (nCode != 3) {
        m_painter.fillRect(band, colour);
        if (m_scale.bPrinting)
            DrawHairline(band, bVertical, colour);
        return;
    }
    QPen pen(colour, nWidth, Qt::DotLine, Qt::FlatCap);
    m_painter.save();
    m_painter.setPen(pen);
    m_painter.drawLine(p1, p2);
    m_painter.restore();
}
