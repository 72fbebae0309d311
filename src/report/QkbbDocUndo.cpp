#include "report/QkbbDoc.h"

#include "report/GrowingList.h"

#include <QList>

namespace {
// The payload's lines of whole numbers, read until a line too short to hold
// a record (nMinLength bytes) or the end.
QList<QList<int>> readLines(const QByteArray& payload, int nMinLength)
{
    QList<QList<int>> lines;
    for (const QByteArray& line : payload.split('\n')) {
        if (line.size() < nMinLength)
            break;
        QList<int> values;
        for (const QByteArray& field : line.simplified().split(' '))
            values.append(field.toInt());
        lines.append(values);
    }
    return lines;
}

QByteArray line(std::initializer_list<int> values)
{
    QByteArray text;
    for (const int n : values)
        text += QByteArray::number(n) + ' ';
    text.chop(1);
    return text + '\n';
}
} // namespace

void CQkbbDoc::PushUndo(BbUndoRecord record, bool bTakeCell, bool bToUndo, bool bClearRedo)
{
    if (bToUndo && bClearRedo)
        m_undo.ClearRedo();
    if (bTakeCell) {
        record.nCaretPos = m_data.nCaretPos;
        record.nCol = m_data.nCurCol;
        record.nRow = m_data.nCurRow;
    }
    record.nEditMode = nEditMode;
    m_undo.Push(record, bToUndo);
    if (record.nType != UNDO_STRUCTURE)
        UpdateChangeCounters(bToUndo, record.nEditMode, record.nType);
}

bool CQkbbDoc::PopUndo(BbUndoRecord& record, bool bFromUndo)
{
    return m_undo.Pop(record, bFromUndo);
}

void CQkbbDoc::CommitTyping()
{
    m_undo.CloseTyping();
}

void CQkbbDoc::UpdateChangeCounters(bool bToUndo, int nMode, int nType)
{
    if (bReadOnly)
        return;
    const int d = bToUndo ? 1 : -1;
    auto layer = [&] {
        if (nMode >= 0 && nMode < 4)
            arrChangeCount[nMode] += d;
        if (nMode == EDIT_MODE_MOTHER_TEXT)
            arrChangeCount[3] += d;
    };
    switch (nType) {
    case UNDO_CELL_TEXT:
    case UNDO_TYPING:
    case UNDO_BLOCK_TEXT:
        layer();
        arrChangeCount[nType + 1] += d;
        break;
    case UNDO_SIZES:
    case UNDO_ALIGNMENT:
    case UNDO_LINES:
    case UNDO_NUMBER_FORMAT:
        arrChangeCount[nType + 1] += d;
        break;
    case UNDO_CALCULATION:
        arrChangeCount[1] += d;
        arrChangeCount[m_place.bIsChild ? 3 : 0] += d;
        break;
    case UNDO_AUDIT:
        arrChangeCount[2] += d;
        break;
    default:
        break;
    }
}

bool CQkbbDoc::BuildSizeUndo(const QList<int>& widths, const QList<int>& heights, BbUndoRecord& record) const
{
    record.strData.clear();
    for (int i = 0; i < m_data.nColNum; ++i)
        if (widths.value(i) != m_data.arrColWidth.value(i))
            record.strData += line({0, i, widths.value(i)});
    for (int i = 0; i < m_data.nRowNum; ++i)
        if (heights.value(i) != m_data.arrRowHeight.value(i))
            record.strData += line({1, i, heights.value(i)});
    record.nType = UNDO_SIZES;
    return !record.strData.isEmpty();
}

void CQkbbDoc::ApplySizeUndo(const BbUndoRecord& record)
{
    for (const QList<int>& values : readLines(record.strData, 2)) {
        if (values.size() < 3)
            continue;
        if (values[0] == 0)
            SetGrowing(m_data.arrColWidth, values[1], values[2]);
        else if (values[0] == 1)
            SetGrowing(m_data.arrRowHeight, values[1], values[2]);
    }
    m_data.nCurCol = record.nCol;
    m_data.nCurRow = record.nRow;
    m_data.nCaretPos = record.nCaretPos;
}

bool CQkbbDoc::CanUndo() const
{
    return m_data.nRowNum > 0 && m_data.nColNum > 0 && !m_undo.UndoRecords().isEmpty() && !bReadOnly;
}

bool CQkbbDoc::CanRedo() const
{
    return !m_undo.RedoRecords().isEmpty() && !bReadOnly;
}

bool CQkbbDoc::UndoRedo(bool bUndo)
{
    const Edit edit(*this, {CQkbbChange::Layout, {}});
    BbUndoRecord record;
    if (!PopUndo(record, bUndo))
        return false;
    nEditMode = record.nEditMode;
    switch (record.nType) {
    case UNDO_CELL_TEXT:
    case UNDO_TYPING:
        return undoCellText(record, bUndo);
    case UNDO_BLOCK_TEXT:
    case UNDO_CALCULATION:
    case UNDO_AUDIT:
        return undoRangeText(record, bUndo);
    case UNDO_SIZES:
        return undoSizes(record, bUndo);
    case UNDO_ALIGNMENT:
        return undoAlignment(record, bUndo);
    case UNDO_LINES:
        return undoLines(record, bUndo);
    case UNDO_NUMBER_FORMAT:
        return undoNumberFormats(record, bUndo);
    case UNDO_STRUCTURE:
        return undoSnapshot(record, bUndo);
    default:
        return false;
    }
}

bool CQkbbDoc::undoCellText(BbUndoRecord& record, bool bUndo)
{
    const int nCell = record.nCol + record.nRow * m_data.nColNum;
    if (record.nCol < 0 || record.nCol >= m_data.nColNum || nCell < 0 || nCell >= m_data.arrCellText.size())
        return false;
    const QByteArray present = m_data.arrCellText[nCell];
    m_data.arrCellText[nCell] = record.strData;
    m_data.nCaretPos = record.nCaretPos;
    m_data.nCurCol = record.nCol;
    m_data.nCurRow = record.nRow;
    record.strData = present;
    PushUndo(record, true, !bUndo, false);
    return true;
}

bool CQkbbDoc::undoRangeText(BbUndoRecord& record, bool bUndo)
{
    record.strData = m_data.CopyRangeText(record.strData, record.nCol, record.nRow);
    if (record.strData.isEmpty())
        return false;
    m_data.nCurCol = record.nCol;
    m_data.nCurRow = record.nRow;
    m_data.nCaretPos = 0;
    m_data.rectSel = BbRect{record.nCol, record.nRow, record.nCol, record.nRow};
    m_data.nSelStart = m_data.nSelEnd = 0;
    m_data.nSelMode = SEL_NONE;
    PushUndo(record, false, !bUndo, false);
    return true;
}

bool CQkbbDoc::undoSizes(BbUndoRecord& record, bool bUndo)
{
    const QList<int> widths = m_data.arrColWidth;
    const QList<int> heights = m_data.arrRowHeight;
    ApplySizeUndo(record);
    BuildSizeUndo(widths, heights, record);
    PushUndo(record, true, !bUndo, false);
    return true;
}

bool CQkbbDoc::undoNumberFormats(BbUndoRecord& record, bool bUndo)
{
    QByteArray reverse;
    const QList<QByteArray> lines = record.strData.split('\n');
    // The part after the last line feed is no complete line.
    for (qsizetype i = 0; i + 1 < lines.size() && !lines[i].isEmpty(); ++i) {
        const QList<QByteArray> fields = lines[i].simplified().split(' ');
        const int nCol = fields.value(0).toInt();
        const int nRow = fields.value(1).toInt();
        const BbPair pair{fields.size() > 2 ? fields[2].toInt() : 2,
                          fields.size() > 3 ? fields[3].toInt() : 2};
        const int nCell = nCol + nRow * m_data.nColNum;
        if (nCell < 0)
            continue;
        if (nCell >= m_data.arrNumFormat.size())
            m_data.arrNumFormat.resize(nCell + 1, BbPair{2, 2});
        const BbPair present = m_data.arrNumFormat[nCell];
        if (present == pair)
            continue;
        reverse += line({nCol, nRow, present.first, present.second});
        m_data.arrNumFormat[nCell] = pair;
    }
    if (reverse.isEmpty())
        return false;
    record.strData = reverse;
    PushUndo(record, true, !bUndo, false);
    return true;
}

bool CQkbbDoc::undoSnapshot(BbUndoRecord& record, bool bUndo)
{
    const QList<int> values = readLines(record.strData + '\n', 1).value(0);
    const StructureChange change{values.value(0), values.value(1), values.value(2), values.value(3)};
    CQkbbData snapshot;
    if (!m_undo.PopSnapshot(snapshot, bUndo))
        return false;
    if (bUndo)
        m_children.Withdraw(change);
    else
        m_children.Add(change);
    m_undo.PushSnapshot(m_data, !bUndo);
    m_data = snapshot;
    PushUndo(record, true, !bUndo, false);
    return true;
}
