/*
 * Splits a cell string into its layers, reads one of them for display or editing, and writes one
 * back without disturbing its neighbours. Writes to a report end in SetLayerPart, which works on
 * the cell in place and keeps the rule between mother text (part 0) and child text (part 3). Reads
 * take the font codes from the front of part 0 and put them before another layer's text, since the
 * other layers are stored without codes.
 */
#include "report/CellLayers.h"

#include "common/QkNumber.h"
#include "common/QkString.h"
#include "platform/Gbk.h"
#include "report/QkbbData.h"
#include "report/RichText.h"

#include <algorithm>

namespace {
QByteArray leadingCodes(const QByteArray& text)
{
    return text.left(LeadingCodesLength(text));
}

// Part 0 holds more than codes and commas. A whole table is written cell by
// cell: a part without codes is looked at in place.
bool hasMotherText(const QByteArray& cell)
{
    // The view points into cell without copying; a copy is made only when codes have to be
    // stripped.
    const QByteArrayView part = CQkbbData::GetCellPartView(cell, 0);
    if (part.contains(RICH_TEXT_ESC))
        return !StripRichCodes(part.toByteArray()).replace(',', QByteArray()).isEmpty();
    return std::any_of(part.begin(), part.end(), [](char c) { return c != ','; });
}
} // namespace

namespace CellLayers {
QByteArray AddLeadingCodes(const QByteArray& source, const QByteArray& text)
{
    return leadingCodes(source) + text;
}

QByteArray GetLayerText(const QByteArray& cell, int nLayer, bool bFormatted)
{
    const QByteArray part0 = CQkbbData::GetCellPart(cell, 0);
    const QByteArray part = CQkbbData::GetCellPart(cell, nLayer);
    if (bFormatted) {
        if (nLayer == 0 || part.isEmpty())
            return part0;
        return AddLeadingCodes(part0, part);
    }
    if (nLayer != 0 && !part.isEmpty())
        return part;
    return StripRichCodes(part0);
}

QByteArray GetLayerPlainText(const QByteArray& cell, int nLayer)
{
    return StripRichCodes(CQkbbData::GetCellPart(cell, nLayer));
}

void SetLayerPart(QByteArray& cell, const QByteArray& text, int nLayer)
{
    Q_ASSERT(nLayer >= 0 && nLayer <= 3);
    // Stripping codes from the layers above 0 is what lets readers prepend part 0's leading codes
    // without doubling them.
    QByteArray value = nLayer != 0 ? StripRichCodes(text) : text;
    // A part never holds the byte that ends it: what followed would become the next layers.
    value.replace(CELL_PART_SEPARATOR, QByteArray());
    if (nLayer == 0 || nLayer == 3) {
        const bool bHasMother = hasMotherText(cell);
        if (bHasMother && nLayer == 3)
            value.clear();
        // More than two separators mean that a child part exists. Writing layer 0 of a cell with
        // parts A, b, c, d cuts at the last separator and leaves A, b, c. The cut comes before the
        // offsets below are computed, as it shortens the cell.
        if (bHasMother && nLayer == 0 && cell.count(CELL_PART_SEPARATOR) > 2)
            cell.truncate(cell.lastIndexOf(CELL_PART_SEPARATOR));
    }
    // The start of part nLayer, the parts missing before it added empty.
    qsizetype nStart = 0;
    // For layer 2 of a cell holding just "A", the first pass appends a separator and sets nStart
    // to 2, the second appends another and sets it to 3, so the new part goes in at the end.
    for (int i = 0; i < nLayer; ++i) {
        const qsizetype nSeparator = cell.indexOf(CELL_PART_SEPARATOR, nStart);
        if (nSeparator < 0)
            cell.append(CELL_PART_SEPARATOR);
        nStart = nSeparator < 0 ? cell.size() : nSeparator + 1;
    }
    const qsizetype nEnd = cell.indexOf(CELL_PART_SEPARATOR, nStart);
    const qsizetype nLength = (nEnd < 0 ? cell.size() : nEnd) - nStart;
    // A part written again unchanged leaves the cell shared.
    if (QByteArrayView(cell).sliced(nStart, nLength) != value)
        cell.replace(nStart, nLength, value);
}

QByteArray GetCellLayerText(const CQkbbData& d, int nCol, int nRow, int nLayer)
{
    const QByteArray cell = d.arrCellText.value(nCol + nRow * d.nColNum);
    const QByteArray part0 = CQkbbData::GetCellPart(cell, 0);
    if (nLayer == 0)
        return part0;
    return AddLeadingCodes(part0, CQkbbData::GetCellPart(cell, nLayer));
}

QByteArray GetCellShowText(const CQkbbData& d, int nCol, int nRow, int nLayer, bool bFormatted, bool bNumber)
{
    const int nCell = nCol + nRow * d.nColNum;
    const QByteArray t = GetLayerText(d.arrCellText.value(nCell), nLayer, bFormatted);
    if (!bNumber)
        return t;
    // A cell without an entry gets (-1, -1), which the test below treats as text and leaves
    // unformatted.
    const BbPair format = d.arrNumFormat.value(nCell, BbPair{-1, -1});
    const int nCodes = LeadingCodesLength(t);
    const QString v = FromGbk(t.mid(nCodes));
    if (format.first < 0 || !IsNumberText(v, -1, -1))
        return t;
    // The leading codes are put back as bytes, so a formatted number keeps its font.
    return t.left(nCodes) + ToGbk(FormatNumber(v.toDouble(), 0, format.first, format.second, false));
}

void SetCellLayerText(CQkbbData& d, int nCol, int nRow, const QByteArray& text, int nLayer)
{
    const int nCell = nCol + nRow * d.nColNum;
    if (nCell >= 0 && nCell < d.arrCellText.size())
        SetLayerPart(d.arrCellText[nCell], text, nLayer);
}

void SetLayerTexts(CQkbbData& d, const QList<QByteArray>& texts, int nLayer)
{
    if (texts.size() != d.CellCount())
        return;
    for (int i = 0; i < texts.size(); ++i) {
        QByteArray& cell = d.arrCellText[i];
        // Passing the whole cell as the source works because its leading codes are those of part
        // 0. The joined text is built before SetLayerPart changes the cell.
        SetLayerPart(cell, nLayer == 0 ? AddLeadingCodes(cell, texts[i]) : texts[i], nLayer);
    }
}
} // namespace CellLayers
