// The cell-part operations of the report document: one layer of a cell
// string (parts joined by 0x01; codes only in part 0) read and written.
#include "common/QkNumber.h"
#include "common/QkString.h"
#include "platform/Gbk.h"
#include "report/BbCalcRun.h"
#include "report/QkbbDoc.h"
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
    const QByteArrayView part = CQkbbData::GetCellPartView(cell, 0);
    if (part.contains(RICH_TEXT_ESC))
        return !StripRichCodes(part.toByteArray()).replace(',', QByteArray()).isEmpty();
    return std::any_of(part.begin(), part.end(), [](char c) { return c != ','; });
}
} // namespace

QByteArray CQkbbDoc::StripCodes(const QByteArray& text)
{
    return StripRichCodes(text);
}

QByteArray CQkbbDoc::AddLeadingCodes(const QByteArray& source, const QByteArray& text)
{
    return leadingCodes(source) + text;
}

QByteArray CQkbbDoc::GetLayerText(const QByteArray& cell, int nLayer, bool bFormatted)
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
    return StripCodes(part0);
}

QByteArray CQkbbDoc::GetLayerPlainText(const QByteArray& cell, int nLayer)
{
    return StripCodes(CQkbbData::GetCellPart(cell, nLayer));
}

QByteArray CQkbbDoc::GetCellLayerText(int nCol, int nRow, int nLayer) const
{
    const QByteArray cell = m_data.arrCellText.value(nCol + nRow * m_data.nColNum);
    const QByteArray part0 = CQkbbData::GetCellPart(cell, 0);
    if (nLayer == 0)
        return part0;
    return AddLeadingCodes(part0, CQkbbData::GetCellPart(cell, nLayer));
}

QByteArray CQkbbDoc::GetCellShowText(int nCol, int nRow, bool bFormatted, bool bNumber) const
{
    const int nCell = nCol + nRow * m_data.nColNum;
    const QByteArray t = GetLayerText(m_data.arrCellText.value(nCell), nEditMode, bFormatted);
    if (!bNumber)
        return t;
    const BbPair format = m_data.arrNumFormat.value(nCell, BbPair{-1, -1});
    const int d = LeadingCodesLength(t);
    const QString v = FromGbk(t.mid(d));
    if (format.first < 0 || !IsNumberText(v, -1, -1))
        return t;
    return t.left(d) + ToGbk(FormatNumber(v.toDouble(), 0, format.first, format.second, false));
}

// A cell with a mother text keeps no child text, and typing a mother text
// into such a cell drops its child part. The other parts stay byte for byte.
void CQkbbDoc::SetLayerPart(QByteArray& cell, const QByteArray& text, int nLayer)
{
    Q_ASSERT(nLayer >= 0 && nLayer <= 3);
    QByteArray value = nLayer != 0 ? StripCodes(text) : text;
    if (nLayer == 0 || nLayer == 3) {
        const bool bHasMother = hasMotherText(cell);
        if (bHasMother && nLayer == 3)
            value.clear();
        if (bHasMother && nLayer == 0 && cell.count(CELL_PART_SEPARATOR) > 2)
            cell.truncate(cell.lastIndexOf(CELL_PART_SEPARATOR));
    }
    // The start of part nLayer, the parts missing before it added empty.
    qsizetype nStart = 0;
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

void CQkbbDoc::SetCellLayerText(int nCol, int nRow, const QByteArray& text)
{
    const int nCell = nCol + nRow * m_data.nColNum;
    if (nCell >= 0 && nCell < m_data.arrCellText.size())
        SetLayerPart(m_data.arrCellText[nCell], text, nEditMode);
}

void CQkbbDoc::GetLayerTexts(QList<QByteArray>& texts, int nLayer) const
{
    const int nCount = m_data.CellCount();
    if (nCount < 0)
        return;
    texts.resize(nCount);
    for (int i = 0; i < nCount; ++i)
        texts[i] = GetLayerPlainText(m_data.arrCellText.value(i), nLayer);
}

void CQkbbDoc::SetLayerTexts(const QList<QByteArray>& texts, int nLayer)
{
    if (texts.size() != m_data.CellCount())
        return;
    for (int i = 0; i < texts.size(); ++i) {
        QByteArray& cell = m_data.arrCellText[i];
        SetLayerPart(cell, nLayer == 0 ? AddLeadingCodes(cell, texts[i]) : texts[i], nLayer);
    }
}

bool CQkbbDoc::SetEditMode(int nMode)
{
    if (nEditMode == nMode)
        return false;
    nEditMode = nMode;
    Announce({CQkbbChange::Layer, {}});
    return true;
}

bool CQkbbDoc::ReplaceLayers(int nShowLayer, const QList<QPair<int, QList<QByteArray>>>& layers,
                             int nUndoType)
{
    const Edit edit(*this, {CQkbbChange::Layout, {}});
    const CQkbbData before(m_data);
    nEditMode = nShowLayer;
    for (const auto& [nLayer, texts] : layers)
        SetLayerTexts(texts, nLayer);
    return BbCompute::PushBlockUndo(*this, before, nUndoType);
}

void CQkbbDoc::ResetEditState()
{
    nEditMode = EDIT_MODE_MOTHER_TEXT;
    m_place.bIsChild = 0;
    m_data.varList.Clear();
    m_data.varList.m_nSoft = 3;
    m_data.varList.m_nNo = m_place.nNo;
    m_data.varList.m_nThird = 0;
    m_data.varList.SetDefaults();
    ResetChangeCounters();
}

void CQkbbDoc::ResetChangeCounters()
{
    arrChangeCount.fill(0);
    m_tools.bBold = m_tools.bItalic = m_tools.bUnderline = false;
    m_tools.nAlignH = m_tools.nAlignV = 0;
}
