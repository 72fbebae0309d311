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
        doc.m_data = makeReport(nRows, nCols);
        doc.nNo = 1;
        doc.ForgetUndo();
        doc.ResetChangeCounters();
    }

    void caret(int nCol, int nRow)
    {
        CQkbbData& d = doc.m_data;
        d.nCurCol = nCol;
        d.nCurRow = nRow;
        d.arrRanges.clear();
        d.nSelMode = SEL_NONE;
        d.rectSel = BbRect{nCol, nRow, nCol, nRow};
    }

    // The block (l, t)..(r, b), anchored at (l, t); extra earlier ranges.
    void block(int l, int t, int r, int b, const QList<BbRect>& extra = {})
    {
        caret(l, t);
        doc.m_data.nSelMode = SEL_CELLS;
        doc.m_data.rectSel = BbRect{l, t, r, b};
        doc.m_data.arrRanges = extra;
    }

    int point(int x, int y) const { return x + y * (doc.m_data.nColNum + 1); }
    int cellIndex(int x, int y) const { return x + y * doc.m_data.nColNum; }
    BbPair& style(int x, int y) { return doc.m_data.arrLineStyle[point(x, y)]; }
    BbPair& colour(int x, int y) { return doc.m_data.arrLineColor[point(x, y)]; }
    BbPair& align(int x, int y) { return doc.m_data.arrAlign[cellIndex(x, y)]; }
    BbPair& spanFrom(int x, int y) { return doc.m_data.arrSpanFrom[cellIndex(x, y)]; }
    BbPair& spanTo(int x, int y) { return doc.m_data.arrSpanTo[cellIndex(x, y)]; }
    QByteArray& text(int x, int y) { return doc.m_data.arrCellText[cellIndex(x, y)]; }

    CQkbbDoc doc;
};
