/*
 * Works out how many body rows fit a sheet, scales the settings to printer dots and draws each
 * page as title, header lines, framed grid and footer lines. OnPreparePrinting must run first: it
 * loads settings and columns and fixes m_nRowsPerPage, on which both the page count and the
 * drawing rest. OnBeginPrinting then turns tenths of a millimetre into pixels once the printer's
 * resolution is known. OnPrint reads only those results and the current page number, carrying
 * nothing from page to page, so a page range can start anywhere.
 */
#include "common/ui/QkListPrintJob.h"

#include "common/ListPrintSource.h"
#include "common/ui/AppPrinter.h"
#include "common/ui/PrinterPaperSetup.h"
#include "platform/Message.h"
#include "platform/PrintInfo.h"
#include "platform/ui/FontFromLogFont.h"
#include "platform/ui/PrintContext.h"

#include <utility>

namespace {
// Printer dots per 0.1 mm for one dot per inch.
const double kDotsPerTenthMm = 0.003937824000000036;

// The colour holds red in its lowest byte, then green, then blue: 0x0000FF is pure red, 0xFF0000
// pure blue.
QColor colorOf(int cr)
{
    return QColor(cr & 0xFF, (cr >> 8) & 0xFF, (cr >> 16) & 0xFF);
}

// Draws a text clipped to rectClip on an opaque background, its top at nTop
// and its left edge, right edge or middle at x.
void drawText(QPainter& painter, const QRect& rectClip, int x, int nTop, int nAlign, const QString& strText)
{
    // Measured with the painter's present font, so the caller must set the font first.
    const QFontMetrics metrics = painter.fontMetrics();
    const int nWidth = metrics.horizontalAdvance(strText);
    if (nAlign == ListPrintSource::AlignRight)
        x -= nWidth;
    else if (nAlign == ListPrintSource::AlignCenter)
        x -= nWidth / 2;
    painter.setClipRect(rectClip);
    // QPainter places text by its baseline; adding the ascent makes nTop the top of the letters.
    painter.drawText(x, nTop + metrics.ascent(), strText);
    // Without this the next lines and frames would be cut to this text's rectangle.
    painter.setClipping(false);
}

// A grid cell less the pen and a little air, where its text goes.
QRect narrowCell(int nLeft, int nTop, int nRight, int nBottom, int t)
{
    // The margin keeps the opaque text background off the grid lines already drawn. With left 100,
    // top 50, right 200, bottom 80 and t = 2 the result runs from (106, 52) to (195, 74).
    return QRect(QPoint(nLeft + t + 4, nTop + t), QPoint(nRight - 5, nBottom - (t + 4)));
}
} // namespace

CQkListPrintJob::CQkListPrintJob() : m_pList(nullptr) {}

// Read afresh at every preparation: another printer chosen in the dialog
// prepares the job again.
void CQkListPrintJob::LoadColumns()
{
    // Everything below appends, so a second preparation would double the columns without these
    // clears. The widths must also return to screen pixels, because OnBeginPrinting scales them in
    // place.
    m_arrColWidths.clear();
    m_arrColAligns.clear();
    m_arrColTitles.clear();
    m_arrHeaderLines.clear();
    m_arrFooterLines.clear();
    m_settings.Load(&m_db);
    if (m_pList) {
        for (int i = 0; i < m_pList->GetPrintColumnCount(); ++i) {
            m_arrColWidths.append(m_pList->GetPrintColumnWidth(i));
            m_arrColAligns.append(m_pList->GetPrintColumnAlign(i));
            m_arrColTitles.append(m_pList->GetPrintColumnTitle(i));
        }
    }
    // Split only after Load, which supplies both texts. An empty text still counts as one line and
    // takes one row height on the page.
    SplitLines(m_settings.m_strHeader, m_arrHeaderLines);
    SplitLines(m_settings.m_strFooter, m_arrFooterLines);
}

void CQkListPrintJob::SplitLines(const QString& strText, QStringList& arr)
{
    arr.append(strText.split(QStringLiteral("\r\n")));
}

QString CQkListPrintJob::ExpandPageMarks(const QString& strText, int nPage, int nPages)
{
    QString strResult;
    // With page 2 of 5, "%0/%1" gives "2/5". Only one digit is read, so "%10" gives "50"; in "%%0"
    // the first % is dropped and the second still forms a mark, giving "2".
    for (qsizetype i = 0; i < strText.size(); ++i) {
        if (strText[i] != u'%') {
            strResult += strText[i];
            continue;
        }
        if (i + 1 == strText.size())
            break;
        if (strText[i + 1] == u'0') {
            strResult += QString::number(nPage);
            ++i;
        } else if (strText[i + 1] == u'1') {
            strResult += QString::number(nPages);
            ++i;
        }
    }
    return strResult;
}

QString CQkListPrintJob::GetDocName() const
{
    // An empty title falls back to the base job's name, taken from the main window's caption.
    return m_settings.m_strTitle.isEmpty() ? CQkPrintJob::GetDocName() : m_settings.m_strTitle;
}

bool CQkListPrintJob::OnPreparePrinting(PrintInfo* pInfo)
{
    LoadColumns();
    const CListPrintSettings& s = m_settings;
    // A body height below 1 is refused here because it divides the free space below.
    const int nBody = s.m_nRowHeights[CListPrintSettings::Body];
    if (nBody < 1) {
        ShowMessage(QStringLiteral("正文行高太小！"), Msg::IconError);
        return false;
    }
    // The last nBody is the column heading row. Length 2970, top and bottom margins of 200, title
    // 100, one header and one footer line of 60 and body 70 leave 2970 - 400 - 290 = 2280.
    const int nSpace = s.m_nPaperLength - s.m_nMargins[CListPrintSettings::Top] -
                       s.m_nMargins[CListPrintSettings::Bottom] -
                       (s.m_nRowHeights[CListPrintSettings::Title] +
                        int(m_arrHeaderLines.size()) * s.m_nRowHeights[CListPrintSettings::Header] +
                        int(m_arrFooterLines.size()) * s.m_nRowHeights[CListPrintSettings::Footer] + nBody);
    // At least one body row must fit, so m_nRowsPerPage is never below 1 and can divide the item
    // count.
    if (nSpace < nBody) {
        ShowMessage(QStringLiteral("纸张长度太小！"), Msg::IconError);
        return false;
    }
    // The page count and the rows each page draws come from this one figure,
    // so that no row is left out by rounding on the printer.
    m_nRowsPerPage = nSpace / nBody;
    const int nItems = m_pList ? m_pList->GetPrintItemCount() : 0;
    pInfo->m_nMinPage = 1;
    // Rounds up: with 32 rows a page, 64 items give 63 / 32 + 1 = 2 pages and 65 give 3. An empty
    // list gives 1, or 0 at one row a page, which DoPreparePrinting raises to 1.
    pInfo->m_nMaxPage = (nItems - 1) / m_nRowsPerPage + 1;

    PrinterPaperInfo paper;
    paper.nWidth = s.m_nPaperWidth;
    paper.nLength = s.m_nPaperLength;
    // The layout above uses the length as the page's height in either orientation; for landscape
    // the printer is given the two sizes exchanged, along with the orientation.
    if (s.m_nLandscape != 0)
        std::swap(paper.nWidth, paper.nLength);
    paper.nLeft = s.m_nMargins[CListPrintSettings::Left];
    paper.nTop = s.m_nMargins[CListPrintSettings::Top];
    paper.nRight = s.m_nMargins[CListPrintSettings::Right];
    paper.nBottom = s.m_nMargins[CListPrintSettings::Bottom];
    paper.nOrientation = s.m_nLandscape;
    if (!m_pAppPrinter->PreparePrinter(&paper))
        return false;
    // Comes last because it may call this method again for a printer chosen in the dialog.
    return DoPreparePrinting(pInfo);
}

void CQkListPrintJob::OnBeginPrinting(PrintContext* pDC, PrintInfo*)
{
    const CListPrintSettings& s = m_settings;
    // The printer's origin is the printable area's corner: margins are
    // measured from there so that they lie at the wanted distances from the
    // sheet's edges.
    const int uL = m_pAppPrinter->UnprintableLeft();
    const int uT = m_pAppPrinter->UnprintableTop();
    const double fx = pDC->DpiX() * kDotsPerTenthMm;
    const double fy = pDC->DpiY() * kDotsPerTenthMm;
    for (int i = 0; i < 4; ++i)
        m_nRowHeights[i] = int(s.m_nRowHeights[i] * fy);
    // At 600 dots per inch fx is about 2.363, so a margin of 100 with an unprintable edge of 40
    // becomes int(60 * 2.363) = 141. The settings keep their tenths of a millimetre; only the
    // members hold pixels.
    m_nMargins[CListPrintSettings::Left] = int((s.m_nMargins[CListPrintSettings::Left] - uL) * fx);
    m_nMargins[CListPrintSettings::Top] = int((s.m_nMargins[CListPrintSettings::Top] - uT) * fy);
    m_nMargins[CListPrintSettings::Right] = int((s.m_nMargins[CListPrintSettings::Right] - uL) * fx);
    m_nMargins[CListPrintSettings::Bottom] = int((s.m_nMargins[CListPrintSettings::Bottom] - uT) * fy);
    // The page is measured without the unprintable strips, to match the margins: width 2100 with
    // edges of 40 becomes 2020 units, or 4772 pixels at 600 dots per inch.
    m_nPageWidth = int((s.m_nPaperWidth - 2 * uL) * fx);
    m_nPageLength = int((s.m_nPaperLength - 2 * uT) * fy);

    for (int i = 0; i < 4; ++i) {
        // The sign of the height is dropped. The pixel height is kept beside the font because
        // OnPrint centres texts in their rows with it.
        m_nFontHeights[i] = int(qAbs(s.m_lfFonts[i].lfHeight) * pDC->DpiX() * 0.01);
        m_fonts[i] = FontFromLogFont(s.m_lfFonts[i], m_nFontHeights[i]);
    }

    // 64 bits keep the product of page width and column width from overflowing.
    const qint64 nAvailable =
        m_nPageWidth - m_nMargins[CListPrintSettings::Left] - m_nMargins[CListPrintSettings::Right];
    qint64 nSum = 0;
    for (int nWidth : std::as_const(m_arrColWidths))
        nSum += nWidth;
    // Shares the width in proportion and skips the division when there are no columns or all are
    // zero. Rounding down can leave a few pixels over: three equal columns in 1000 pixels get 333
    // each.
    if (nSum != 0)
        for (int& nWidth : m_arrColWidths)
            nWidth = int(nAvailable * nWidth / nSum);
}

void CQkListPrintJob::DrawBandLines(PrintContext* pDC, const QStringList& lines, int nRegion, int nTop,
                                    int nPage, int nPages)
{
    QPainter& painter = pDC->Painter();
    painter.setFont(m_fonts[nRegion]);
    painter.setPen(colorOf(m_settings.m_crColors[nRegion]));
    const int nLeft = m_nMargins[CListPrintSettings::Left];
    const int nRight = m_nPageWidth - m_nMargins[CListPrintSettings::Right];
    const int nHeight = m_nRowHeights[nRegion];
    for (const QString& strLine : lines) {
        // QRect includes both corner points, hence the - 1, which keeps neighbouring bands from
        // overlapping.
        const QRect band(QPoint(nLeft, nTop), QPoint(nRight - 1, nTop + nHeight - 1));
        // A font of 40 in a row of 60 starts 10 below the band's top. A font taller than its row
        // starts above the band and is clipped to it.
        drawText(painter, band, nLeft, nTop + (nHeight - m_nFontHeights[nRegion]) / 2,
                 ListPrintSource::AlignLeft, ExpandPageMarks(strLine, nPage, nPages));
        nTop += nHeight;
    }
}

void CQkListPrintJob::OnPrint(PrintContext* pDC, PrintInfo* pInfo)
{
    const int nPage = pInfo->m_nCurPage;
    const int nPages = pInfo->m_nMaxPage;
    const int nLeft = m_nMargins[CListPrintSettings::Left];
    const int nRight = m_nPageWidth - m_nMargins[CListPrintSettings::Right];
    const int nBody = m_nRowHeights[CListPrintSettings::Body];
    const int nBodyFont = m_nFontHeights[CListPrintSettings::Body];
    QPainter& painter = pDC->Painter();
    // Paired with the restore at the end, so that pen, font and background do not leak out of this
    // page.
    painter.save();
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(Qt::white);

    // Title, one line, centred.
    const int nTitleTop = m_nMargins[CListPrintSettings::Top];
    const int nTitleHeight = m_nRowHeights[CListPrintSettings::Title];
    painter.setFont(m_fonts[CListPrintSettings::Title]);
    painter.setPen(colorOf(m_settings.m_crColors[CListPrintSettings::Title]));
    drawText(painter, QRect(QPoint(nLeft, nTitleTop), QPoint(nRight - 1, nTitleTop + nTitleHeight - 1)),
             (nLeft + nRight) / 2, nTitleTop + (nTitleHeight - m_nFontHeights[CListPrintSettings::Title]) / 2,
             ListPrintSource::AlignCenter, m_settings.m_strTitle);

    const int nHeaderTop = nTitleTop + nTitleHeight;
    DrawBandLines(pDC, m_arrHeaderLines, CListPrintSettings::Header, nHeaderTop, nPage, nPages);

    // The grid, always of n rows below the heading row.
    const int n = m_nRowsPerPage;
    const int t = GetPixelsPerQuarterMm(*pDC);
    // A is the top of the heading row and B the bottom of the last body row. With A = 500, 32 rows
    // and a row height of 165, B = 500 + 33 * 165 = 5945.
    const int A = nHeaderTop + int(m_arrHeaderLines.size()) * m_nRowHeights[CListPrintSettings::Header];
    const int B = A + (n + 1) * nBody;
    painter.setPen(QPen(Qt::black, t, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    // This frame lies one pen width outside the next one, so the two strokes join into a border
    // twice as thick as the inner lines.
    painter.drawRect(QRect(QPoint(nLeft - t, A - t), QPoint(nRight + t, B + t)));
    painter.drawRect(QRect(QPoint(nLeft, A), QPoint(nRight, B)));
    for (int i = 1; i <= n; ++i)
        painter.drawLine(nLeft, A + i * nBody, nRight, A + i * nBody);
    // Each column draws its right edge only; the frame supplies the leftmost line.
    int x = nLeft;
    for (int nWidth : std::as_const(m_arrColWidths)) {
        x += nWidth;
        painter.drawLine(x, A, x, B);
    }

    // Column headings, then the page's items column by column.
    painter.setFont(m_fonts[CListPrintSettings::Body]);
    painter.setPen(colorOf(m_settings.m_crColors[CListPrintSettings::Body]));
    const int nItems = m_pList ? m_pList->GetPrintItemCount() : 0;
    x = nLeft;
    for (int nCol = 0; nCol < m_arrColWidths.size(); ++nCol) {
        const int nCellRight = x + m_arrColWidths[nCol];
        // Texts come after the lines, as their opaque background would otherwise be drawn over;
        // the narrowed cell also clips a text too long for its column.
        const QRect heading = narrowCell(x, A, nCellRight, A + nBody, t);
        drawText(painter, heading, heading.center().x(), heading.top() + (nBody - nBodyFont) / 2,
                 ListPrintSource::AlignCenter, m_arrColTitles[nCol]);
        const int nAlign = m_arrColAligns[nCol];
        for (int L = 0; L < n; ++L) {
            // Items count from 0 and pages from 1: with 32 rows, page 3 starts at item 64. On the
            // last page the loop stops at the end of the list and the remaining rows stay ruled
            // but empty.
            const int nItem = (nPage - 1) * n + L;
            if (nItem >= nItems)
                break;
            const int nTop = A + (L + 1) * nBody;
            const QRect cell = narrowCell(x, nTop, nCellRight, nTop + nBody, t);
            // drawText expects the edge or middle that the alignment refers to; any other
            // alignment value is treated as left.
            const int nTextX = nAlign == ListPrintSource::AlignRight    ? cell.right()
                               : nAlign == ListPrintSource::AlignCenter ? cell.center().x()
                                                                        : cell.left();
            drawText(painter, cell, nTextX, cell.top() + (nBody - nBodyFont) / 2, nAlign,
                     m_pList->GetPrintItemText(nItem, nCol));
        }
        x = nCellRight;
    }

    // The 2 * t clears the outer frame, whose stroke reaches beyond B + t.
    DrawBandLines(pDC, m_arrFooterLines, CListPrintSettings::Footer, B + 2 * t, nPage, nPages);
    painter.restore();
}
