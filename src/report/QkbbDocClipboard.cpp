#include "report/QkbbDoc.h"

#include "report/CellLayers.h"
#include "report/ReportSelection.h"
#include "report/RichText.h"
#include "report/RichTextEdit.h"

#include <algorithm>

namespace {
// "\r\n", "\n\r" and "\r" become "\n".
QByteArray normalizeBreaks(QByteArray text)
{
    text.replace("\r\n", "\n").replace("\n\r", "\n").replace('\r', '\n');
    return text;
}

// A cell of another program's text without its codes and control bytes,
// which would become formatting, or a separator that moves the rest into
// another layer of the cell; page marks are plain text. A code left
// unfinished loses its escape byte only, so the text after it stays.
QByteArray foreignCell(const QByteArray& cell)
{
    QByteArray kept;
    for (int pos = 0; pos < cell.size();) {
        if (cell.at(pos) == RICH_TEXT_ESC) {
            pos += std::max(1, RichCodeLength(cell, pos));
            continue;
        }
        const char c = cell.at(pos++);
        if ((uchar(c) >= 0x20 && c != 0x7F) || c == PAGE_NUMBER_MARK || c == PAGE_COUNT_MARK)
            kept += c;
    }
    return kept;
}

// The rows of a table text and the cells of each; a last line without its
// line break counts as a row, an empty rest after the last one does not.
QList<QList<QByteArray>> splitTable(const QByteArray& text)
{
    QList<QByteArray> lines = text.split('\n');
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    QList<QList<QByteArray>> rows;
    for (const QByteArray& line : lines)
        rows.append(line.split('\t'));
    return rows;
}
} // namespace

QByteArray CQkbbDoc::CopySelection(QByteArray& block)
{
    m_selection.Clamp();
    const CQkbbData& d = m_data;
    if (d.nSelMode == SEL_NONE || !d.arrRanges.isEmpty() || d.nRowNum <= 0 || d.nColNum <= 0)
        return {};
    if (d.nSelMode == SEL_TEXT) {
        if (d.nSelStart == d.nSelEnd)
            return {};
        QByteArray text = CellLayers::GetCellLayerText(m_data, d.nCurCol, d.nCurRow, nEditMode);
        return StripRichCodes(RichText::CutRange(text, d.nSelStart, d.nSelEnd));
    }
    block.clear();
    QByteArray plain;
    const int nLeft = qMin(d.rectSel.left, d.rectSel.right), nRight = qMax(d.rectSel.left, d.rectSel.right);
    const int nTop = qMin(d.rectSel.top, d.rectSel.bottom), nBottom = qMax(d.rectSel.top, d.rectSel.bottom);
    for (int r = nTop; r <= nBottom; ++r)
        for (int c = nLeft; c <= nRight; ++c) {
            const QByteArray text = CellLayers::GetCellLayerText(m_data, c, r, nEditMode);
            const char cEnd = c == nRight ? '\n' : '\t';
            block += text + cEnd;
            plain += StripRichCodes(text) + cEnd;
        }
    return plain;
}

bool CQkbbDoc::DeleteSelection()
{
    const Edit edit(*this, {CQkbbChange::Cells, CReportSelection(m_data, nEditMode).Box()});
    CQkbbData& d = m_data;
    if (bReadOnly || d.nRowNum <= 0 || d.nColNum <= 0)
        return false;
    if (d.nSelMode == SEL_TEXT)
        return DeleteSelectedText();
    if (d.nSelMode != SEL_CELLS)
        return false;
    CReportSelection::Clamp(d);
    const CQkbbData before = d;
    const int nLeft = qMin(d.rectSel.left, d.rectSel.right), nRight = qMax(d.rectSel.left, d.rectSel.right);
    const int nTop = qMin(d.rectSel.top, d.rectSel.bottom), nBottom = qMax(d.rectSel.top, d.rectSel.bottom);
    for (int r = nTop; r <= nBottom; ++r)
        for (int c = nLeft; c <= nRight; ++c)
            CellLayers::SetCellLayerText(m_data, c, r, QByteArray(), nEditMode);
    d.nCurCol = nLeft;
    d.nCurRow = nTop;
    d.nCaretPos = 0;
    CReportSelection::Collapse(d);
    return PushBlockUndo(before, UNDO_BLOCK_TEXT);
}

// A clipboard text often lacks the line break after its last line; it is
// given one so that its last row is pasted too.
bool CQkbbDoc::PasteText(QByteArray text, QByteArray& block)
{
    const Edit edit(*this, {CQkbbChange::Cells,
                            BbRect{m_data.nCurCol, m_data.nCurRow, m_data.nColNum - 1, m_data.nRowNum - 1}});
    CQkbbData& d = m_data;
    if (bReadOnly || d.nRowNum <= 0 || d.nColNum <= 0 || CurrentCellHidden())
        return false;
    bool bChanged = false;
    d.arrRanges.clear(); // ended with the selection, as by typing
    if (d.nSelMode == SEL_TEXT)
        bChanged = DeleteSelection();
    else if (d.nSelMode == SEL_CELLS) {
        CReportSelection::Collapse(d);
        return false;
    }
    text = normalizeBreaks(text);
    if (!text.isEmpty() && !text.endsWith('\n'))
        text += '\n';
    // The report's own block, its page marks and codes kept; any other text
    // is split first, so that no code can run over a tab or a line break.
    const bool bOwnBlock = !block.isEmpty() && StripRichCodes(block) == text;
    if (!bOwnBlock)
        block.clear();
    QList<QList<QByteArray>> table = splitTable(text);
    if (!bOwnBlock)
        for (QList<QByteArray>& row : table)
            for (QByteArray& cell : row)
                cell = foreignCell(cell);
    if (table.isEmpty() || table.first().isEmpty())
        return bChanged;
    if (table.size() == 1 && table.first().size() == 1) {
        BbUndoRecord record;
        record.strData = d.arrCellText.value(d.nCurCol + d.nCurRow * d.nColNum);
        PushUndo(record, true, true, true);
        QByteArray layer = CellLayers::GetCellLayerText(m_data, d.nCurCol, d.nCurRow, nEditMode);
        RichText::InsertAtCaret(layer, table.first().first(), d.nCaretPos);
        CellLayers::SetCellLayerText(m_data, d.nCurCol, d.nCurRow, layer, nEditMode);
        d.nSelMode = SEL_NONE;
        d.nSelStart = d.nSelEnd = d.nCaretPos;
        return true;
    }
    const CQkbbData before = d;
    const QList<QList<QByteArray>> source = bOwnBlock ? splitTable(block) : table;
    const int nCols = int(table.first().size());
    for (int r = 0; r < table.size() && d.nCurRow + r < d.nRowNum; ++r)
        for (int c = 0; c < nCols && d.nCurCol + c < d.nColNum; ++c)
            CellLayers::SetCellLayerText(m_data, d.nCurCol + c, d.nCurRow + r, source.value(r).value(c),
                                         nEditMode);
    d.nCaretPos = 0;
    CReportSelection::Collapse(d);
    return PushBlockUndo(before, UNDO_BLOCK_TEXT) || bChanged;
}
