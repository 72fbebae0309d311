#include "report/QkbbDoc.h"
#include "report/RichTextEdit.h"

#include "common/QkString.h"
#include "platform/Gbk.h"
#include "report/CellLayers.h"
#include "report/RichText.h"
#include "report/RichTextFont.h"

namespace {
// Appends ESC and letter of each code in codes that mixed lacks.
void AddUniqueCodes(const QByteArray& codes, QByteArray& mixed)
{
    for (int i = 0; i + 1 < codes.size();) {
        const int nLen = qMax(2, RichCodeLength(codes, i));
        const QByteArray key = codes.mid(i, 2);
        if (!mixed.contains(key))
            mixed += key;
        i += nLen;
    }
}

void CollectMixedCodes(const QByteArray& text, int nStart, int nEnd, const BbFontState& ref,
                       QByteArray& mixed)
{
    if (nStart > nEnd)
        std::swap(nStart, nEnd);
    AddUniqueCodes(RichText::MakeFontCodes(ref, RichText::GetFontAt(text, nStart + 1)), mixed);
    const int a = RichText::RawOffset(text, nStart);
    const int b = qMax(a, RichText::RawOffset(text, nEnd));
    const QByteArray part = text.mid(a, b - a);
    for (int i = 0; i < part.size();) {
        if (part.at(i) != RICH_TEXT_ESC) {
            ++i;
            continue;
        }
        const int nRun = RichText::RawOffset(part.mid(i), 0);
        AddUniqueCodes(RichText::MakeFontCodes(ref, RichText::GetFontAt(part.mid(i, nRun), 0, ref)), mixed);
        i += qMax(1, nRun);
    }
}
} // namespace

QList<BbRect> CQkbbDoc::SelectionRanges(bool bCurrentOtherwise) const
{
    const CQkbbData& d = m_data;
    QList<BbRect> ranges = d.arrRanges;
    BbRect r = d.rectSel;
    if (d.nSelMode != SEL_CELLS) {
        if (!bCurrentOtherwise)
            return ranges;
        r = BbRect{d.nCurCol, d.nCurRow, d.nCurCol, d.nCurRow};
    }
    ranges.append(
        BbRect{qMin(r.left, r.right), qMin(r.top, r.bottom), qMax(r.left, r.right), qMax(r.top, r.bottom)});
    return ranges;
}

void CQkbbDoc::PushFontUndo()
{
    const CQkbbData& d = m_data;
    BbUndoRecord record;
    if (d.nSelMode != SEL_CELLS) {
        record.nType = UNDO_CELL_TEXT;
        record.strData = d.arrCellText.value(d.nCurCol + d.nCurRow * d.nColNum);
        PushUndo(record, true, true, true);
        return;
    }
    const QList<BbRect> ranges = SelectionRanges(false);
    BbRect box = ranges.last();
    for (const BbRect& r : ranges)
        box = BbRect{qMin(box.left, r.left), qMin(box.top, r.top), qMax(box.right, r.right),
                     qMax(box.bottom, r.bottom)};
    record.nType = UNDO_BLOCK_TEXT;
    record.nCol = box.left;
    record.nRow = box.top;
    for (int r = box.top; r <= box.bottom; ++r)
        for (int c = box.left; c <= box.right; ++c)
            record.strData += d.arrCellText.value(c + r * d.nColNum) + (c == box.right ? '\n' : '\t');
    PushUndo(record, false, true, true);
}

bool CQkbbDoc::ApplyFontToSelection(const BbFontState& font, const QByteArray& strCodes)
{
    const Edit edit(*this, SelectionCells());
    CQkbbData& d = m_data;
    PushFontUndo();
    if (d.nSelMode != SEL_CELLS) {
        const QByteArray text = CellLayers::GetCellLayerText(m_data, d.nCurCol, d.nCurRow, nEditMode);
        CellLayers::SetCellLayerText(
            m_data, d.nCurCol, d.nCurRow,
            RichText::ApplyCodesToRange(text, d.nSelStart, d.nSelEnd, font, strCodes), nEditMode);
        return false;
    }
    for (const BbRect& r : SelectionRanges(false))
        for (int nRow = r.top; nRow <= r.bottom; ++nRow)
            for (int nCol = r.left; nCol <= r.right; ++nCol) {
                const QByteArray text = CellLayers::GetCellLayerText(m_data, nCol, nRow, nEditMode);
                CellLayers::SetCellLayerText(
                    m_data, nCol, nRow,
                    RichText::ApplyCodesToRange(text, 0, int(text.size()), font, strCodes), nEditMode);
            }
    return true;
}

void CQkbbDoc::GetSelFontState(BbFontState& font, QByteArray& mixed) const
{
    const CQkbbData& d = m_data;
    mixed.clear();
    const bool bCells = d.nSelMode == SEL_CELLS;
    const int nCol = bCells ? d.rectSel.left : d.nCurCol;
    const int nRow = bCells ? d.rectSel.top : d.nCurRow;
    const int nPos = bCells ? 0 : d.nSelMode == SEL_TEXT ? qMin(d.nSelStart, d.nSelEnd) + 1 : d.nCaretPos;
    const QByteArray text = CellLayers::GetCellLayerText(m_data, nCol, nRow, nEditMode);
    font = RichText::GetFontAt(text, nPos);
    if (!bCells && d.nSelStart == d.nSelEnd)
        return;
    if (d.nSelMode == SEL_TEXT) {
        CollectMixedCodes(text, d.nSelStart, d.nSelEnd, font, mixed);
        return;
    }
    for (const BbRect& r : SelectionRanges(false))
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x) {
                const QByteArray cell = CellLayers::GetCellLayerText(m_data, x, y, nEditMode);
                if (!cell.isEmpty())
                    CollectMixedCodes(cell, 0, int(cell.size()), font, mixed);
            }
}

void CQkbbDoc::GetNumFormatState(BbPair& format, bool& bSame)
{
    const CQkbbData& d = m_data;
    format = d.arrNumFormat.value(d.nCurCol + d.nCurRow * d.nColNum, BbPair{2, 2});
    bSame = true;
    for (const BbRect& r : SelectionRanges(true))
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x)
                if (!(d.arrNumFormat.value(x + y * d.nColNum, BbPair{2, 2}) == format))
                    bSame = false;
}

QByteArray CQkbbDoc::SetNumFormat(int nFirst, int nSecond, bool bApply)
{
    CQkbbData& d = m_data;
    QByteArray payload;
    if (!bApply)
        return payload;
    const BbPair pair{nFirst, nSecond};
    for (const BbRect& r : SelectionRanges(true))
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x) {
                const int nCell = x + y * d.nColNum;
                if (nCell < 0 || x < 0 || x >= d.nColNum)
                    continue;
                if (d.arrNumFormat.size() <= nCell)
                    d.arrNumFormat.resize(nCell + 1, BbPair{2, 2});
                const BbPair old = d.arrNumFormat[nCell];
                if (old == pair)
                    continue;
                payload += QByteArray::number(x) + ' ' + QByteArray::number(y) + ' ' +
                           QByteArray::number(old.first) + ' ' + QByteArray::number(old.second) + '\n';
                d.arrNumFormat[nCell] = pair;
            }
    return payload;
}

QByteArray CQkbbDoc::GetSelectionSumText()
{
    const CQkbbData& d = m_data;
    if (d.nSelMode == SEL_NONE)
        return {};
    QByteArray sum;
    BbRect r = d.rectSel;
    QList<BbRect> ranges = d.arrRanges;
    ranges.append(
        BbRect{qMin(r.left, r.right), qMin(r.top, r.bottom), qMax(r.left, r.right), qMax(r.top, r.bottom)});
    for (const BbRect& range : ranges)
        for (int y = range.top; y <= range.bottom; ++y)
            for (int x = range.left; x <= range.right; ++x) {
                QString text = FromGbk(StripRichCodes(CellLayers::GetCellLayerText(m_data, x, y, nEditMode)));
                TrimText(text, 3);
                if (!text.isEmpty() && IsNumberText(text, -1, -1))
                    sum += ToGbk(text) + '+';
            }
    if (sum.endsWith('+'))
        sum.chop(1);
    return sum;
}
