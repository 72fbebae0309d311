#pragma once

#include <QString>

class FormCellHost;
class FormEditModel;
class FormLayout;

// The body cells that find, find next and replace walk: columns nLeft to
// nRight, rows nTop to nBottom.
struct FormSearchRange
{
    int nLeft = 0;
    int nTop = 0;
    int nRight = -1;
    int nBottom = -1;
    bool Contains(int nRow, int nCol) const
    {
        return nRow >= nTop && nRow <= nBottom && nCol >= nLeft && nCol <= nRight;
    }
};

// Walks through a form's body cells in row order for find and replace.
namespace FormSearch {

// The selected block when anchor and current cell are different body cells,
// else the whole body.
FormSearchRange RangeOf(const FormEditModel& edit, const FormLayout& layout);
bool Matches(const QString& strText, const QString& strFind, bool bWholeCell);

// The first matching cell after (nRow, nCol) in row order, wrapping at the
// range's end; the walk ends when it comes back to (nRow, nCol), which is
// examined only with bStartToo. A start outside the range walks the range
// once from its top-left cell. Cells beyond the body are skipped. True with
// the match in nRow, nCol.
bool FindNext(FormCellHost& host, const FormLayout& layout, const FormSearchRange& range, int& nRow,
              int& nCol, const QString& strFind, bool bWholeCell, bool bStartToo);

// Replaces strFind by strWith in every editable cell of the range whose text
// matches, when the cell's input type accepts the new text. The number of
// cells changed.
int ReplaceAll(FormCellHost& host, const FormLayout& layout, const FormSearchRange& range,
               const QString& strFind, const QString& strWith, bool bWholeCell);

} // namespace FormSearch
