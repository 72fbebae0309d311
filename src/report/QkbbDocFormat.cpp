#include "report/QkbbDoc.h"

#include "common/QkString.h"
#include "platform/Gbk.h"
#include "report/RichText.h"

#include <climits>

namespace {
int RawOf(const QByteArray& text, int nVisible)
{
    QByteArray copy = text;
    return CQkbbDoc::CutFormatted(copy, nVisible);
}

QByteArray EscLetter(char c)
{
    return QByteArray(1, RICH_TEXT_ESC) + c;
}

bool IsCodeOverridden(const QByteArray& code, const QByteArray& strCodes)
{
    if (code.size() < 2)
        return false;
    const char c = code.at(1);
    if (strCodes.contains(EscLetter(c)))
        return true;
    if (uchar(c) >= uchar('O') || c < 'A' || c > 'J')
        return false;
    const char partner = (c - 'A') % 2 == 0 ? char(c + 1) : char(c - 1);
    return strCodes.contains(EscLetter(partner));
}

// The complete codes for strCodes: face, size and colour get their values.
QByteArray FillCodeValues(const BbFontState& font, const QByteArray& strCodes)
{
    QByteArray full = strCodes;
    const QByteArray end(1, RICH_TEXT_END);
    full.replace(EscLetter('O'), EscLetter('O') + font.face + end);
    full.replace(EscLetter('P'), EscLetter('P') + QByteArray::number(font.nHeight) + end);
    full.replace(EscLetter('Q'), EscLetter('Q') + QByteArray::number(font.nColour) + end);
    return full;
}

// mid without the codes that the new ones override; a value code without its
// FS or an ESC at the end stops the walk and the rest stays.
QByteArray StripOverriddenCodes(const QByteArray& mid, const QByteArray& strCodes)
{
    QByteArray out;
    int i = 0;
    while (i < mid.size()) {
        if (mid.at(i) != RICH_TEXT_ESC) {
            out += mid.at(i++);
            continue;
        }
        const int nLen = RichCodeLength(mid, i);
        if (nLen == 0) {
            out += mid.mid(i);
            break;
        }
        const QByteArray code = mid.mid(i, nLen);
        if (!IsCodeOverridden(code, strCodes))
            out += code;
        i += nLen;
    }
    return out;
}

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
    AddUniqueCodes(CQkbbDoc::MakeFontCodes(ref, CQkbbDoc::GetFontAt(text, nStart + 1)), mixed);
    const int a = RawOf(text, nStart);
    const int b = qMax(a, RawOf(text, nEnd));
    const QByteArray part = text.mid(a, b - a);
    for (int i = 0; i < part.size();) {
        if (part.at(i) != RICH_TEXT_ESC) {
            ++i;
            continue;
        }
        const int nRun = RawOf(part.mid(i), 0);
        AddUniqueCodes(CQkbbDoc::MakeFontCodes(ref, CQkbbDoc::GetFontAt(part.mid(i, nRun), 0, ref)), mixed);
        i += qMax(1, nRun);
    }
}
} // namespace

QByteArray CQkbbDoc::ApplyCodesToRange(const QByteArray& text, int nStart, int nEnd, const BbFontState& font,
                                       const QByteArray& strCodes)
{
    if (nStart > nEnd)
        std::swap(nStart, nEnd);
    const BbFontState after = GetFontAt(text, nEnd + 1);
    const int a = nStart <= 0 ? 0 : RawOf(text, nStart);
    const int b = qMax(a, RawOf(text, nEnd));
    QByteArray tail = text.mid(b);
    tail.remove(0, RawOf(tail, 0));
    QByteArray out =
        text.left(a) + FillCodeValues(font, strCodes) + StripOverriddenCodes(text.mid(a, b - a), strCodes);
    if (!tail.isEmpty())
        out += MakeFontCodes(GetFontAt(out, INT_MAX), after) + tail;
    const BbFontState first = GetFontAt(out, 0);
    return MakeFontCodes(BbFontState(), first) + out.mid(RawOf(out, 0));
}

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
        const QByteArray text = GetCellLayerText(d.nCurCol, d.nCurRow, nEditMode);
        SetCellLayerText(d.nCurCol, d.nCurRow,
                         ApplyCodesToRange(text, d.nSelStart, d.nSelEnd, font, strCodes));
        return false;
    }
    for (const BbRect& r : SelectionRanges(false))
        for (int nRow = r.top; nRow <= r.bottom; ++nRow)
            for (int nCol = r.left; nCol <= r.right; ++nCol) {
                const QByteArray text = GetCellLayerText(nCol, nRow, nEditMode);
                SetCellLayerText(nCol, nRow, ApplyCodesToRange(text, 0, int(text.size()), font, strCodes));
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
    const QByteArray text = GetCellLayerText(nCol, nRow, nEditMode);
    font = GetFontAt(text, nPos);
    if (!bCells && d.nSelStart == d.nSelEnd)
        return;
    if (d.nSelMode == SEL_TEXT) {
        CollectMixedCodes(text, d.nSelStart, d.nSelEnd, font, mixed);
        return;
    }
    for (const BbRect& r : SelectionRanges(false))
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x) {
                const QByteArray cell = GetCellLayerText(x, y, nEditMode);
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
                QString text = FromGbk(StripRichCodes(GetCellLayerText(x, y, nEditMode)));
                TrimText(text, 3);
                if (!text.isEmpty() && IsNumberText(text, -1, -1))
                    sum += ToGbk(text) + '+';
            }
    if (sum.endsWith('+'))
        sum.chop(1);
    return sum;
}
