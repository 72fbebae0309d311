/*
 * Gives the format tests a document with a made-up report, ways to place its selection, and access
 * to single array entries by column and row. A test calls open first, because the index helpers
 * take the column count from the document's current data. The plain accessors only read; the
 * overloads that take a TestEdit return writable references into the data being edited.
 */
#pragma once

#include "ReportFile.h"
#include "ReportInvariants.h"

#include "report/QkbbDoc.h"

// A document on a report of nRows x nCols (ReportFileTest::makeReport) as if
// just loaded as report 1, with helpers to select blocks and read lines.
class ReportFormatTest : public ReportFileTest
{
protected:
    void SetUp() override
    {
        ReportFileTest::SetUp();
        WatchInvariants(doc);
    }

    void open(int nRows, int nCols)
    {
        TestEdit(doc, {}).Data() = makeReport(nRows, nCols);
        doc.SetPlace(CQkbbPlace::InDataFile(1));
        // Comes after the data and the place are set, so that both belong to the loaded state.
        // Tests count on an unmodified document with no undo records here, even when they open a
        // second report on the same doc.
        CQkbbDocTestAccess::Loaded(doc);
    }

    void caret(int nCol, int nRow)
    {
        const TestEdit edit(doc, {CQkbbChange::Selection, {}});
        CQkbbData& d = edit.Data();
        d.nCurCol = nCol;
        d.nCurRow = nRow;
        d.arrRanges.clear();
        d.nSelMode = SEL_NONE;
        d.rectSel = BbRect{nCol, nRow, nCol, nRow};
    }

    // The block (l, t)..(r, b), anchored at (l, t); extra earlier ranges.
    void block(int l, int t, int r, int b, const QList<BbRect>& extra = {})
    {
        const TestEdit edit(doc, {CQkbbChange::Selection, {}});
        // Must come before the lines below, since it clears the ranges and resets the mode and
        // rectangle that they set.
        caret(l, t);
        CQkbbData& d = edit.Data();
        d.nSelMode = SEL_CELLS;
        d.rectSel = BbRect{l, t, r, b};
        d.arrRanges = extra;
    }

    // Lines belong to grid points, one more per row than there are cells. With 4 columns, (1, 2)
    // is point 11 but cell 9.
    int point(int x, int y) const { return x + y * (doc.Data().nColNum + 1); }
    int cellIndex(int x, int y) const { return x + y * doc.Data().nColNum; }
    const BbPair& style(int x, int y) const { return doc.Data().arrLineStyle[point(x, y)]; }
    const BbPair& colour(int x, int y) const { return doc.Data().arrLineColor[point(x, y)]; }
    const BbPair& align(int x, int y) const { return doc.Data().arrAlign[cellIndex(x, y)]; }
    const BbPair& spanFrom(int x, int y) const { return doc.Data().arrSpanFrom[cellIndex(x, y)]; }
    const BbPair& spanTo(int x, int y) const { return doc.Data().arrSpanTo[cellIndex(x, y)]; }
    const QByteArray& text(int x, int y) const { return doc.Data().arrCellText[cellIndex(x, y)]; }
    // The same, to set up inside an edit of doc.
    BbPair& style(const TestEdit& e, int x, int y) const { return e.Data().arrLineStyle[point(x, y)]; }
    BbPair& colour(const TestEdit& e, int x, int y) const { return e.Data().arrLineColor[point(x, y)]; }
    BbPair& align(const TestEdit& e, int x, int y) const { return e.Data().arrAlign[cellIndex(x, y)]; }
    BbPair& spanFrom(const TestEdit& e, int x, int y) const { return e.Data().arrSpanFrom[cellIndex(x, y)]; }
    BbPair& spanTo(const TestEdit& e, int x, int y) const { return e.Data().arrSpanTo[cellIndex(x, y)]; }
    QByteArray& text(const TestEdit& e, int x, int y) const { return e.Data().arrCellText[cellIndex(x, y)]; }

    CQkbbDoc doc;
};
