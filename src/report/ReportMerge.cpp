/*
 * Finds the units that differ between base and theirs once, in the constructor, then applies that
 * list to a document, to undo records and to the saved copy. The table kFields says for each kind
 * how many units there are and how one is compared and copied; the constructor, TakeInto, Rebase
 * and Differ all go through it. Undo records have encodings of their own, so their values are
 * matched one by one with the help of Changed. If the object given to Rebase is also base, both
 * TakeInto must run first, since they compare with m_base.
 */
#include "report/ReportMerge.h"

#include "report/ReportText.h"

#include <iterator>

namespace {
// The values are indexes into kFields and the upper half of the keys in m_changedKeys, so a new
// kind needs its row at the same place there.
enum UnitKind : int
{
    kShape,
    kName,
    kReportNo,
    kPasswords,
    kPage,
    kZoom,
    kSumProgram,
    kVariables,
    kAlignment,
    kRowHeight,
    kColWidth,
    kLineStyle,
    kLineColor,
    kBackColor,
    kNumFormat,
    kText, // kText + n: the cell's layer n
    kChildText = kText + 3,
};

// How the units of one kind are counted, compared and copied.
struct UnitField
{
    int nKind;
    bool bGrid;                     // hangs on the grid's unitRows and columns
    int (*count)(const CQkbbData&); // units of the kind; null: one
    bool (*same)(const CQkbbData&, const CQkbbData&, int);
    // Null for kShape alone: TakeInto reports that kind as a conflict before it copies, and Rebase
    // copies single units only when the shape is unchanged.
    void (*copy)(const CQkbbData&, CQkbbData&, int);
};

template <auto... Members> bool sameAll(const CQkbbData& a, const CQkbbData& b, int)
{
    return ((a.*Members == b.*Members) && ...);
}

template <auto... Members> void copyAll(const CQkbbData& from, CQkbbData& to, int)
{
    ((to.*Members = from.*Members), ...);
}

// value(i) gives a default past the end, so a short array equals one that holds defaults there.
template <auto Member> bool sameAt(const CQkbbData& a, const CQkbbData& b, int i)
{
    return (a.*Member).value(i) == (b.*Member).value(i);
}

template <auto Member> void copyAt(const CQkbbData& from, CQkbbData& to, int i)
{
    if (i < (to.*Member).size())
        (to.*Member)[i] = (from.*Member).value(i);
}

QByteArrayView mergeLayerOf(const CQkbbData& d, int nCell, int nLayer)
{
    return nCell < d.arrCellText.size() ? CQkbbData::GetCellPartView(d.arrCellText[nCell], nLayer)
                                        : QByteArrayView();
}

// The cell's layer replaced by value, every other layer left as it is.
void mergeSetLayer(QByteArray& cell, int nLayer, QByteArrayView value)
{
    QList<QByteArray> parts = cell.split(CELL_PART_SEPARATOR);
    // Clearing a layer the cell does not have would only append empty parts and change the cell's
    // bytes for nothing.
    if (nLayer >= parts.size() && value.isEmpty())
        return;
    // Layer 2 set to x in a cell that has just layer 0, a, gives the parts a, empty, x.
    while (parts.size() <= nLayer)
        parts.append(QByteArray());
    parts[nLayer] = value.toByteArray();
    cell = parts.join(CELL_PART_SEPARATOR);
}

template <int L> bool sameLayer(const CQkbbData& a, const CQkbbData& b, int i)
{
    return mergeLayerOf(a, i, L) == mergeLayerOf(b, i, L);
}

template <int L> void copyLayer(const CQkbbData& from, CQkbbData& to, int i)
{
    if (i < to.arrCellText.size())
        mergeSetLayer(to.arrCellText[i], L, mergeLayerOf(from, i, L));
}

int unitRows(const CQkbbData& d)
{
    return d.nRowNum;
}

int unitCols(const CQkbbData& d)
{
    return d.nColNum;
}

int unitPoints(const CQkbbData& d)
{
    return d.GridCount();
}

int unitCells(const CQkbbData& d)
{
    return d.CellCount();
}

using C = CQkbbContent;

// In the order of UnitKind.
constexpr UnitField kFields[] = {
    {kShape, false, nullptr, sameAll<&C::nRowNum, &C::nColNum>, nullptr},
    {kName, false, nullptr, sameAll<&C::sNa, &C::sCopyRight>, copyAll<&C::sNa, &C::sCopyRight>},
    {kReportNo, false, nullptr, sameAll<&C::srptNo>, copyAll<&C::srptNo>},
    {kPasswords, false, nullptr, sameAll<&C::sWritePsd, &C::sReadPsd>, copyAll<&C::sWritePsd, &C::sReadPsd>},
    {kPage, false, nullptr,
     sameAll<&C::rectBound, &C::rectStatic, &C::sizePaper, &C::bIsRowFirst, &C::nLpFact, &C::arrColBreaks,
             &C::arrRowBreaks>,
     copyAll<&C::rectBound, &C::rectStatic, &C::sizePaper, &C::bIsRowFirst, &C::nLpFact, &C::arrColBreaks,
             &C::arrRowBreaks>},
    {kZoom, false, nullptr, sameAll<&C::nScrFact>, copyAll<&C::nScrFact>},
    {kSumProgram, false, nullptr, sameAll<&C::sSumProgram>, copyAll<&C::sSumProgram>},
    {kVariables, false, nullptr, sameAll<&CQkbbData::varList>, copyAll<&CQkbbData::varList>},
    {kAlignment, true, nullptr, sameAll<&C::arrAlign, &C::arrSpanFrom, &C::arrSpanTo>,
     copyAll<&C::arrAlign, &C::arrSpanFrom, &C::arrSpanTo>},
    {kRowHeight, true, unitRows, sameAt<&C::arrRowHeight>, copyAt<&C::arrRowHeight>},
    {kColWidth, true, unitCols, sameAt<&C::arrColWidth>, copyAt<&C::arrColWidth>},
    {kLineStyle, true, unitPoints, sameAt<&C::arrLineStyle>, copyAt<&C::arrLineStyle>},
    {kLineColor, true, unitPoints, sameAt<&C::arrLineColor>, copyAt<&C::arrLineColor>},
    {kBackColor, true, unitCells, sameAt<&C::arrBackColor>, copyAt<&C::arrBackColor>},
    {kNumFormat, true, unitCells, sameAt<&C::arrNumFormat>, copyAt<&C::arrNumFormat>},
    {kText + 0, true, unitCells, sameLayer<0>, copyLayer<0>},
    {kText + 1, true, unitCells, sameLayer<1>, copyLayer<1>},
    {kText + 2, true, unitCells, sameLayer<2>, copyLayer<2>},
    {kText + 3, true, unitCells, sameLayer<3>, copyLayer<3>},
};

constexpr bool inUnitKindOrder()
{
    for (int i = 0; i < int(std::size(kFields)); ++i)
        if (kFields[i].nKind != i)
            return false;
    return true;
}
// Lets the code write kFields[kind] without a search: the build stops when a row is missing or out
// of place.
static_assert(std::size(kFields) == kChildText + 1 && inUnitKindOrder());

bool sameGrid(const CQkbbData& a, const CQkbbData& b)
{
    return kFields[kShape].same(a, b, 0);
}

// The kind sits in the upper 32 bits and the index in the lower, so no two units share a key: kind
// 9 with index 4 gives 9 * 2^32 + 4.
quint64 unitKey(int nKind, int nIndex)
{
    return quint64(nKind) << 32 | quint32(nIndex);
}
} // namespace

ReportMerge::ReportMerge(const CQkbbData& base, const CQkbbData& theirs, bool bMother, bool bChild)
    : m_base(base), m_theirs(theirs), m_bChild(bChild)
{
    const bool bSameGrid = sameGrid(base, theirs);
    for (const UnitField& field : kFields) {
        const bool bMerged = field.nKind == kShape       ? bMother || bChild
                             : field.nKind == kChildText ? bChild
                                                         : bMother;
        // Between two grids one index names different cells, so grid kinds are skipped and the
        // kShape unit stands for them; kinds off the grid are still compared.
        if (!bMerged || (field.bGrid && !bSameGrid))
            continue;
        const int nCount = field.count ? field.count(theirs) : 1;
        for (int i = 0; i < nCount; ++i)
            if (!field.same(base, theirs, i)) {
                m_changed.append({field.nKind, i});
                m_changedKeys.insert(unitKey(field.nKind, i));
            }
    }
}

bool ReportMerge::Changed(int nKind, int nIndex) const
{
    return m_changedKeys.contains(unitKey(nKind, nIndex));
}

// If base has a row height of 50 and theirs 60, a target of 50 becomes 60, one of 60 stays without
// a conflict, and one of 70 stays and is returned.
QList<ReportMerge::Unit> ReportMerge::TakeInto(CQkbbData& target) const
{
    QList<Unit> conflicts;
    const bool bSameGrid = sameGrid(target, m_base);
    for (const Unit& unit : m_changed) {
        const UnitField& field = kFields[unit.nKind];
        // Tested before any comparison: the shape has no copy function, and an index into another
        // grid would hit the wrong cell.
        if (unit.nKind == kShape || (field.bGrid && !bSameGrid))
            conflicts.append(unit);
        else if (field.same(target, m_base, unit.nIndex))
            field.copy(m_theirs, target, unit.nIndex);
        else if (!field.same(target, m_theirs, unit.nIndex))
            conflicts.append(unit);
    }
    return conflicts;
}

void ReportMerge::Rebase(CQkbbData& saved) const
{
    if (!Changed(kShape, 0)) {
        // Copied without the comparison TakeInto makes: saved is to match the store, whatever it
        // held before.
        for (const Unit& unit : m_changed)
            kFields[unit.nKind].copy(m_theirs, saved, unit.nIndex);
        return;
    }
    // Another grid: the report as theirs holds it, but for what was not written.
    const QString strTable = saved.sTableName;
    saved.AssignWithVariables(m_theirs);
    saved.sTableName = strTable;
    // When no child table was written, the child text that came with theirs does not count as
    // saved and is emptied in each cell.
    if (!m_bChild)
        for (QByteArray& cell : saved.arrCellText)
            mergeSetLayer(cell, EDIT_MODE_CHILD_TEXT, {});
}

// Replaces only values that still equal base's. When theirs has another grid, m_changed holds no
// grid kind, so Changed is false for each value and the record stays as it is.
void ReportMerge::TakeInto(BbUndoRecord& record, int nColNum) const
{
    switch (record.nType) {
    case UNDO_CELL_TEXT:
    case UNDO_TYPING:
        // The column must lie inside the row: with 5 columns, column 2 of row 3 is cell 17, but
        // column 7 of row 2 would come to 17 as well.
        if (record.nCol >= 0 && record.nCol < nColNum && record.nRow >= 0)
            TakeIntoCell(record.strData, record.nCol + record.nRow * nColNum);
        break;
    case UNDO_BLOCK_TEXT:
    case UNDO_CALCULATION:
    case UNDO_AUDIT:
        TakeIntoBlock(record, nColNum);
        break;
    case UNDO_SIZES:
    case UNDO_ALIGNMENT:
    case UNDO_LINES:
    case UNDO_NUMBER_FORMAT:
        TakeIntoLayout(record, nColNum);
        break;
    default:
        break;
    }
}

void ReportMerge::TakeIntoCell(QByteArray& cell, int nCell) const
{
    // Changed comes first because it is false for an index outside the grid, so the arrays are not
    // read there. Each layer is decided by itself: a record that edits layer 0 can still take
    // theirs for layer 1.
    for (int nLayer = 0; nLayer < 4; ++nLayer)
        if (Changed(kText + nLayer, nCell) &&
            CQkbbData::GetCellPartView(cell, nLayer) == mergeLayerOf(m_base, nCell, nLayer))
            mergeSetLayer(cell, nLayer, mergeLayerOf(m_theirs, nCell, nLayer));
}

// Block text: a piece a cell (CQkbbData::BlockPiece), tabs between them, a
// line feed after each row, 0x03 for a cell left alone.
void ReportMerge::TakeIntoBlock(BbUndoRecord& record, int nColNum) const
{
    if (record.nCol < 0 || record.nRow < 0)
        return;
    QList<QByteArray> lines = record.strData.split('\n');
    for (int r = 0; r < lines.size(); ++r) {
        QList<QByteArray> pieces = lines[r].split('\t');
        // Pieces beyond the last column have no cell and go back unchanged; without the bound
        // their index would run into the next row.
        for (int c = 0; c < pieces.size() && record.nCol + c < nColNum; ++c)
            if (pieces[c] != QByteArrayView(&CELL_UNCHANGED, 1)) {
                QByteArray cell = CQkbbData::BlockCell(pieces[c]);
                TakeIntoCell(cell, record.nCol + c + (record.nRow + r) * nColNum);
                pieces[c] = CQkbbData::BlockPiece(cell);
            }
        lines[r] = pieces.join('\t');
    }
    record.strData = lines.join('\n');
}

void ReportMerge::TakeIntoLayout(BbUndoRecord& record, int nColNum) const
{
    for (BbLayoutValue& value : record.layout)
        TakeIntoValue(record.nType, value, nColNum);
}

void ReportMerge::TakeIntoValue(int nType, BbLayoutValue& v, int nColNum) const
{
    const auto takeInt = [this](int nKind, QList<int> C::*member, int nAt, int& value) {
        if (Changed(nKind, nAt) && (m_base.*member).value(nAt) == value)
            value = (m_theirs.*member).value(nAt);
    };
    // nUnit: the unit's index, which for the alignment (one unit) is not the cell's.
    const auto takePair = [this](int nKind, int nUnit, QList<BbPair> C::*member, int nAt, int& a, int& b) {
        // Both halves must equal base's before either is replaced, so a pair is never mixed from
        // two sources.
        if (!Changed(nKind, nUnit) || !((m_base.*member).value(nAt) == BbPair{a, b}))
            return;
        const BbPair theirs = (m_theirs.*member).value(nAt);
        a = theirs.first;
        b = theirs.second;
    };
    static QList<BbPair> C::*const alignments[] = {&C::arrAlign, &C::arrSpanFrom, &C::arrSpanTo};
    switch (nType) {
    case UNDO_SIZES:
        if (v.nKind == 0 || v.nKind == 1)
            takeInt(v.nKind == 0 ? kColWidth : kRowHeight, v.nKind == 0 ? &C::arrColWidth : &C::arrRowHeight,
                    v.nAt, v.a);
        break;
    case UNDO_ALIGNMENT:
        if (v.nKind >= 0 && v.nKind <= 2)
            takePair(kAlignment, 0, alignments[v.nKind], v.nAt, v.a, v.b);
        break;
    case UNDO_LINES:
        if (v.nKind == 0 || v.nKind == 1)
            takePair(v.nKind == 0 ? kLineStyle : kLineColor, v.nAt,
                     v.nKind == 0 ? &C::arrLineStyle : &C::arrLineColor, v.nAt, v.a, v.b);
        else if (v.nKind == 2)
            takeInt(kBackColor, &C::arrBackColor, v.nAt, v.a);
        break;
    case UNDO_NUMBER_FORMAT:
        // For this type nKind carries the column and nAt the row: 2 and 3 in 5 columns give cell
        // 17.
        if (v.nKind >= 0 && v.nKind < nColNum && v.nAt >= 0) {
            const int nCell = v.nKind + v.nAt * nColNum;
            takePair(kNumFormat, nCell, &C::arrNumFormat, nCell, v.a, v.b);
        }
        break;
    default:
        break;
    }
}

// Different grids count as a difference at once, so same() is not asked about cells that do not
// correspond.
bool ReportMerge::Differ(const CQkbbData& a, const CQkbbData& b, const Unit& unit)
{
    const UnitField& field = kFields[unit.nKind];
    return (field.bGrid && !sameGrid(a, b)) || !field.same(a, b, unit.nIndex);
}

QString ReportMerge::Name(const Unit& unit, int nColNum)
{
    const int i = unit.nIndex;
    // Cells are numbered row by row: index 17 in 5 columns is row 3, column 2, both counted from
    // 0. Without columns the name stays empty, which avoids a division by zero.
    const QString strCell = nColNum > 0 ? CellName(i / nColNum, i % nColNum) : QString();
    switch (unit.nKind) {
    case kShape:
        return QStringLiteral("行栏数");
    case kName:
        return QStringLiteral("表名");
    case kReportNo:
        return QStringLiteral("上报表号");
    case kPasswords:
        return QStringLiteral("密码");
    case kPage:
        return QStringLiteral("页面设置");
    case kZoom:
        return QStringLiteral("显示比例");
    case kSumProgram:
        return QStringLiteral("汇总程序");
    case kVariables:
        return QStringLiteral("变量");
    case kAlignment:
        return QStringLiteral("对齐方式");
    case kRowHeight:
        return QStringLiteral("第%1行的行高").arg(i + 1);
    case kColWidth:
        return QStringLiteral("第%1栏的栏宽").arg(i + 1);
    case kLineStyle:
    case kLineColor:
        return QStringLiteral("表格线");
    case kBackColor:
        return QStringLiteral("单元格%1的背景色").arg(strCell);
    case kNumFormat:
        return QStringLiteral("单元格%1的数字格式").arg(strCell);
    default:
        // What remains are the text layers, counted from kText, so kText + 3 asks for the name of
        // layer 3.
        return QStringLiteral("单元格%1的%2").arg(strCell, LayerName(unit.nKind - kText));
    }
}
