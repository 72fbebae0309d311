#pragma once

#include "report/QkbbData.h"

// What an operation of the report document changed, as CQkbbDoc::changed
// announces it to every pane. A pane repaints its whole view on any change
// but Settings; the kind tells it whether to re-read its scroll sizes and the
// cell position it shows.
struct CQkbbChange
{
    enum Kind
    {
        Cells,     // texts or attributes of the cells in range
        RowsCols,  // rows or columns inserted, deleted or resized
        Selection, // the current cell, the caret, the selected cells or text
        Layer,     // the edit layer (mode)
        PrintMode, // printing by rows or by columns
        Layout,    // anything else of the report: every pane re-reads it
        Settings,  // the report's own settings (passwords, variables, names, scales): nothing a pane shows
    };

    Kind kind = Layout;
    BbRect range; // Cells: the cells changed, normalised
};

// The current cell, caret and selection of a report, to tell whether they moved.
struct CQkbbSelection
{
    explicit CQkbbSelection(const CQkbbContent& d)
        : nCurCol(d.nCurCol), nCurRow(d.nCurRow), nTextScroll(d.nTextScroll), nCaretPos(d.nCaretPos),
          nSelMode(d.nSelMode), arrRanges(d.arrRanges), rectSel(d.rectSel), nSelStart(d.nSelStart),
          nSelEnd(d.nSelEnd)
    {
    }
    friend bool operator==(const CQkbbSelection&, const CQkbbSelection&) = default;

    int nCurCol;
    int nCurRow;
    int nTextScroll;
    int nCaretPos;
    int nSelMode;
    QList<BbRect> arrRanges;
    BbRect rectSel;
    int nSelStart;
    int nSelEnd;
};
