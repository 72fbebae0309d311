// Drawing the form on the screen and on paper, and printing it.
#include "forms/ui/QkFormView.h"

#include "common/PrinterPaper.h"
#include "common/ui/PrinterPaperSetup.h"
#include "common/ui/WaitBox.h"
#include "forms/GbkCaret.h"
#include "platform/Gbk.h"
#include "platform/Message.h"
#include "platform/Document.h"
#include "platform/PrintInfo.h"
#include "platform/ui/FontFromLogFont.h"
#include "platform/ui/PrintContext.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>

namespace {
// Inverts a rectangle as the window's highlight of a selection does.
void invertRect(QPainter& painter, const QRect& rc)
{
    if (rc.isEmpty())
        return;
    painter.save();
    // Difference with white turns a channel value into 255 minus it, so 200 becomes 55, and a
    // second pass over the same pixels brings 200 back. A rectangle inverted twice in one drawing
    // would therefore look untouched. The save and restore keep this mode from reaching whatever
    // is drawn next.
    painter.setCompositionMode(QPainter::CompositionMode_Difference);
    painter.fillRect(rc, Qt::white);
    painter.restore();
}

// The line a composition takes in a cell's text rectangle: the font's whole
// height, centred on the text's, which a low row's may be less than.
QRect compositionLine(const QRect& rcText, const QFontMetrics& fm)
{
    // In a text rectangle of top 100 and height 12, a font 16 high gives 100 + (12 - 16) / 2 = 98,
    // so the line covers two pixels more above and two more below. In a taller row the difference
    // is positive and the line lies inside the text rectangle.
    return {rcText.left(), rcText.top() + (rcText.height() - fm.height()) / 2, rcText.width(), fm.height()};
}
} // namespace

// Shifts the painter by the horizontal scroll, so that the drawing methods work in form
// coordinates. The vertical shift is zero because rows scroll whole: the geometry's scroll top
// picks the first row drawn.
void CQkFormView::draw(PrintContext& dc)
{
    QPainter& painter = dc.Painter();
    painter.translate(-horizontalScrollBar()->value(), 0);
    DrawForm(dc);
}

void CQkFormView::paintEvent(QPaintEvent* pEvent)
{
    // The area is known just while the base class handles the event. It has to be cleared
    // afterwards, since a null m_rcPaint tells InPaintArea to let everything through, and a stale
    // one would leave cells out of later drawing.
    m_rcPaint = pEvent->rect();
    ScrollView::paintEvent(pEvent);
    m_rcPaint = QRect();
}

bool CQkFormView::InPaintArea(const QRect& rc, bool bPrinting) const
{
    // The paint area is in window coordinates and rc in form coordinates, so the scroll that
    // draw() took off is added back. Scrolled by 100, a paint area from x 0 to 50 is tested as 100
    // to 150. On paper nothing is skipped.
    return bPrinting || m_rcPaint.isNull() ||
           rc.intersects(m_rcPaint.translated(horizontalScrollBar()->value(), 0));
}

QRect CQkFormView::RowsBand(int nFirst, int nLast, const QString& strRegion, bool bPrinting) const
{
    // The band runs from the line above nFirst to the line below nLast. The topic is measured by
    // its font height from the top of row 0 instead. The sides reach far past any form, so that
    // only the vertical position decides.
    const int nTop = m_geometry.GetRowLineY(nFirst, bPrinting, strRegion);
    const int nBottom =
        strRegion == FormRegion::Topic
            ? m_geometry.GetRowTop(0, bPrinting, strRegion) + m_geometry.FontHeight(strRegion, bPrinting)
            : m_geometry.GetRowLineY(nLast + 1, bPrinting, strRegion);
    // A little more than the lines: a shrunk or tall font may reach past them.
    return QRect(QPoint(-QWIDGETSIZE_MAX, nTop - 2), QPoint(QWIDGETSIZE_MAX, nBottom + 2));
}

// Draws from the bottom layer up: grid, extras, head, body, foot, then on the screen the current
// cell and the drag line. The order matters, because the current cell paints over what DrawCell
// left in it and the drag line inverts the finished picture.
void CQkFormView::DrawForm(PrintContext& dc)
{
    const bool bPrinting = dc.IsPrinting();
    QPainter& painter = dc.Painter();
    if (m_geometry.GetRowsPerPage(bPrinting) <= 0)
        return;
    // A quarter millimetre on paper.
    const int nPen = bPrinting ? std::max(1, dc.HorzRes() / std::max(1, 4 * dc.HorzSizeMm())) : 1;
    // Printing with m_bOverlay set leaves out the grid but still draws the texts; on the screen
    // the grid is there either way.
    if (!bPrinting || !m_bOverlay)
        DrawGrid(painter, bPrinting, nPen);
    DrawExtras(painter, bPrinting);
    for (int nLine = 0; nLine < m_layout.m_nHeadLines; ++nLine)
        for (int i = 0; i < m_layout.GetCellCount(nLine, FormRegion::Head); ++i)
            DrawCell(painter, bPrinting, nLine, i, FormRegion::Head);
    DrawBody(painter, bPrinting);
    for (int nLine = 0; nLine < m_layout.m_nFootLines; ++nLine)
        for (int i = 0; i < m_layout.GetCellCount(nLine, FormRegion::Foot); ++i)
            DrawCell(painter, bPrinting, nLine, i, FormRegion::Foot);
    if (!bPrinting)
        drawCurrentCell(painter);
    if (!bPrinting && m_nMouseMode == 2) { // the tracking line of a drag
        // Dragging in TEXTH moves a column line, so the tracking line is vertical, one pixel wide,
        // from the head's top line to the foot's line. Any other region gives a horizontal one
        // across the columns. It is inverted to stay visible over both text and background.
        const bool bColumn = m_strDragRegion == QStringLiteral("TEXTH");
        const QRect rc =
            bColumn ? QRect(m_ptDragLast.x(), m_geometry.GetRowLineY(0, false, FormRegion::FormHead), 1,
                            m_geometry.GetRowLineY(0, false, FormRegion::Foot) -
                                m_geometry.GetRowLineY(0, false, FormRegion::FormHead))
                    : QRect(m_geometry.GetColumnLineX(0, false), m_ptDragLast.y(),
                            m_geometry.GetColumnLineX(m_layout.m_nCols, false) -
                                m_geometry.GetColumnLineX(0, false),
                            1);
        invertRect(painter, rc);
    }
}

// w is the pen width worked out in DrawForm: a page of 4800 dots over 200 mm gives 4800 / (4 *
// 200) = 6 dots, and the screen uses 1. The other line widths and the frame's distance are
// multiples of it.
void CQkFormView::DrawGrid(QPainter& painter, bool bPrinting, int w)
{
    const int k = m_geometry.GetRowsPerPage(bPrinting);
    if (k < 1)
        return;
    const FormGeometry& g = m_geometry;
    const int nFirst = g.GetScrollTop(bPrinting);
    const int nCols = m_layout.m_nCols;
    const int xL = g.GetColumnLineX(0, bPrinting), xR = g.GetColumnLineX(nCols, bPrinting);
    const int yHead = g.GetRowLineY(0, bPrinting, FormRegion::FormHead);
    const int yFoot = g.GetRowLineY(0, bPrinting, FormRegion::Foot);
    painter.save();
    painter.setPen(QPen(ColorOf(m_pageSet.FormLine), w, Qt::SolidLine, Qt::FlatCap));
    for (int r = nFirst; r <= nFirst + k; ++r) { // a full page of rows, whether or not they exist
        const int y = g.GetRowLineY(r, bPrinting, FormRegion::Text);
        painter.drawLine(xL, y, xR, y);
    }
    // Column lines either run through head and foot or stop at the text rows and the line of
    // FormFoot.
    const int yTop = m_layout.m_bFullColumnLines ? yHead : g.GetRowLineY(nFirst, bPrinting, FormRegion::Text);
    const int yBottom =
        m_layout.m_bFullColumnLines ? yFoot : g.GetRowLineY(0, bPrinting, FormRegion::FormFoot);
    for (int i = 0; i <= nCols; ++i) {
        const int x = g.GetColumnLineX(i, bPrinting);
        painter.drawLine(x, yTop, x, yBottom);
    }
    // The two outer edges are drawn again at full height, since the column lines above may have
    // stopped short of the head and foot.
    painter.drawLine(xL, yHead, xL, yFoot);
    painter.drawLine(xR, yHead, xR, yFoot);
    painter.drawLine(xL, yFoot, xR, yFoot);
    painter.setPen(QPen(ColorOf(m_pageSet.OutBox), 3 * w, Qt::SolidLine, Qt::SquareCap));
    // The frame is three pens wide and its centre lies outside the grid. With w = 1 the left side
    // covers xL - 2 to xL and so meets the grid's own edge without a gap. The square caps fill the
    // corners, which flat ones would leave notched.
    const int l = xL - w, r = xR + 1, t = yHead - w, b = yFoot + 1;
    painter.drawLine(l, t, l, b);
    painter.drawLine(r, t, r, b);
    painter.drawLine(l, t, r, t);
    painter.drawLine(l, b, r, b);
    painter.restore();
}

void CQkFormView::DrawBody(QPainter& painter, bool bPrinting)
{
    const int k = m_geometry.GetRowsPerPage(bPrinting);
    const int nFirst = m_geometry.GetScrollTop(bPrinting);
    // Stops at the last existing row, though the grid below it goes on to a full page. Rows are
    // tested as a band first, so that a small repaint, such as a caret blink, doesn't ask for the
    // rectangle of each cell in rows it can't touch.
    for (int r = nFirst; r < nFirst + k && r < m_layout.m_nRows; ++r) {
        if (!InPaintArea(RowsBand(r, r, FormRegion::Text, bPrinting), bPrinting))
            continue;
        for (int c = 0; c < m_layout.m_nCols; ++c)
            if (InPaintArea(m_geometry.GetCellRect(r, c, FormRegion::Text, bPrinting), bPrinting))
                DrawCell(painter, bPrinting, r, c, FormRegion::Text);
    }
    // The selection must follow the cells, because it inverts pixels that are already there.
    if (!bPrinting)
        drawSelection(painter);
}

// The selection's cells inverted, the current cell left as it is.
void CQkFormView::drawSelection(QPainter& painter)
{
    const FormCellPos& a = m_edit.Anchor();
    const FormCellPos& cur = m_edit.Current();
    if (!m_edit.SelectionIsBlock())
        return;
    const QRect sel =
        m_geometry.GetSelectionRect(a.nRow, a.nCol, a.strRegion, cur.nRow, cur.nCol, cur.strRegion);
    if (sel.isEmpty())
        return;
    // Just the block's rows that are on the screen and exist are visited. With the scroll top at
    // 20, 15 rows to a page and 30 rows in the form, nEnd is min(35, 30) = 30, and rows 20 to 29
    // can be inverted.
    const int nFirst = m_geometry.GetScrollTop(false);
    const int nEnd = std::min(nFirst + m_geometry.GetRowsPerPage(false), m_layout.m_nRows);
    for (int r = std::max(nFirst, m_edit.BlockTop()); r <= m_edit.BlockBottom() && r < nEnd; ++r)
        for (int c = m_edit.BlockLeft(); c <= m_edit.BlockRight(); ++c) {
            if (r == cur.nRow && c == cur.nCol)
                continue;
            const QRect rcCell = m_geometry.GetSelectionRect(r, c, FormRegion::Text, r, c, FormRegion::Text);
            // Cut to the whole selection's rectangle, so that a cell never highlights beyond it;
            // an empty intersection draws nothing.
            invertRect(painter, rcCell.intersected(sel));
        }
}

// The first byte of the current cell's text that shows: the text before the
// caret must fit in the room.
int CQkFormView::visibleStart(const QString& strText, int nPos, int nRoom) const
{
    const QString& strRegion = m_edit.Current().strRegion;
    int nStart = 0;
    // Drops characters from the front until the text up to the caret fits. With characters 10
    // wide, the caret after the twelfth and room for 100, the first two go. Positions count GBK
    // bytes, so the step goes to the next boundary and never lands inside a two-byte character.
    // The nStart < nPos test ends the loop even when nRoom is negative.
    while (nStart < nPos && m_geometry.GetTextWidth(GbkMid(strText, nStart, nPos), strRegion, false) > nRoom)
        nStart = GbkNextBoundary(strText, nStart);
    return nStart;
}

// The editing display of the current cell: its text from the first visible
// character, the range selected inside it, the caret, and its frame.
void CQkFormView::drawCurrentCell(QPainter& painter)
{
    const FormCellPos& cur = m_edit.Current();
    const int k = m_geometry.GetRowsPerPage(false);
    const int nFirst = m_geometry.GetScrollTop(false);
    // Only text rows scroll out of sight; the current cell of another region is drawn wherever the
    // rows stand.
    if (cur.strRegion == FormRegion::Text && (cur.nRow < nFirst || cur.nRow >= nFirst + k))
        return;
    const QRect rcCell = m_geometry.GetCellRect(cur.nRow, cur.nCol, cur.strRegion, false);
    // A cell that takes no typing keeps what the document draws in it (a name in
    // the code column, say); its raw text would show in its place.
    if (m_edit.CurrentEditable()) {
        const QString strText = m_edit.CurrentText();
        const int nRoom = m_geometry.GetCellTextWidth(cur.nCol, false, cur.strRegion, cur.nRow);
        const int x = m_geometry.GetColumnTextX(cur.nCol, false, cur.strRegion, cur.nRow, true);
        const int y = m_geometry.GetRowTop(cur.nRow, false, cur.strRegion);
        const int nHeight = m_geometry.FontHeight(cur.strRegion, false);
        // While composing, the input method's caret stands right of the cell's, so that distance
        // is taken from the room beforehand to keep both in view. caretRect does the same sum and
        // must change together with this one.
        const int nStart = visibleStart(strText, cur.nPos, nRoom - preeditCaretOffset());
        if (!preedit().isEmpty()) {
            // The frame comes before the composition here, so that a composition line taller than
            // the row covers it. In the ordinary path below it is drawn last.
            drawCellFrame(painter, rcCell);
            drawComposition(painter, QRect(x, y, nRoom, nHeight), GbkMid(strText, nStart, cur.nPos),
                            GbkMid(strText, cur.nPos, GbkLength(strText)));
            return;
        }
        QString strShown = GbkMid(strText, nStart, GbkLength(strText));
        // visibleStart made the part before the caret fit, so what is cut from the end here lies
        // behind the caret.
        while (!strShown.isEmpty() && m_geometry.GetTextWidth(strShown, cur.strRegion, false) > nRoom)
            strShown.chop(1);
        painter.fillRect(QRect(x, y, nRoom, nHeight), palette().color(QPalette::Base));
        UseRegionFont(painter, cur.strRegion, false);
        painter.drawText(QRect(x, y, nRoom, nHeight), Qt::AlignLeft | Qt::AlignVCenter, strShown);
        // Turns a byte position into an x coordinate. A position left of the first visible
        // character is raised to nStart and gives x, so a range that begins out of sight is
        // highlighted from the cell's left edge.
        const auto offset = [&](int nPos) {
            return x + m_geometry.GetTextWidth(GbkMid(strText, nStart, std::max(nStart, nPos)), cur.strRegion,
                                               false);
        };
        if (m_edit.SelectionIsRange()) {
            const int x1 = offset(std::min(m_edit.Anchor().nPos, cur.nPos));
            // The right end is held at the room's edge, as the text is. A range of no width makes
            // an empty rectangle, which invertRect ignores.
            const int x2 = std::min(offset(std::max(m_edit.Anchor().nPos, cur.nPos)), x + nRoom);
            invertRect(painter, QRect(x1, y, x2 - x1, nHeight));
        }
        if (hasFocus() && m_bCaretOn)
            painter.fillRect(QRect(offset(cur.nPos), y, 2, nHeight), palette().color(QPalette::Text));
    }
    drawCellFrame(painter, rcCell);
}

void CQkFormView::drawCellFrame(QPainter& painter, const QRect& rcCell) const
{
    painter.save();
    painter.setPen(QPen(ColorOf(m_pageSet.OutBox), 1));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel past the rectangle's width and height, so both are
    // reduced by one to keep the frame inside the cell.
    painter.drawRect(rcCell.adjusted(0, 0, -1, -1));
    painter.restore();
}

// The current cell while an input method composes: the text before the caret,
// the composition with its caret, then the rest, all cut at the cell's room.
void CQkFormView::drawComposition(QPainter& painter, const QRect& rcText, const QString& strBefore,
                                  const QString& strAfter)
{
    const FormCellPos& cur = m_edit.Current();
    const QString& strRegion = cur.strRegion;
    painter.save();
    UseRegionFont(painter, strRegion, false);
    const QFontMetrics fm(painter.font());
    // Cut at the cell's room but not at its lines: the font's whole height
    // shows, over a low row's lines while the clerk composes, so that no
    // descender, highlight or underline is lost.
    const QRect rcCell = m_geometry.GetCellRect(cur.nRow, cur.nCol, strRegion, false);
    const QRect rcFont = compositionLine(rcText, fm);
    const int yBase = rcFont.top() + fm.ascent();
    // Joins the font's line with the cell's inside, less a pixel at top and bottom. In a tall row
    // this clears the whole inside, in a low one the font's line wins. The same rectangle is the
    // clip, so text too long for the room is cut at its sides.
    const QRect rcShown =
        rcFont.united(QRect(rcText.left(), rcCell.top() + 1, rcText.width(), rcCell.height() - 2));
    painter.fillRect(rcShown, palette().color(QPalette::Base));
    painter.setClipRect(rcShown);
    painter.drawText(rcText.left(), yBase, strBefore);
    const int x = rcText.left() + m_geometry.GetTextWidth(strBefore, strRegion, false);
    const int nCaretX = preedit().draw(painter, x, yBase);
    // The rest of the text starts after the composition's full width, not at its caret, which may
    // stand in the middle of it.
    painter.drawText(x + fm.horizontalAdvance(preedit().text()), yBase, strAfter);
    if (hasFocus() && m_bCaretOn)
        painter.fillRect(QRect(nCaretX, rcText.top(), 2, rcText.height()), palette().color(QPalette::Text));
    painter.restore();
}

// How far the input method's caret stands right of the cell's caret.
int CQkFormView::preeditCaretOffset() const
{
    // Zero without a composition lets drawCurrentCell and caretRect use one formula for both
    // cases.
    if (preedit().isEmpty())
        return 0;
    return preedit().caretOffset(QFontMetrics(screenFont(m_edit.Current().strRegion)));
}

QFont CQkFormView::screenFont(const QString& strRegion) const
{
    return FontFromLogFont(m_geometry.GetRegionFont(strRegion, false),
                           m_geometry.FontHeight(strRegion, false));
}

QRect CQkFormView::caretRect() const
{
    const FormCellPos& cur = m_edit.Current();
    const QString strText = m_edit.CurrentText();
    const int nRoom = m_geometry.GetCellTextWidth(cur.nCol, false, cur.strRegion, cur.nRow);
    const int nOffset = preeditCaretOffset();
    const int nStart = visibleStart(strText, cur.nPos, nRoom - nOffset);
    const int x = m_geometry.GetColumnTextX(cur.nCol, false, cur.strRegion, cur.nRow, true) +
                  m_geometry.GetTextWidth(GbkMid(strText, nStart, cur.nPos), cur.strRegion, false) + nOffset;
    // The x is in form coordinates and the caller needs the window's, so the scroll is taken off,
    // the reverse of InPaintArea.
    const QRect rcCaret(x - horizontalScrollBar()->value(),
                        m_geometry.GetRowTop(cur.nRow, false, cur.strRegion), 2,
                        m_geometry.FontHeight(cur.strRegion, false));
    // The input method opens its window below this: below the whole line a
    // composition takes, never over its underline or descenders.
    return rcCaret.united(compositionLine(rcCaret, QFontMetrics(screenFont(cur.strRegion))));
}

QColor CQkFormView::ColorOf(int nColor)
{
    // The lowest byte is red, then green, then blue: 0x0000FF is pure red and 0xFF0000 pure blue.
    // Bits above the third byte are dropped.
    return QColor(nColor & 0xFF, (nColor >> 8) & 0xFF, (nColor >> 16) & 0xFF);
}

// Changes the painter's font and pen and leaves them so; a caller that needs the old ones back has
// to save the painter first.
int CQkFormView::UseRegionFont(QPainter& painter, const QString& strRegion, bool bPrinting) const
{
    const int nHeight = m_geometry.FontHeight(strRegion, bPrinting);
    painter.setFont(FontFromLogFont(m_geometry.GetRegionFont(strRegion, bPrinting), nHeight));
    painter.setPen(ColorOf(m_geometry.GetRegionColor(strRegion)));
    return nHeight;
}

void CQkFormView::DrawRegionText(QPainter& painter, bool bPrinting, int nRow, const QString& strText,
                                 const QString& strAlign, const QString& strRegion)
{
    if (!InPaintArea(RowsBand(nRow, nRow, strRegion, bPrinting), bPrinting))
        return;
    painter.save();
    UseRegionFont(painter, strRegion, bPrinting);
    const int nTableWidth = m_geometry.GetTableWidth(bPrinting);
    const int nTextWidth = painter.fontMetrics().horizontalAdvance(strText);
    // Right alignment is the default for any value but MID and LEFT. With a table 700 wide and a
    // text 100 wide the offset is 600, for MID 300 and for LEFT 0. A text wider than the table
    // gets a negative offset unless it is LEFT.
    int nOffset = nTableWidth - nTextWidth;
    if (strAlign == QStringLiteral("MID"))
        nOffset = (nTableWidth - nTextWidth) / 2;
    else if (strAlign == QStringLiteral("LEFT"))
        nOffset = 0;
    const int y = m_geometry.GetRowTop(nRow, bPrinting, strRegion);
    // drawText with a point takes the baseline, so the font's ascent is added to the row's top.
    painter.drawText(m_geometry.GetMargins(bPrinting).nLeft + nOffset, y + painter.fontMetrics().ascent(),
                     strText);
    painter.restore();
}

bool CQkFormView::preparePrinting(PrintInfo& info)
{
    PrinterPaperInfo paper;
    // A PageCopies of 0 selects landscape, and the stored length and width change places.
    const bool bLandscape = m_pageSet.PageCopies == 0;
    paper.nWidth = bLandscape ? m_pageSet.PageLength : m_pageSet.PageWidth;
    paper.nLength = bLandscape ? m_pageSet.PageWidth : m_pageSet.PageLength;
    paper.nLeft = m_pageSet.PageLeft;
    paper.nTop = m_pageSet.PageTop;
    paper.nRight = m_pageSet.PageRight;
    paper.nBottom = m_pageSet.PageBottom;
    paper.nOrientation = bLandscape ? 1 : 0;
    if (!info.m_pPrinter || !PreparePrinterPaper(info.m_pPrinter, &paper))
        return false;
    m_geometry.m_nUnprintableLeft = paper.nLeft;
    m_geometry.m_nUnprintableTop = paper.nTop;
    m_geometry.m_dPaperScaleX = paper.nOrientation * 0.003937824;
    m_geometry.m_dPaperScaleY = paper.nDpiY * 0.003937824;
    m_geometry.m_dPaperFontScale = paper.nDpiY * 0.01;
    OnBeforePrint();
    // Counted last, after the paper's values are in the geometry and OnBeforePrint has run. No
    // pages means the row spacing is too large or the paper too small, and printing is refused
    // with that message.
    const int nPages = m_geometry.GetPageCount(true);
    if (nPages <= 0) {
        ShowMessage(QStringLiteral("行距太大，或纸张太小！"), Msg::IconError);
        return false;
    }
    info.m_nMaxPage = nPages;
    return true;
}

void CQkFormView::printPage(PrintContext& dc, PrintInfo& info)
{
    dc.SetDeviceMapping();
    // Pages count from 1: with 40 rows to a page, page 3 starts at row 80. This has to precede
    // DrawForm, which asks the geometry for its first row.
    m_geometry.SetPrintFirst((info.m_nCurPage - 1) * m_geometry.GetRowsPerPage(true));
    DrawForm(dc);
}

// Hundreds of pages of a large table take a while to draw.
void CQkFormView::drawPagesWaiting(const std::function<void()>& draw)
{
    // The box lasts until the function returns, so it covers the whole of draw() and also goes
    // away if that throws.
    CWaitBox wait;
    draw();
}

QString CQkFormView::printTitle() const
{
    return document() ? document()->title() : QString();
}
