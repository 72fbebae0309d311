/*
 * Writes layout changes as text into undo records and puts them back. The Build methods compare
 * copies of the arrays taken before a change with the present ones and store the old value
 * wherever they differ. The Apply methods read those lines into the arrays and restore the cell
 * and caret. undoAlignment and undoLines join both halves, so that a record played back becomes
 * its own reverse.
 */
#include "report/QkbbDoc.h"

#include "report/GrowingList.h"

namespace {
QByteArray line(int nKind, int nIndex, int a, int b)
{
    // Kind, index and two values: line(1, 42, 3, 0) gives "1 42 3 0" and a line feed. readLines
    // depends on this order.
    return QByteArray::number(nKind) + ' ' + QByteArray::number(nIndex) + ' ' + QByteArray::number(a) + ' ' +
           QByteArray::number(b) + '\n';
}

// Lines of four numbers up to the first shorter than 3 bytes.
QList<QList<int>> readLines(const QByteArray& payload)
{
    QList<QList<int>> lines;
    for (const QByteArray& text : payload.split('\n')) {
        // The line feed ending the last line leaves an empty piece after the split, which stops
        // the loop here.
        if (text.size() < 3)
            break;
        QList<int> values;
        for (const QByteArray& field : text.simplified().split(' '))
            values.append(field.toInt());
        // Callers index v[0] to v[3] without a check, so a short line is filled up with zeros.
        while (values.size() < 4)
            values.append(0);
        lines.append(values);
    }
    return lines;
}
} // namespace

bool CQkbbDoc::BuildAlignUndo(const QList<BbPair>& align, const QList<BbPair>& spanFrom,
                              const QList<BbPair>& spanTo, BbUndoRecord& record) const
{
    const CQkbbData& d = m_data;
    record.strData.clear();
    const QList<BbPair>* copies[] = {&align, &spanFrom, &spanTo};
    const QList<BbPair>* present[] = {&d.arrAlign, &d.arrSpanFrom, &d.arrSpanTo};
    for (int i = 0; i < d.CellCount(); ++i)
        for (int k = 0; k < 3; ++k) {
            // value() gives a default pair past the end of a list, so arrays of different lengths
            // can be compared cell by cell.
            const BbPair old = copies[k]->value(i);
            // The number k written here selects the array again in ApplyAlignUndo, so both must
            // list the three arrays in the same order.
            if (!(old == present[k]->value(i)))
                record.strData += line(k, i, old.first, old.second);
        }
    record.nType = UNDO_ALIGNMENT;
    return !record.strData.isEmpty();
}

void CQkbbDoc::ApplyAlignUndo(const BbUndoRecord& record)
{
    CQkbbData& d = m_data;
    QList<BbPair>* arrays[] = {&d.arrAlign, &d.arrSpanFrom, &d.arrSpanTo};
    for (const QList<int>& v : readLines(record.strData))
        if (v[0] >= 0 && v[0] <= 2)
            SetGrowing(*arrays[v[0]], v[1], BbPair{v[2], v[3]});
    d.nCurCol = record.nCol;
    d.nCurRow = record.nRow;
    d.nCaretPos = record.nCaretPos;
}

bool CQkbbDoc::BuildLineUndo(const QList<BbPair>& styles, const QList<BbPair>& colours,
                             const QList<int>& backs, BbUndoRecord& record) const
{
    const CQkbbData& d = m_data;
    record.strData.clear();
    // Runs one past the last row and column, since lines belong to the grid's corner points: 3
    // columns and 2 rows have 4 * 3 = 12 of them.
    for (int r = 0; r <= d.nRowNum; ++r)
        for (int c = 0; c <= d.nColNum; ++c) {
            const int nPoint = c + r * (d.nColNum + 1);
            const BbPair style = styles.value(nPoint);
            if (!(style == d.arrLineStyle.value(nPoint)))
                record.strData += line(0, nPoint, style.first, style.second);
            const BbPair colour = colours.value(nPoint);
            if (!(colour == d.arrLineColor.value(nPoint)))
                record.strData += line(1, nPoint, colour.first, colour.second);
            // Points and cells count differently: with 3 columns, point (1, 1) is 1 + 1 * 4 = 5
            // but cell (1, 1) is 1 + 1 * 3 = 4. The extra last row and column have no cell, hence
            // the bounds in the test below.
            const int nCell = c + r * d.nColNum;
            if (c < d.nColNum && r < d.nRowNum && backs.value(nCell) != d.arrBackColor.value(nCell))
                record.strData += line(2, nCell, backs.value(nCell), 0);
        }
    record.nType = UNDO_LINES;
    return !record.strData.isEmpty();
}

void CQkbbDoc::ApplyLineUndo(const BbUndoRecord& record)
{
    CQkbbData& d = m_data;
    for (const QList<int>& v : readLines(record.strData)) {
        if (v[0] == 0)
            SetGrowing(d.arrLineStyle, v[1], BbPair{v[2], v[3]});
        else if (v[0] == 1)
            SetGrowing(d.arrLineColor, v[1], BbPair{v[2], v[3]});
        else if (v[0] == 2)
            SetGrowing(d.arrBackColor, v[1], v[2]);
    }
    d.nCurCol = record.nCol;
    d.nCurRow = record.nRow;
    d.nCaretPos = record.nCaretPos;
}

bool CQkbbDoc::undoAlignment(BbUndoRecord& record, bool bUndo)
{
    // Copied before anything is applied; they are the state the reverse record has to lead back
    // to.
    const QList<BbPair> align = m_data.arrAlign;
    const QList<BbPair> spanFrom = m_data.arrSpanFrom;
    const QList<BbPair> spanTo = m_data.arrSpanTo;
    ApplyAlignUndo(record);
    // Clears and refills the same record, so it has to follow ApplyAlignUndo, which still reads
    // the old lines.
    BuildAlignUndo(align, spanFrom, spanTo, record);
    PushUndo(record, true, !bUndo, false);
    return true;
}

bool CQkbbDoc::undoLines(BbUndoRecord& record, bool bUndo)
{
    const QList<BbPair> styles = m_data.arrLineStyle;
    const QList<BbPair> colours = m_data.arrLineColor;
    const QList<int> backs = m_data.arrBackColor;
    ApplyLineUndo(record);
    BuildLineUndo(styles, colours, backs, record);
    // Takes the cell and caret that ApplyLineUndo has just restored. An undo files the reverse for
    // redo and a redo files it for undo, with the remaining redo records kept.
    PushUndo(record, true, !bUndo, false);
    return true;
}
