/*
 * Summarises the fonts, number formats, lines, alignment and sizes found in the selected cells,
 * and says for each whether the selection agrees on it. Most methods take a reference value from
 * one cell or segment, then walk the ranges given by CReportSelection and clear a flag at the
 * first difference. FontState collects the differing codes instead, and SumText builds an
 * expression. Cell arrays are indexed by column + row * nColNum, whereas the line arrays hold grid
 * points and are one column wider.
 */
#include "report/ReportSelectionFormat.h"

#include "common/QkString.h"
#include "platform/Gbk.h"
#include "report/CellLayers.h"
#include "report/ReportSelection.h"
#include "report/RichText.h"
#include "report/RichTextEdit.h"
#include "report/RichTextFont.h"

namespace {
// Appends ESC and letter of each code in codes that mixed lacks.
void AddUniqueCodes(const QByteArray& codes, QByteArray& mixed)
{
    for (int i = 0; i + 1 < codes.size();) {
        // An unfinished code has length 0; stepping at least 2 keeps the loop moving.
        const int nLen = qMax(2, RichCodeLength(codes, i));
        // The key leaves out the value, so two different sizes, both coded with ESC P, are entered
        // once.
        const QByteArray key = codes.mid(i, 2);
        if (!mixed.contains(key))
            mixed += key;
        i += nLen;
    }
}

// Gathers into mixed the codes by which the text between nStart and nEnd departs from ref. The two
// ends may come in either order.
void CollectMixedCodes(const QByteArray& text, int nStart, int nEnd, const BbFontState& ref,
                       QByteArray& mixed)
{
    if (nStart > nEnd)
        std::swap(nStart, nEnd);
    // The loop below looks only at places where codes stand, so the font already in force at the
    // first character is compared here.
    AddUniqueCodes(RichText::MakeFontCodes(ref, RichText::GetFontAt(text, nStart + 1)), mixed);
    const int a = RichText::RawOffset(text, nStart);
    // Keeps the length from going negative, which mid() would take as the whole rest of the text.
    const int b = qMax(a, RichText::RawOffset(text, nEnd));
    const QByteArray part = text.mid(a, b - a);
    for (int i = 0; i < part.size();) {
        if (part.at(i) != RICH_TEXT_ESC) {
            ++i;
            continue;
        }
        const int nRun = RichText::RawOffset(part.mid(i), 0);
        AddUniqueCodes(RichText::MakeFontCodes(ref, RichText::GetFontAt(part.mid(i, nRun), 0, ref)), mixed);
        // Moves on by at least one byte, so a run of length 0 cannot hang the loop.
        i += qMax(1, nRun);
    }
}

int LineMember(const BbPair& pair, bool bVertical)
{
    return bVertical ? pair.first : pair.second;
}
} // namespace

void CReportSelectionFormat::FontState(BbFontState& font, QByteArray& mixed) const
{
    const CQkbbData& d = m_data;
    mixed.clear();
    const bool bCells = d.nSelMode == SEL_CELLS;
    // rectSel is read without normalising, so the font comes from the anchor cell even when the
    // block was dragged up or to the left.
    const int nCol = bCells ? d.rectSel.left : d.nCurCol;
    const int nRow = bCells ? d.rectSel.top : d.nCurRow;
    // A text selection starts before its first character, hence the + 1: a selection from 3 to 5
    // reads the font at 4, as CollectMixedCodes does with nStart + 1.
    const int nPos = bCells ? 0 : d.nSelMode == SEL_TEXT ? qMin(d.nSelStart, d.nSelEnd) + 1 : d.nCaretPos;
    const QByteArray text = CellLayers::GetCellLayerText(m_data, nCol, nRow, m_nLayer);
    font = RichText::GetFontAt(text, nPos);
    // A bare caret spans no text, so nothing can vary and mixed stays empty.
    if (!bCells && d.nSelStart == d.nSelEnd)
        return;
    if (d.nSelMode == SEL_TEXT) {
        CollectMixedCodes(text, d.nSelStart, d.nSelEnd, font, mixed);
        return;
    }
    for (const BbRect& r : CReportSelection(m_data, m_nLayer).Ranges(false))
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x) {
                const QByteArray cell = CellLayers::GetCellLayerText(m_data, x, y, m_nLayer);
                // Blank cells are passed over, so they do not make an attribute look mixed.
                if (!cell.isEmpty())
                    CollectMixedCodes(cell, 0, int(cell.size()), font, mixed);
            }
}

void CReportSelectionFormat::NumFormatState(BbPair& format, bool& bSame) const
{
    const CQkbbData& d = m_data;
    // Cells without a stored format count as 2,2 here and in the loop below; the two defaults must
    // stay alike, or such cells would seem to differ from each other.
    format = d.arrNumFormat.value(d.nCurCol + d.nCurRow * d.nColNum, BbPair{2, 2});
    bSame = true;
    for (const BbRect& r : CReportSelection(m_data, m_nLayer).Ranges(true))
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x)
                if (!(d.arrNumFormat.value(x + y * d.nColNum, BbPair{2, 2}) == format))
                    bSame = false;
}

QByteArray CReportSelectionFormat::SumText() const
{
    const CQkbbData& d = m_data;
    if (d.nSelMode == SEL_NONE)
        return {};
    QByteArray sum;
    QList<BbRect> ranges = d.arrRanges;
    ranges.append(CReportSelection::Normalized(d.rectSel));
    for (const BbRect& range : ranges)
        for (int y = range.top; y <= range.bottom; ++y)
            for (int x = range.left; x <= range.right; ++x) {
                QString text = FromGbk(StripRichCodes(CellLayers::GetCellLayerText(m_data, x, y, m_nLayer)));
                TrimText(text, 3);
                // Other texts are left out without a gap: cells "12", "abc" and "-3" give "12+-3".
                if (!text.isEmpty() && IsNumberText(text, -1, -1))
                    sum += ToGbk(text) + '+';
            }
    if (sum.endsWith('+'))
        sum.chop(1);
    return sum;
}

bool CReportSelectionFormat::LineRectangle(BbRect& r) const
{
    const CQkbbData& d = m_data;
    // The check for an empty grid must come before InGrid, which needs at least one row and
    // column. On false, r is left as the caller passed it.
    if (d.nRowNum <= 0 || d.nColNum <= 0 || (d.nSelMode == SEL_CELLS && !d.arrRanges.isEmpty()))
        return false;
    r = d.nSelMode == SEL_CELLS ? d.rectSel : BbRect{d.nCurCol, d.nCurRow, d.nCurCol, d.nCurRow};
    // A rectangle past the grid would address the points of other rows.
    r = CReportSelection::InGrid(r, d.nColNum, d.nRowNum);
    return true;
}

bool CReportSelectionFormat::Lines(LineState& s) const
{
    const CQkbbData& d = m_data;
    BbRect r;
    if (!LineRectangle(r))
        return false;
    // Each row has one more grid point than it has cells, to hold the right edge: with 4 columns,
    // point (2, 3) is 2 + 3 * 5 = 17.
    const int nStride = d.nColNum + 1;
    const auto point = [&d, nStride](int x, int y, bool bVertical, bool bColour) {
        return LineMember((bColour ? d.arrLineColor : d.arrLineStyle).value(x + y * nStride), bVertical);
    };
    // One reference segment per part, in the order left, top, right, bottom, inner grid.
    // ForEachSegment's part number indexes these arrays, so the order must match the LINE_
    // constants. The right and bottom edges belong to the points one past the block.
    std::array<int, 5> code{point(r.left, r.top, true, false), point(r.left, r.top, false, false),
                            point(r.right + 1, r.bottom, true, false),
                            point(r.right, r.bottom + 1, false, false), 1};
    std::array<int, 5> colour{point(r.left, r.top, true, true), point(r.left, r.top, false, true),
                              point(r.right + 1, r.bottom, true, true),
                              point(r.right, r.bottom + 1, false, true), 0xC0C0C0};
    std::array<bool, 5> sameCode{true, true, true, true, true};
    std::array<bool, 5> sameColour = sameCode;
    // The inner reference is a horizontal segment when the block has three rows or more, else a
    // vertical one when it has three columns: rows 2 to 4 take it at row 3.
    if (r.bottom - r.top >= 2) {
        code[LINE_GRID] = point(r.left, r.top + 1, false, false);
        colour[LINE_GRID] = point(r.left, r.top + 1, false, true);
    } else if (r.right - r.left >= 2) {
        code[LINE_GRID] = point(r.left + 1, r.top, true, false);
        colour[LINE_GRID] = point(r.left + 1, r.top, true, true);
    } else {
        sameCode[LINE_GRID] = sameColour[LINE_GRID] = false;
    }
    // Compares each segment with the reference of its own part. Flags are only cleared here, so a
    // grid flag set to false above stays false.
    CReportSelectionFormat::ForEachSegment(r, d.nColNum, [&](int nPoint, bool bVertical, int nPart) {
        if (LineMember(d.arrLineStyle.value(nPoint), bVertical) != code[nPart])
            sameCode[nPart] = false;
        if (LineMember(d.arrLineColor.value(nPoint), bVertical) != colour[nPart])
            sameColour[nPart] = false;
    });
    for (int i = 0; i < 4; ++i) {
        s.code[i] = code[i];
        s.setCode[i] = sameCode[i];
        s.colour[i] = colour[i];
        s.setColour[i] = sameColour[i];
    }
    s.gridCode = code[LINE_GRID];
    s.setGridCode = sameCode[LINE_GRID];
    s.gridColour = colour[LINE_GRID];
    s.setGridColour = sameColour[LINE_GRID];
    // Background colours belong to cells, not points, so the index uses nColNum and not nStride.
    s.back = d.arrBackColor.value(r.left + r.top * d.nColNum);
    s.setBack = true;
    for (int y = r.top; y <= r.bottom; ++y)
        for (int x = r.left; x <= r.right; ++x)
            if (d.arrBackColor.value(x + y * d.nColNum) != s.back)
                s.setBack = false;
    return true;
}

void CReportSelectionFormat::Alignment(int hv[2], bool set[2], bool* pMulti) const
{
    const CQkbbData& d = m_data;
    hv[0] = hv[1] = 0;
    set[0] = set[1] = true;
    *pMulti = false;
    if (d.nRowNum <= 0 || d.nColNum <= 0)
        return;
    *pMulti = d.nSelMode == SEL_CELLS && !d.arrRanges.isEmpty();
    if (d.nSelMode < SEL_CELLS) {
        const BbPair pair = d.arrAlign.value(d.nCurCol + d.nCurRow * d.nColNum);
        hv[0] = pair.first;
        hv[1] = pair.second;
        // For a single cell there is nothing to compare; a code of 4 or more is reported as not
        // set.
        set[0] = pair.first < 4;
        set[1] = pair.second < 4;
        return;
    }
    // Clamped before use, so that the anchor read next lies in the grid. It is not normalised yet,
    // because left and top must still name the anchor.
    const BbRect sel = CReportSelection::Clamped(d);
    const BbPair anchor = d.arrAlign.value(sel.left + sel.top * d.nColNum);
    hv[0] = anchor.first;
    hv[1] = anchor.second;
    QList<BbRect> ranges = d.arrRanges;
    ranges.append(CReportSelection::Normalized(sel));
    for (const BbRect& range : ranges) {
        // An index past the last column would land in the next row: with 4 columns, column 5 of
        // row 0 is index 5, which is column 1 of row 1.
        const BbRect r = CReportSelection::InGrid(range, d.nColNum, d.nRowNum);
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x) {
                const BbPair pair = d.arrAlign.value(x + y * d.nColNum);
                set[0] = set[0] && pair.first == anchor.first;
                set[1] = set[1] && pair.second == anchor.second;
                // Neither flag can become true again, so the remaining cells need not be read.
                if (!set[0] && !set[1])
                    return;
            }
    }
}

void CReportSelectionFormat::Sizes(BbRect& rc, BbPair& size, bool uniform[2]) const
{
    const CQkbbData& d = m_data;
    const BbRect r = d.nSelMode == SEL_CELLS ? d.rectSel : BbRect{d.nCurCol, d.nCurRow, d.nCurCol, d.nCurRow};
    rc = CReportSelection::Normalized(r);
    size = BbPair{d.arrColWidth.value(rc.left), d.arrRowHeight.value(rc.top)};
    uniform[0] = uniform[1] = true;
    // Only the block in rectSel is measured, not the earlier ranges. The first column is compared
    // with itself, so a single column is uniform.
    for (int x = rc.left; x <= rc.right; ++x)
        uniform[0] = uniform[0] && d.arrColWidth.value(x) == size.first;
    for (int y = rc.top; y <= rc.bottom; ++y)
        uniform[1] = uniform[1] && d.arrRowHeight.value(y) == size.second;
}
