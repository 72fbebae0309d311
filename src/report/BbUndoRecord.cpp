/*
 * Compares two snapshots of a report and stores the old values of whatever differs, so that
 * putting the record back restores the earlier layout. The loops run over the grid of now and use
 * the same index in both snapshots, so before must have the same columns and rows. List entries
 * are read with value(), which makes an entry past the end count as zero instead of failing. The
 * type is set even when the result is false.
 */
#include "report/BbUndoRecord.h"

#include "report/QkbbData.h"

bool BbUndoRecord::TakeSizes(const CQkbbData& before, const CQkbbData& now)
{
    const QList<int>& widths = before.arrColWidth;
    const QList<int>& heights = before.arrRowHeight;
    layout.clear();
    for (int i = 0; i < now.nColNum; ++i)
        if (widths.value(i) != now.arrColWidth.value(i))
            layout.append({0, i, widths.value(i), 0});
    for (int i = 0; i < now.nRowNum; ++i)
        if (heights.value(i) != now.arrRowHeight.value(i))
            layout.append({1, i, heights.value(i), 0});
    nType = UNDO_SIZES;
    return !layout.isEmpty();
}

bool BbUndoRecord::TakeAlignment(const CQkbbData& before, const CQkbbData& now)
{
    layout.clear();
    // The position in these arrays is stored as nKind, so both must keep the order alignment,
    // span-from, span-to.
    const QList<BbPair>* copies[] = {&before.arrAlign, &before.arrSpanFrom, &before.arrSpanTo};
    const QList<BbPair>* present[] = {&now.arrAlign, &now.arrSpanFrom, &now.arrSpanTo};
    for (int i = 0; i < now.CellCount(); ++i)
        for (int k = 0; k < 3; ++k) {
            const BbPair old = copies[k]->value(i);
            if (!(old == present[k]->value(i)))
                layout.append({k, i, old.first, old.second});
        }
    nType = UNDO_ALIGNMENT;
    return !layout.isEmpty();
}

bool BbUndoRecord::TakeLines(const CQkbbData& before, const CQkbbData& now)
{
    const QList<BbPair>& styles = before.arrLineStyle;
    const QList<BbPair>& colours = before.arrLineColor;
    const QList<int>& backs = before.arrBackColor;
    layout.clear();
    for (int r = 0; r <= now.nRowNum; ++r)
        for (int c = 0; c <= now.nColNum; ++c) {
            // Lines belong to grid points, one more per row and column than cells, hence the <= in
            // both loops. With 3 columns, r = 1 and c = 2 give point 2 + 1 * 4 = 6 but cell 2 + 1
            // * 3 = 5.
            const int nPoint = c + r * (now.nColNum + 1);
            const BbPair style = styles.value(nPoint);
            if (!(style == now.arrLineStyle.value(nPoint)))
                layout.append({0, nPoint, style.first, style.second});
            const BbPair colour = colours.value(nPoint);
            if (!(colour == now.arrLineColor.value(nPoint)))
                layout.append({1, nPoint, colour.first, colour.second});
            const int nCell = c + r * now.nColNum;
            if (c < now.nColNum && r < now.nRowNum && backs.value(nCell) != now.arrBackColor.value(nCell))
                layout.append({2, nCell, backs.value(nCell), 0});
        }
    nType = UNDO_LINES;
    return !layout.isEmpty();
}
