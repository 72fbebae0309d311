// Each kind of the report document's undo records putting its state back,
// and the table of kinds by record type.
#include "report/QkbbDocUndoKind.h"

#include "report/GrowingList.h"
#include "report/QkbbChildren.h"
#include "report/QkbbData.h"
#include "report/QkbbUndoStack.h"
#include "report/ReportSelection.h"

#include <algorithm>
#include <iterator>

namespace {
// The payload's lines of whole numbers, read until a line too short to hold
// a record (nMinLength bytes) or the end; each padded with zeros to nFields.
QList<QList<int>> payloadLines(const QByteArray& payload, int nMinLength, int nFields = 0)
{
    QList<QList<int>> lines;
    for (const QByteArray& line : payload.split('\n')) {
        if (line.size() < nMinLength)
            break;
        QList<int> values;
        for (const QByteArray& field : line.simplified().split(' '))
            values.append(field.toInt());
        while (values.size() < nFields)
            values.append(0);
        lines.append(values);
    }
    return lines;
}

// The current cell and caret the record was made at.
void takeRecordCell(CQkbbData& d, const BbUndoRecord& record)
{
    d.nCurCol = record.nCol;
    d.nCurRow = record.nRow;
    d.nCaretPos = record.nCaretPos;
}

bool applyCellText(BbUndoRecord& record, const CQkbbUndoScope& scope)
{
    CQkbbData& d = scope.data;
    const int nCell = record.nCol + record.nRow * d.nColNum;
    if (record.nCol < 0 || record.nCol >= d.nColNum || nCell < 0 || nCell >= d.arrCellText.size())
        return false;
    const QByteArray present = d.arrCellText[nCell];
    d.arrCellText[nCell] = record.strData;
    takeRecordCell(d, record);
    record.strData = present;
    return true;
}

bool applyRangeText(BbUndoRecord& record, const CQkbbUndoScope& scope)
{
    CQkbbData& d = scope.data;
    record.strData = d.CopyRangeText(record.strData, record.nCol, record.nRow);
    if (record.strData.isEmpty())
        return false;
    takeRecordCell(d, record);
    d.nCaretPos = 0;
    CReportSelection::Collapse(d);
    return true;
}

// Each line of the payload put back by put, then the record turned by take
// into the reverse of what changed.
template <typename Put>
bool applyLayout(BbUndoRecord& record, CQkbbData& d, int nMinLength, int nFields, Put put,
                 bool (BbUndoRecord::*take)(const CQkbbData&, const CQkbbData&))
{
    const CQkbbData before(d);
    for (const QList<int>& values : payloadLines(record.strData, nMinLength, nFields))
        put(values);
    takeRecordCell(d, record);
    (record.*take)(before, d);
    return true;
}

bool applySizes(BbUndoRecord& record, const CQkbbUndoScope& scope)
{
    CQkbbData& d = scope.data;
    const auto put = [&d](const QList<int>& v) {
        if (v.size() >= 3 && (v[0] == 0 || v[0] == 1))
            SetGrowing(v[0] == 0 ? d.arrColWidth : d.arrRowHeight, v[1], v[2]);
    };
    return applyLayout(record, d, 2, 0, put, &BbUndoRecord::TakeSizes);
}

bool applyAlignment(BbUndoRecord& record, const CQkbbUndoScope& scope)
{
    CQkbbData& d = scope.data;
    const auto put = [&d](const QList<int>& v) {
        QList<BbPair>* arrays[] = {&d.arrAlign, &d.arrSpanFrom, &d.arrSpanTo};
        if (v[0] >= 0 && v[0] <= 2)
            SetGrowing(*arrays[v[0]], v[1], BbPair{v[2], v[3]});
    };
    return applyLayout(record, d, 3, 4, put, &BbUndoRecord::TakeAlignment);
}

bool applyLines(BbUndoRecord& record, const CQkbbUndoScope& scope)
{
    CQkbbData& d = scope.data;
    const auto put = [&d](const QList<int>& v) {
        if (v[0] == 0 || v[0] == 1)
            SetGrowing(v[0] == 0 ? d.arrLineStyle : d.arrLineColor, v[1], BbPair{v[2], v[3]});
        else if (v[0] == 2)
            SetGrowing(d.arrBackColor, v[1], v[2]);
    };
    return applyLayout(record, d, 3, 4, put, &BbUndoRecord::TakeLines);
}

bool applyNumberFormats(BbUndoRecord& record, const CQkbbUndoScope& scope)
{
    CQkbbData& d = scope.data;
    QByteArray reverse;
    const QList<QByteArray> lines = record.strData.split('\n');
    // The part after the last line feed is no complete line.
    for (qsizetype i = 0; i + 1 < lines.size() && !lines[i].isEmpty(); ++i) {
        const QList<QByteArray> fields = lines[i].simplified().split(' ');
        const int nCol = fields.value(0).toInt();
        const int nRow = fields.value(1).toInt();
        const BbPair pair{fields.size() > 2 ? fields[2].toInt() : 2,
                          fields.size() > 3 ? fields[3].toInt() : 2};
        if (nCol + nRow * d.nColNum >= 0)
            reverse += SwapNumberFormat(d, nCol, nRow, pair);
    }
    if (reverse.isEmpty())
        return false;
    record.strData = reverse;
    return true;
}

// The report comes back whole from the snapshot filed with the record; the
// change goes from (or back into) what the child tables still have to take.
bool applyStructure(BbUndoRecord& record, const CQkbbUndoScope& scope)
{
    const QList<int> values = payloadLines(record.strData + '\n', 1).value(0);
    const StructureChange change{values.value(0), values.value(1), values.value(2), values.value(3)};
    CQkbbData snapshot;
    if (!scope.stack.PopSnapshot(snapshot, scope.bUndo))
        return false;
    if (scope.bUndo)
        scope.children.Withdraw(change);
    else
        scope.children.Add(change);
    scope.stack.PushSnapshot(scope.data, !scope.bUndo);
    scope.data = snapshot;
    return true;
}

// A text of edit layer nMode: its layer, and the mother-text layer also as the child's.
void countLayer(CQkbbUndoKind::Counts& counts, int nMode, int nStep)
{
    if (nMode >= 0 && nMode < 4)
        counts[nMode] += nStep;
    if (nMode == EDIT_MODE_MOTHER_TEXT)
        counts[3] += nStep;
}

using Counts = CQkbbUndoKind::Counts;

// Counter n + 1 belongs to type n of 0 to 6.
const CQkbbUndoKind kKinds[] = {
    {UNDO_CELL_TEXT, applyCellText, true,
     [](Counts& c, int nMode, bool, int nStep) {
         countLayer(c, nMode, nStep);
         c[UNDO_CELL_TEXT + 1] += nStep;
     }},
    {UNDO_TYPING, applyCellText, true,
     [](Counts& c, int nMode, bool, int nStep) {
         countLayer(c, nMode, nStep);
         c[UNDO_TYPING + 1] += nStep;
     }},
    {UNDO_BLOCK_TEXT, applyRangeText, false,
     [](Counts& c, int nMode, bool, int nStep) {
         countLayer(c, nMode, nStep);
         c[UNDO_BLOCK_TEXT + 1] += nStep;
     }},
    {UNDO_SIZES, applySizes, true, [](Counts& c, int, bool, int nStep) { c[UNDO_SIZES + 1] += nStep; }},
    {UNDO_ALIGNMENT, applyAlignment, true,
     [](Counts& c, int, bool, int nStep) { c[UNDO_ALIGNMENT + 1] += nStep; }},
    {UNDO_LINES, applyLines, true, [](Counts& c, int, bool, int nStep) { c[UNDO_LINES + 1] += nStep; }},
    {UNDO_NUMBER_FORMAT, applyNumberFormats, true,
     [](Counts& c, int, bool, int nStep) { c[UNDO_NUMBER_FORMAT + 1] += nStep; }},
    // A structure change counts through the pending changes of the child tables.
    {UNDO_STRUCTURE, applyStructure, true, [](Counts&, int, bool, int) {}},
    {UNDO_CALCULATION, applyRangeText, false,
     [](Counts& c, int, bool bChild, int nStep) {
         c[1] += nStep;
         c[bChild ? 3 : 0] += nStep;
     }},
    {UNDO_AUDIT, applyRangeText, false, [](Counts& c, int, bool, int nStep) { c[2] += nStep; }},
};
} // namespace

QByteArray SwapNumberFormat(CQkbbData& d, int nCol, int nRow, const BbPair& pair)
{
    const int nCell = nCol + nRow * d.nColNum;
    if (nCell >= d.arrNumFormat.size())
        d.arrNumFormat.resize(nCell + 1, BbPair{2, 2});
    const BbPair present = d.arrNumFormat[nCell];
    if (present == pair)
        return {};
    d.arrNumFormat[nCell] = pair;
    return QByteArray::number(nCol) + ' ' + QByteArray::number(nRow) + ' ' +
           QByteArray::number(present.first) + ' ' + QByteArray::number(present.second) + '\n';
}

const CQkbbUndoKind* CQkbbUndoKind::Of(int nType)
{
    const auto it = std::find_if(std::begin(kKinds), std::end(kKinds),
                                 [nType](const CQkbbUndoKind& k) { return k.nType == nType; });
    return it == std::end(kKinds) ? nullptr : &*it;
}
