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

// Each layout value put back by put, then the record turned by take into
// the reverse of what changed.
template <typename Put>
bool applyLayout(BbUndoRecord& record, CQkbbData& d, Put put,
                 bool (BbUndoRecord::*take)(const CQkbbData&, const CQkbbData&))
{
    const CQkbbData before(d);
    for (const BbLayoutValue& v : std::as_const(record.layout))
        put(v);
    takeRecordCell(d, record);
    (record.*take)(before, d);
    return true;
}

bool applySizes(BbUndoRecord& record, const CQkbbUndoScope& scope)
{
    CQkbbData& d = scope.data;
    const auto put = [&d](const BbLayoutValue& v) {
        if (v.nKind == 0 || v.nKind == 1)
            SetGrowing(v.nKind == 0 ? d.arrColWidth : d.arrRowHeight, v.nAt, v.a);
    };
    return applyLayout(record, d, put, &BbUndoRecord::TakeSizes);
}

bool applyAlignment(BbUndoRecord& record, const CQkbbUndoScope& scope)
{
    CQkbbData& d = scope.data;
    const auto put = [&d](const BbLayoutValue& v) {
        QList<BbPair>* arrays[] = {&d.arrAlign, &d.arrSpanFrom, &d.arrSpanTo};
        if (v.nKind >= 0 && v.nKind <= 2)
            SetGrowing(*arrays[v.nKind], v.nAt, BbPair{v.a, v.b});
    };
    return applyLayout(record, d, put, &BbUndoRecord::TakeAlignment);
}

bool applyLines(BbUndoRecord& record, const CQkbbUndoScope& scope)
{
    CQkbbData& d = scope.data;
    const auto put = [&d](const BbLayoutValue& v) {
        if (v.nKind == 0 || v.nKind == 1)
            SetGrowing(v.nKind == 0 ? d.arrLineStyle : d.arrLineColor, v.nAt, BbPair{v.a, v.b});
        else if (v.nKind == 2)
            SetGrowing(d.arrBackColor, v.nAt, v.a);
    };
    return applyLayout(record, d, put, &BbUndoRecord::TakeLines);
}

bool applyNumberFormats(BbUndoRecord& record, const CQkbbUndoScope& scope)
{
    CQkbbData& d = scope.data;
    QList<BbLayoutValue> reverse;
    for (const BbLayoutValue& v : std::as_const(record.layout))
        if (v.nKind >= 0 && v.nKind < d.nColNum && v.nAt >= 0)
            SwapNumberFormat(d, v.nKind, v.nAt, BbPair{v.a, v.b}, reverse);
    if (reverse.isEmpty())
        return false;
    record.layout = reverse;
    return true;
}

// The report comes back whole from the snapshot filed with the record; the
// change goes from (or back into) what the child tables still have to take.
// The settings no undo record holds stay as they are now: a snapshot taken
// before the report was named, given passwords or a new page would otherwise
// take those back, and the next save store that. Fixed rows and page breaks
// count rows and columns, so they go with the snapshot's shape.
void keepSettings(CQkbbData& snapshot, const CQkbbData& now)
{
    snapshot.sTableName = now.sTableName;
    snapshot.srptNo = now.srptNo;
    snapshot.sSumProgram = now.sSumProgram;
    snapshot.sNa = now.sNa;
    snapshot.sCopyRight = now.sCopyRight;
    snapshot.sWritePsd = now.sWritePsd;
    snapshot.sReadPsd = now.sReadPsd;
    snapshot.rectBound = now.rectBound;
    snapshot.sizePaper = now.sizePaper;
    snapshot.bIsRowFirst = now.bIsRowFirst;
    snapshot.nScrFact = now.nScrFact;
    snapshot.nLpFact = now.nLpFact;
}

bool applyStructure(BbUndoRecord& record, const CQkbbUndoScope& scope)
{
    const BbLayoutValue v = record.layout.value(0);
    const StructureChange change{v.nKind, v.nAt, v.a, v.b};
    CQkbbData snapshot;
    if (!scope.stack.PopSnapshot(snapshot, scope.bUndo))
        return false;
    if (scope.bUndo)
        scope.children.Withdraw(change);
    else
        scope.children.Add(change);
    scope.stack.PushSnapshot(scope.data, !scope.bUndo);
    keepSettings(snapshot, scope.data);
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

void SwapNumberFormat(CQkbbData& d, int nCol, int nRow, const BbPair& pair, QList<BbLayoutValue>& reverse)
{
    const int nCell = nCol + nRow * d.nColNum;
    if (nCell >= d.arrNumFormat.size())
        d.arrNumFormat.resize(nCell + 1, BbPair{2, 2});
    const BbPair present = d.arrNumFormat[nCell];
    if (present == pair)
        return;
    d.arrNumFormat[nCell] = pair;
    reverse.append({nCol, nRow, present.first, present.second});
}

const CQkbbUndoKind* CQkbbUndoKind::Of(int nType)
{
    const auto it = std::find_if(std::begin(kKinds), std::end(kKinds),
                                 [nType](const CQkbbUndoKind& k) { return k.nType == nType; });
    return it == std::end(kKinds) ? nullptr : &*it;
}
