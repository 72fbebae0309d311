/*
 * Prints the report page by page, on a printer or into a preview. The calls depend on their order:
 * preparePrinting sets up the paper and counts the pages, beginPrinting takes the resolution and
 * measures the cells in pixels, and printPage uses both. A page is made of bands, that is the
 * fixed columns and rows at either end with the page's part of the body between them; DrawBands
 * moves each block into place and DrawBlock paints its cells.
 */
#include "report/ui/ReportPrinting.h"

#include "common/ui/AppPrinter.h"
#include "common/ui/PrinterPaperSetup.h"
#include "common/ui/WaitBox.h"
#include "platform/Message.h"
#include "platform/PrintInfo.h"
#include "platform/ui/PrintContext.h"
#include "report/BbPagination.h"
#include "report/CellLayers.h"
#include "report/QkbbDoc.h"
#include "report/ReportCellFrame.h"
#include "report/ReportGeometry.h"
#include "report/ui/ReportCellPainter.h"

#include <QToolBar>

namespace {
// The last of the columns (rows) nFirst..nEnd - 1 that takes room on paper,
// or -1: hidden ones are not drawn, so they cannot carry a closing line.
int LastDrawn(const QList<int>& pixels, int nFirst, int nEnd)
{
    for (int k = nEnd - 1; k >= nFirst; --k)
        if (pixels.value(k) > 0)
            return k;
    return -1;
}
} // namespace

// The document is held by reference and must outlive this object; the tool bar may be null.
CReportPrinting::CReportPrinting(CQkbbDoc& doc, QToolBar* pToolBar) : m_doc(doc), m_pToolBar(pToolBar) {}

bool CReportPrinting::preparePrinting(PrintInfo& info)
{
    // Comes first because the page count below is worked out from nLpFact.
    m_doc.ClampScales();
    const CQkbbData& d = m_doc.Data();
    // bIsRowFirst holds two settings: halved it tells landscape, and its remainder by 2 is the
    // page order used in printPage. A value of 3 sets both, 2 landscape alone.
    const bool bLandscape = d.bIsRowFirst / 2 != 0;
    PrinterPaperInfo paper;
    // sizePaper describes the sheet as it is read, while the printer gets the upright sheet and an
    // orientation: a landscape 2970 x 2100 is passed on as 2100 x 2970.
    paper.nWidth = bLandscape ? d.sizePaper.second : d.sizePaper.first;
    paper.nLength = bLandscape ? d.sizePaper.first : d.sizePaper.second;
    paper.nLeft = d.rectBound.left;
    paper.nTop = d.rectBound.top;
    paper.nRight = d.rectBound.right;
    paper.nBottom = d.rectBound.bottom;
    paper.nOrientation = bLandscape ? 1 : 0;
    AppPrinter& app = AppPrinter::Instance();
    const bool bPrepared = info.m_pPrinter == &app.Printer() ? app.PreparePrinter(&paper)
                                                             : PreparePrinterPaper(info.m_pPrinter, &paper);
    if (!bPrepared)
        return false;
    // Read after the call above, which gets the structure by pointer: the fields that held the
    // margins are now taken as the unprintable edge, which GetPrintRect subtracts.
    m_nUnprintableLeft = paper.nLeft;
    m_nUnprintableTop = paper.nTop;
    const CBbPagination pagination(d, m_doc.PrintByRow(), m_doc.PrintByCol());
    const BbPair pages = pagination.CountPages(d.nLpFact);
    // The far ends are included: 3 pages across and 2 down give {0, 0, 2, 1}.
    m_rectPages = {0, 0, pages.first - 1, pages.second - 1};
    const int nPages = pages.first * pages.second;
    if (nPages <= 0) {
        BbRect body;
        ShowMessage(
            pagination.GetBodyBlock(body)
                ? QStringLiteral("页边距和固定参照行、栏占满了纸张，报表无法打印。\n请在“页面设置”中调整。")
                : QStringLiteral("固定参照行、栏占满了整个报表，没有可打印的表体。\n请在“页面设置”中减少固定"
                                 "参照行、栏。"),
            Msg::IconInformation);
        return false;
    }
    m_nPrintPageCount = nPages;
    info.m_nMaxPage = nPages;
    return true;
}

// A report of many pages takes a while to draw.
void CReportPrinting::drawPagesWaiting(const std::function<void()>& draw)
{
    // The box lives until draw has returned.
    CWaitBox wait;
    draw();
}

QString CReportPrinting::printTitle() const
{
    return m_doc.Data().sNa.isEmpty() ? m_doc.title() : m_doc.Data().sNa;
}

void CReportPrinting::beginPrinting(PrintContext& dc, PrintInfo&, bool bPreview)
{
    // An inch has 254 tenths of a millimetre, so 600 dpi gives about 2.36 pixels per 0.1 mm.
    m_dPrintX = dc.DpiX() / 254.0;
    m_dPrintY = dc.DpiY() / 254.0;
    m_nLineUnit = GetPixelsPerQuarterMm(dc);
    // Needs the two resolutions set above.
    MeasureCells();
    if (bPreview && m_pToolBar)
        m_pToolBar->hide();
}

void CReportPrinting::endPrinting(PrintContext&, PrintInfo&, bool bPreview)
{
    if (bPreview && m_pToolBar)
        m_pToolBar->show();
}

void CReportPrinting::MeasureCells()
{
    const CQkbbData& d = m_doc.Data();
    m_colPixels.clear();
    m_rowPixels.clear();
    // The same rounding as in the cell painter's SpanRect, with the same scale, so that spans and
    // single cells agree in size.
    for (const int w : d.arrColWidth)
        m_colPixels.append(CReportGeometry::Pixels(w, d.nLpFact, m_dPrintX));
    for (const int h : d.arrRowHeight)
        m_rowPixels.append(CReportGeometry::Pixels(h, d.nLpFact, m_dPrintY));
}

bool CReportPrinting::GetPrintRect(QRect& rc) const
{
    const CQkbbData& d = m_doc.Data();
    const int nWidth = d.sizePaper.first - d.rectBound.left - d.rectBound.right;
    const int nLength = d.sizePaper.second - d.rectBound.top - d.rectBound.bottom;
    if (nWidth <= 0 || nLength <= 0)
        return false;
    const double sx = m_dPrintX;
    const double sy = m_dPrintY;
    // Device coordinates start at the printable area, not at the sheet's corner. A margin of 200
    // with 50 unprintable at 600 dpi starts at 150 x 2.362, cut to 354.
    rc = QRect(int((d.rectBound.left - m_nUnprintableLeft) * sx),
               int((d.rectBound.top - m_nUnprintableTop) * sy), int(nWidth * sx), int(nLength * sy));
    return true;
}

QSize CReportPrinting::MeasureBlock(const BbRect& block) const
{
    QSize size;
    for (int c = qMax(0, block.left); c < qMin(block.right, int(m_colPixels.size())); ++c)
        size.rwidth() += m_colPixels[c];
    for (int r = qMax(0, block.top); r < qMin(block.bottom, int(m_rowPixels.size())); ++r)
        size.rheight() += m_rowPixels[r];
    return size;
}

QPoint CReportPrinting::GetCellOrigin(int nCol, int nRow) const
{
    const QSize size = MeasureBlock({0, 0, nCol, nRow});
    return {size.width(), size.height()};
}

QList<CReportPrinting::Band> CReportPrinting::Place(const QList<BbPair>& ranges, int nStart,
                                                    const QList<int>& pixels)
{
    // The last band with anything drawn closes the table.
    int nClosing = -1;
    for (int i = 0; i < ranges.size(); ++i)
        if (LastDrawn(pixels, ranges[i].first, ranges[i].second) >= 0)
            nClosing = i;
    QList<Band> bands;
    int nPos = nStart;
    for (int i = 0; i < ranges.size(); ++i) {
        // With pixel sizes 30, 0 and 50 in three ranges of one column each and a start of 100, the
        // bands stand at 100, 130 and 130 and the third closes. If the third range were empty, the
        // first would close, since the second draws nothing.
        Band band{ranges[i].first, ranges[i].second, nPos, i == nClosing};
        for (int k = band.nFirst; k < band.nEnd; ++k)
            nPos += pixels.value(k);
        bands.append(band);
    }
    return bands;
}

void CReportPrinting::printPage(PrintContext& dc, PrintInfo& info)
{
    dc.SetDeviceMapping();
    const CQkbbData& d = m_doc.Data();
    const CBbPagination pagination(d, m_doc.PrintByRow(), m_doc.PrintByCol());
    QRect rcPrint;
    BbRect body;
    if (!GetPrintRect(rcPrint) || !pagination.GetBodyBlock(body))
        return;
    m_nPrintPage = info.m_nCurPage;
    const BbPair pos = CBbPagination::PagePosition(info.m_nCurPage, m_rectPages, d.bIsRowFirst % 2 != 0);
    const BbRect page = pagination.GetPageBlock(pos.first, pos.second, d.nLpFact);
    // The ends are not included. With a body from 1 to 20 of 21 columns and a page from 5 to 9,
    // columns 0, 5 to 8 and 20 are printed, so the fixed ones come back on each page.
    const QList<BbPair> colRanges{{0, body.left}, {page.left, page.right}, {body.right, d.nColNum}};
    const QList<BbPair> rowRanges{{0, body.top}, {page.top, page.bottom}, {body.bottom, d.nRowNum}};
    QPainter& painter = dc.Painter();
    // Cells past the sheet are cut at its edge as a printer cuts them; the
    // preview replays the page on its own canvas and would show them.
    painter.setClipRect(QRect(0, 0, dc.HorzRes(), dc.VertRes()));
    if (!m_doc.PrintByRow() && !m_doc.PrintByCol()) {
        DrawBands(painter, Place(colRanges, rcPrint.left(), m_colPixels),
                  Place(rowRanges, rcPrint.top(), m_rowPixels));
        return;
    }
    // Every body row (column) between its own copies of the fixed rows
    // (columns), the groups one under (beside) the other.
    const bool bRows = m_doc.PrintByRow();
    const QList<BbPair>& ranges = bRows ? rowRanges : colRanges;
    const QList<int>& pixels = bRows ? m_rowPixels : m_colPixels;
    const QList<int>& sizes = bRows ? d.arrRowHeight : d.arrColWidth;
    int nPos = bRows ? rcPrint.top() : rcPrint.left();
    for (int k = ranges[1].first; k < ranges[1].second; ++k) {
        if (sizes.value(k) == 0)
            continue; // hidden: no group, as pagination gave it no room
        QList<BbPair> group = ranges;
        group[1] = {k, k + 1};
        // Placing each group by itself gives it a closing line of its own.
        const QList<Band> each = Place(group, nPos, pixels);
        if (bRows)
            DrawBands(painter, Place(colRanges, rcPrint.left(), m_colPixels), each);
        else
            DrawBands(painter, each, Place(rowRanges, rcPrint.top(), m_rowPixels));
        // The next group starts below or beside this one, past its fixed copies too: a fixed row
        // of 20 and a body row of 15 move it on by 35.
        for (const BbPair& range : group)
            for (int i = range.first; i < range.second; ++i)
                nPos += pixels.value(i);
    }
}

void CReportPrinting::DrawBands(QPainter& painter, const QList<Band>& cols, const QList<Band>& rows)
{
    for (const Band& row : rows) {
        for (const Band& col : cols) {
            // Without fixed rows or columns a range is empty, such as {0, 0}, and there is nothing
            // to draw.
            if (col.nFirst >= col.nEnd || row.nFirst >= row.nEnd)
                continue;
            const QPoint origin = GetCellOrigin(col.nFirst, row.nFirst);
            painter.save();
            // DrawBlock works in coordinates of the whole report, so the block's origin is
            // subtracted and the band's position on the page added. Save and restore keep the
            // shifts from adding up.
            painter.translate(col.nPos - origin.x(), row.nPos - origin.y());
            DrawBlock(painter, {col.nFirst, row.nFirst, col.nEnd, row.nEnd}, col.bClose, row.bClose);
            painter.restore();
        }
    }
}

void CReportPrinting::DrawBlock(QPainter& painter, const BbRect& block, bool bCloseRight, bool bCloseBottom)
{
    // -1 matches no column, so a block that does not close the table gets no line on its right;
    // the bottom works the same way.
    const int nLastCol = bCloseRight ? LastDrawn(m_colPixels, block.left, block.right) : -1;
    const int nLastRow = bCloseBottom ? LastDrawn(m_rowPixels, block.top, block.bottom) : -1;
    const QPoint origin = GetCellOrigin(block.left, block.top);
    const CQkbbData& d = m_doc.Data();
    ReportPaintScale scale;
    scale.dPxX = m_dPrintX;
    scale.dPxY = m_dPrintY;
    scale.nZoom = d.nLpFact;
    // Font heights are in screen pixels and are scaled by the ratio of the resolutions: at 50
    // percent, 2.4 printer pixels against 0.4 on the screen give a factor of 3.
    scale.dFont = d.nLpFact * 0.01 * m_dPrintY / m_doc.ScreenScale().dY;
    scale.u = m_nLineUnit;
    scale.bPrinting = true;
    scale.nPage = m_nPrintPage;
    scale.nPageCount = m_nPrintPageCount;
    const QRect rcArea(origin, MeasureBlock(block));
    // The callback uses the same coordinates as the cells below, so a span that began before this
    // block is still laid out from its true corner and cut by rcArea.
    CReportCellPainter cells(
        painter, m_doc, scale, [this](int c, int r) { return GetCellOrigin(c, r); }, rcArea);
    int y = origin.y();
    for (int r = block.top; r < block.bottom; ++r) {
        const int h = m_rowPixels.value(r);
        if (h == 0)
            continue;
        int x = origin.x();
        for (int c = block.left; c < block.right; ++c) {
            const int w = m_colPixels.value(c);
            if (w == 0)
                continue;
            const QRect rc(x, y, w, h);
            const CReportCellFrame frame = CReportCellFrame::Of(m_doc.Data(), c, r);
            cells.DrawCellContent(
                c, r, rc, frame,
                CellLayers::GetCellShowText(m_doc.Data(), c, r, m_doc.EditMode(), true, true));
            // Lines follow the content, whose background would otherwise cover those on the cell's
            // left and top edges.
            cells.DrawCellLines(c, r, rc, nLastCol, nLastRow, frame);
            x += w;
        }
        y += h;
    }
}
