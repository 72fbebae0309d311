#pragma once

#include "ReportTestEdit.h"

#include "report/CellLayers.h"
#include "report/QkbbDoc.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

// From now on, every operation doc announces is followed by a check of its
// report's arrays against its grid.
inline void WatchInvariants(CQkbbDoc& doc)
{
    QObject::connect(&doc, &CQkbbDoc::changed, &doc,
                     [&doc] { EXPECT_EQ(doc.Data().checkInvariants(), QString()) << "after an operation"; });
}

// Sets the text of cell (nCol, nRow) of doc's report as a test's setup, in
// one edit of that cell.
inline void SetCellText(CQkbbDoc& doc, int nCol, int nRow, const QByteArray& text)
{
    const TestEdit edit(doc, {CQkbbChange::Cells, BbRect{nCol, nRow, nCol, nRow}});
    edit.Data().arrCellText[nCol + nRow * edit.Data().nColNum] = text;
}

// Sets the text of cell (nCol, nRow) in doc's edit layer as a test's setup
// (the other layers stay), in one edit of that cell.
inline void SetLayerText(CQkbbDoc& doc, int nCol, int nRow, const QByteArray& text)
{
    const TestEdit edit(doc, {CQkbbChange::Cells, BbRect{nCol, nRow, nCol, nRow}});
    CellLayers::SetCellLayerText(edit.Data(), nCol, nRow, text, doc.EditMode());
}
