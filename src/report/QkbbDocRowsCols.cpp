#include "report/QkbbDoc.h"

#include "report/QkbbData.h"

#include <QPoint>

#include <cmath>

namespace {
template <typename T> void fitSize(QList<T>& list, qsizetype nSize, const T& fill)
{
    if (list.size() != nSize)
        list.resize(nSize, fill);
}

// Every array sized to the counts, so that the surgery below never indexes
// outside one (a report read from an older table may be short).
void fitArrays(CQkbbData& d)
{
    fitSize(d.arrRowHeight, d.nRowNum, kNewRowHeight);
    fitSize(d.arrColWidth, d.nColNum, kNewColWidth);
    fitSize(d.arrLineStyle, d.GridCount(), kDefaultLineStyle);
    fitSize(d.arrLineColor, d.GridCount(), kDefaultLineColor);
    fitSize(d.arrBackColor, d.CellCount(), kDefaultBack);
    fitSize(d.arrAlign, d.CellCount(), BbPair());
    fitSize(d.arrSpanFrom, d.CellCount(), BbPair());
    fitSize(d.arrSpanTo, d.CellCount(), BbPair());
    fitSize(d.arrNumFormat, d.CellCount(), kDefaultNumFormat);
    fitSize(d.arrCellText, d.CellCount(), QByteArray());
}

// n copies of the nWidth elements starting at nFrom (or of fill when nFrom
// is negative) inserted at nAt.
template <typename T>
void insertCopies(QList<T>& list, qsizetype nAt, qsizetype nFrom, int nWidth, int n, const T& fill)
{
    QList<T> block;
    block.reserve(qsizetype(nWidth) * n);
    for (int k = 0; k < n; ++k)
        for (int i = 0; i < nWidth; ++i)
            block.append(nFrom < 0 ? fill : list[nFrom + i]);
    list = list.first(nAt) + block + list.sliced(nAt);
}

// In each of nRows rows of nWidth elements, n copies of the row's element
// nFrom (or fill when nFrom is negative) inserted at nAt; the list is built
// anew, as inserting row by row would move the whole tail once per row.
template <typename T>
void insertInRows(QList<T>& list, int nWidth, int nRows, int nAt, int n, int nFrom, const T& fill)
{
    QList<T> out;
    out.reserve(list.size() + qsizetype(nRows) * n);
    for (int r = 0; r < nRows; ++r) {
        const qsizetype nRow = qsizetype(r) * nWidth;
        out.append(list.mid(nRow, nAt));
        out.insert(out.size(), n, nFrom < 0 ? fill : list[nRow + nFrom]);
        out.append(list.mid(nRow + nAt, nWidth - nAt));
    }
    list = out;
}

// Removes nCount elements at nStart from each row of nWidth elements.
template <typename T> void removeColumns(QList<T>& list, int nWidth, int nRows, int nStart, int nCount)
{
    QList<T> out;
    out.reserve(qsizetype(nRows) * (nWidth - nCount));
    for (int r = 0; r < nRows; ++r) {
        const qsizetype nRow = qsizetype(r) * nWidth;
        out.append(list.mid(nRow, nStart));
        out.append(list.mid(nRow + nStart + nCount, nWidth - nStart - nCount));
    }
    list = out;
}

// A span member shrinks over a deletion of nCount from nStart.
void repairSpan(int& nFirst, int& nLast, int nStart, int nCount)
{
    if (nFirst >= nStart + nCount)
        nFirst -= nCount;
    else if (nFirst >= nStart)
        nFirst = nStart;
    if (nLast >= nStart + nCount)
        nLast -= nCount;
    else if (nLast >= nStart)
        nLast = nStart - 1;
}

// n rows inserted before nStart (a start outside the grid appends), copying
// the layout of the row at nStart, else of the last one, and empty.
void insertRows(CQkbbData& d, int nStart, int n)
{
    if (n <= 0)
        return;
    fitArrays(d);
    const int R = d.nRowNum, C = d.nColNum;
    if (nStart < 0 || nStart > R)
        nStart = R;
    const int t = nStart < R ? nStart : R - 1;
    for (int i = 0; i < d.CellCount(); ++i) {
        if (d.arrAlign[i].second <= 3)
            continue;
        if (d.arrSpanFrom[i].second > t)
            d.arrSpanFrom[i].second += n;
        if (d.arrSpanTo[i].second >= t)
            d.arrSpanTo[i].second += n;
    }
    d.nRowNum = R + n;
    d.arrRowHeight.insert(nStart, n, t >= 0 ? d.arrRowHeight[t] : kNewRowHeight);
    const qsizetype nPointAt = qsizetype(t + 1) * (C + 1);
    const qsizetype nPointFrom = t >= 0 ? qsizetype(t) * (C + 1) : -1;
    insertCopies(d.arrLineStyle, nPointAt, nPointFrom, C + 1, n, kDefaultLineStyle);
    insertCopies(d.arrLineColor, nPointAt, nPointFrom, C + 1, n, kDefaultLineColor);
    const qsizetype nCellAt = qsizetype(t + 1) * C;
    const qsizetype nCellFrom = t >= 0 ? qsizetype(t) * C : -1;
    insertCopies(d.arrBackColor, nCellAt, nCellFrom, C, n, kDefaultBack);
    insertCopies(d.arrAlign, nCellAt, nCellFrom, C, n, BbPair());
    insertCopies(d.arrSpanFrom, nCellAt, nCellFrom, C, n, BbPair());
    insertCopies(d.arrSpanTo, nCellAt, nCellFrom, C, n, BbPair());
    d.arrNumFormat.insert(qsizetype(nStart) * C, qsizetype(n) * C, kDefaultNumFormat);
    d.arrCellText.insert(qsizetype(nStart) * C, qsizetype(n) * C, QByteArray());
}

// n columns inserted as insertRows inserts rows.
void insertCols(CQkbbData& d, int nStart, int n)
{
    if (n <= 0)
        return;
    fitArrays(d);
    const int R = d.nRowNum, C = d.nColNum;
    if (nStart < 0 || nStart > C)
        nStart = C;
    const int t = nStart < C ? nStart : C - 1;
    for (int i = 0; i < d.CellCount(); ++i) {
        if (d.arrAlign[i].first <= 3)
            continue;
        if (d.arrSpanFrom[i].first > t)
            d.arrSpanFrom[i].first += n;
        if (d.arrSpanTo[i].first >= t)
            d.arrSpanTo[i].first += n;
    }
    d.arrColWidth.insert(nStart, n, t >= 0 ? d.arrColWidth[t] : kNewColWidth);
    insertInRows(d.arrLineStyle, C + 1, R + 1, t + 1, n, t, kDefaultLineStyle);
    insertInRows(d.arrLineColor, C + 1, R + 1, t + 1, n, t, kDefaultLineColor);
    insertInRows(d.arrBackColor, C, R, t + 1, n, t, kDefaultBack);
    insertInRows(d.arrAlign, C, R, t + 1, n, t, BbPair());
    insertInRows(d.arrSpanFrom, C, R, t + 1, n, t, BbPair());
    insertInRows(d.arrSpanTo, C, R, t + 1, n, t, BbPair());
    insertInRows(d.arrNumFormat, C, R, nStart, n, -1, kDefaultNumFormat);
    insertInRows(d.arrCellText, C, R, nStart, n, -1, QByteArray());
    d.nColNum = C + n;
}

// A cell position moved over a deletion, kept in the smaller grid.
void shiftCellAfterDelete(const CQkbbData& d, QPoint& pt, int a, int b, int c, int n)
{
    const auto shift = [](int x, int nStart, int nCount, int nSize) {
        if (x > nStart && x < nStart + nCount)
            x = nStart;
        else if (x >= nStart + nCount)
            x -= nCount;
        return qMax(0, qMin(x, nSize - 1));
    };
    pt.setX(shift(pt.x(), a, c, d.nColNum));
    pt.setY(shift(pt.y(), b, n, d.nRowNum));
}

// c columns from a and n rows from b deleted; a range that leaves the grid
// is ignored, spans shrink with it.
void deleteRowsCols(CQkbbData& d, int a, int b, int c, int n)
{
    const int R = d.nRowNum, C = d.nColNum;
    if (c < 0 || n < 0 || (c == 0 && n == 0) || a < 0 || b < 0 || (a >= C && b >= R) || a + c > C ||
        b + n > R)
        return;
    fitArrays(d);
    if (n > 0) {
        const qsizetype nCellAt = qsizetype(b) * C, nCells = qsizetype(n) * C;
        d.arrCellText.remove(nCellAt, nCells);
        d.arrAlign.remove(nCellAt, nCells);
        d.arrSpanFrom.remove(nCellAt, nCells);
        d.arrSpanTo.remove(nCellAt, nCells);
        d.arrBackColor.remove(nCellAt, nCells);
        d.arrNumFormat.remove(nCellAt, nCells);
        d.arrRowHeight.remove(b, n);
        d.arrLineStyle.remove(qsizetype(b) * (C + 1), qsizetype(n) * (C + 1));
        d.arrLineColor.remove(qsizetype(b) * (C + 1), qsizetype(n) * (C + 1));
    }
    const int nRows = R - n;
    if (c > 0) {
        d.arrColWidth.remove(a, c);
        removeColumns(d.arrCellText, C, nRows, a, c);
        removeColumns(d.arrAlign, C, nRows, a, c);
        removeColumns(d.arrSpanFrom, C, nRows, a, c);
        removeColumns(d.arrSpanTo, C, nRows, a, c);
        removeColumns(d.arrBackColor, C, nRows, a, c);
        removeColumns(d.arrNumFormat, C, nRows, a, c);
        removeColumns(d.arrLineStyle, C + 1, nRows + 1, a, c);
        removeColumns(d.arrLineColor, C + 1, nRows + 1, a, c);
    }
    d.nColNum = C - c;
    d.nRowNum = nRows;
    for (int i = 0; i < d.CellCount(); ++i) {
        BbPair& align = d.arrAlign[i];
        BbPair& from = d.arrSpanFrom[i];
        BbPair& to = d.arrSpanTo[i];
        if (align.first > 3)
            repairSpan(from.first, to.first, a, c);
        if (align.second > 3)
            repairSpan(from.second, to.second, b, n);
        if (align.first > 3 && from.first >= to.first) {
            align.first %= 4;
            from.first = to.first = 0;
        }
        if (align.second > 3 && from.second >= to.second) {
            align.second %= 4;
            from.second = to.second = 0;
        }
    }
    QPoint cur(d.nCurCol, d.nCurRow), anchor(d.rectSel.left, d.rectSel.top),
        corner(d.rectSel.right, d.rectSel.bottom);
    for (QPoint* p : {&cur, &anchor, &corner})
        shiftCellAfterDelete(d, *p, a, b, c, n);
    d.nCurCol = cur.x();
    d.nCurRow = cur.y();
    d.rectSel = BbRect{anchor.x(), anchor.y(), corner.x(), corner.y()};
    d.nSelMode = SEL_NONE;
}
} // namespace

void CQkbbDoc::ChangeRowsCols(bool bInsert, int nStartCol, int nStartRow, int nColCount, int nRowCount)
{
    const Edit edit(*this, {CQkbbChange::RowsCols, {}});
    const int nSign = bInsert ? 1 : -1;
    const StructureChange change{nStartCol, nStartRow, nSign * nColCount, nSign * nRowCount};
    m_undo.PushSnapshot(m_data, true);
    m_children.Add(change);
    BbUndoRecord record;
    record.nType = UNDO_STRUCTURE;
    record.layout = {{change.nCol, change.nRow, change.nColCount, change.nRowCount}};
    PushUndo(record, true, true, true);
    if (bInsert) {
        insertRows(m_data, nStartRow, nRowCount);
        insertCols(m_data, nStartCol, nColCount);
    } else {
        deleteRowsCols(m_data, nStartCol, nStartRow, nColCount, nRowCount);
    }
    // The extra ranges name cells of the grid as it was.
    m_data.arrRanges.clear();
}

bool CQkbbDoc::CanInsertRowsCols() const
{
    return m_data.nRowNum < kMaxReportRows && m_data.nColNum < kMaxReportCols && !bReadOnly;
}
