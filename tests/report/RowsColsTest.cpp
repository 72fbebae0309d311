/*
 * Inserts and deletes rows and columns and changes their sizes in a document filled straight from
 * makeReport(). ChangeRowsCols() takes an insert flag, the start column, the start row, the number
 * of columns and the number of rows. The tests read the result through a reference from Data() and
 * check that texts, layout, spans, the current cell and the selection move together. They also
 * follow the undo record and the pending change a call leaves, the limits on rows and columns, and
 * the check of typed dialog input.
 */
#include "ReportFile.h"
#include "ReportInvariants.h"

#include "report/QkbbDoc.h"
#include "report/ReportSelectionFormat.h"
#include "report/RowColRules.h"

class RowsColsTest : public ReportFileTest
{
protected:
    void SetUp() override
    {
        ReportFileTest::SetUp();
        WatchInvariants(doc);
    }

    // The temporary edit lasts to the end of the statement, so it is closed when make() returns.
    // It leaves no undo record, and a test may call it again to start from a new grid.
    void make(int nRows, int nCols) { TestEdit(doc, {}).Data() = makeReport(nRows, nCols); }

    // Takes the part before the first \x01. makeReport() has put "row,column" there, so the text
    // tells where a moved cell came from.
    QByteArray text(int nCol, int nRow) const
    {
        return CQkbbData::GetCellPart(doc.Data().arrCellText[nCol + nRow * doc.Data().nColNum], 0);
    }

    // Both index helpers use the present column count, so an index worked out before a column
    // change must not be used after it.
    int cell(int nCol, int nRow) const { return nCol + nRow * doc.Data().nColNum; }
    // Lines belong to the corner points of the grid, one more per row than there are cells: with 3
    // columns, point (1, 2) is 1 + 2 * 4 = 9, while cell (1, 2) is 1 + 2 * 3 = 7.
    int point(int nCol, int nRow) const { return nCol + nRow * (doc.Data().nColNum + 1); }

    // Every array as long as the counts say.
    void expectConsistent() const
    {
        const CQkbbData& d = doc.Data();
        EXPECT_EQ(d.arrRowHeight.size(), d.nRowNum);
        EXPECT_EQ(d.arrColWidth.size(), d.nColNum);
        EXPECT_EQ(d.arrLineStyle.size(), d.GridCount());
        EXPECT_EQ(d.arrLineColor.size(), d.GridCount());
        for (const auto size : {d.arrBackColor.size(), d.arrAlign.size(), d.arrSpanFrom.size(),
                                d.arrSpanTo.size(), d.arrNumFormat.size(), d.arrCellText.size()})
            EXPECT_EQ(size, d.CellCount());
    }

    CQkbbDoc doc;
};

TEST_F(RowsColsTest, InsertedRowsTakeTheLayoutOfTheRowAtTheStart)
{
    make(10, 3);
    {
        const TestEdit edit(doc, {});
        CQkbbData& d = edit.Data();
        d.arrRowHeight[2] = 95;
        for (int c = 0; c < 3; ++c) {
            d.arrLineStyle[point(c, 2)] = BbPair{3, 2};
            d.arrLineColor[point(c, 2)] = BbPair{0xFF, 0xFF00};
            d.arrBackColor[cell(c, 2)] = 0x123456;
            d.arrAlign[cell(c, 2)] = BbPair{2, 1};
            d.arrNumFormat[cell(c, 2)] = BbPair{0, 4};
        }
    }
    const CQkbbData& d = doc.Data();
    // Two rows go in at row 2, so the old row 2 becomes row 4 and row 9 becomes row 11. The new
    // rows copy height, lines, colours and alignment from the old row 2, but their texts are empty
    // and their number format is (2, 2).
    doc.ChangeRowsCols(true, 0, 2, 0, 2);
    EXPECT_EQ(d.nRowNum, 12);
    expectConsistent();
    for (int r : {2, 3}) {
        SCOPED_TRACE(r);
        EXPECT_EQ(d.arrRowHeight[r], 95);
        EXPECT_EQ(d.arrLineStyle[point(1, r)], (BbPair{3, 2}));
        EXPECT_EQ(d.arrLineColor[point(1, r)], (BbPair{0xFF, 0xFF00}));
        EXPECT_EQ(d.arrBackColor[cell(1, r)], 0x123456);
        EXPECT_EQ(d.arrAlign[cell(1, r)], (BbPair{2, 1}));
        EXPECT_EQ(d.arrNumFormat[cell(1, r)], (BbPair{2, 2}));
        EXPECT_EQ(d.arrCellText[cell(1, r)], QByteArray());
    }
    EXPECT_EQ(text(1, 4), "2,1");
    EXPECT_EQ(d.arrNumFormat[cell(1, 4)], (BbPair{0, 4})) << "the old row keeps its number format";
    EXPECT_EQ(text(0, 11), "9,0");
    EXPECT_EQ(d.arrRowHeight[4], 95);
}

TEST_F(RowsColsTest, InsertedColumnsAndAppending)
{
    make(2, 3);
    {
        const TestEdit edit(doc, {});
        edit.Data().arrColWidth[1] = 450;
        edit.Data().arrBackColor[cell(1, 1)] = 0xABCDEF;
    }
    const CQkbbData& d = doc.Data();
    // Columns 1 and 2 are new and take the width 450 and the colours of the old column 1, which is
    // now column 3.
    doc.ChangeRowsCols(true, 1, 0, 2, 0);
    EXPECT_EQ(d.nColNum, 5);
    expectConsistent();
    EXPECT_EQ(d.arrColWidth, (QList<int>{200, 450, 450, 450, 200}));
    EXPECT_EQ(d.arrBackColor[cell(2, 1)], 0xABCDEF);
    EXPECT_EQ(text(1, 1), "");
    EXPECT_EQ(text(3, 1), "1,1");
    EXPECT_EQ(text(4, 0), "0,2");
    // A start outside the grid appends, on either side: -1 puts the new row behind the last one,
    // not before the first, and 99 puts the new column behind column 4.
    doc.ChangeRowsCols(true, 0, -1, 0, 1);
    doc.ChangeRowsCols(true, 99, 0, 1, 0);
    expectConsistent();
    EXPECT_EQ(d.nRowNum, 3);
    EXPECT_EQ(text(0, 1), "1,0") << "appended after the last row";
    EXPECT_EQ(text(5, 2), "");
    EXPECT_EQ(d.arrColWidth.last(), 200) << "the last column is the template";
}

TEST_F(RowsColsTest, AnEmptyReportGetsDefaultRowsAndColumns)
{
    const CQkbbData& d = doc.Data();
    // The row goes into a grid without any columns, and neither call finds a row or column to copy
    // from, so the defaults apply.
    doc.ChangeRowsCols(true, 0, 0, 0, 1);
    doc.ChangeRowsCols(true, 0, 0, 1, 0);
    expectConsistent();
    EXPECT_EQ(d.arrRowHeight, QList<int>{70});
    EXPECT_EQ(d.arrColWidth, QList<int>{300});
    for (const BbPair& style : std::as_const(d.arrLineStyle))
        EXPECT_EQ(style, (BbPair{1, 1}));
    for (const BbPair& colour : std::as_const(d.arrLineColor))
        EXPECT_EQ(colour, (BbPair{0xC0C0C0, 0xC0C0C0}));
    EXPECT_EQ(d.arrBackColor, QList<int>{0xFFFFFF}) << "the window colour stores no attribute row";
}

TEST_F(RowsColsTest, SpansStretchAndShrink)
{
    make(2, 8);
    const CQkbbData& d = doc.Data();
    // Every cell of a span holds the span's first and last column, and has 6 as the first number
    // of its alignment.
    const auto span = [&](int nFrom, int nTo) {
        const TestEdit edit(doc, {});
        for (int c = nFrom; c <= nTo; ++c) {
            edit.Data().arrAlign[cell(c, 0)] = BbPair{6, 0};
            edit.Data().arrSpanFrom[cell(c, 0)] = BbPair{nFrom, 0};
            edit.Data().arrSpanTo[cell(c, 0)] = BbPair{nTo, 0};
        }
    };
    span(2, 5);
    // Column 3 lies inside the span 2 to 5, so the two new columns stretch it to 2 to 7.
    doc.ChangeRowsCols(true, 3, 0, 2, 0);
    EXPECT_EQ(d.arrSpanFrom[cell(2, 0)].first, 2);
    EXPECT_EQ(d.arrSpanTo[cell(2, 0)].first, 7);

    make(2, 8);
    span(2, 6);
    // Columns 3 and 4 go from inside the span 2 to 6; three of its five cells remain, 2 to 4.
    doc.ChangeRowsCols(false, 3, 0, 2, 0);
    expectConsistent();
    EXPECT_EQ(d.arrSpanFrom[cell(2, 0)].first, 2);
    EXPECT_EQ(d.arrSpanTo[cell(2, 0)].first, 4);
    EXPECT_EQ(d.arrAlign[cell(4, 0)].first, 6);

    make(2, 8);
    span(2, 6);
    // Only column 2 of the span is left, and a single cell is no span: its alignment becomes 2 and
    // both ends go back to 0.
    doc.ChangeRowsCols(false, 3, 0, 4, 0);
    EXPECT_EQ(d.arrAlign[cell(2, 0)], (BbPair{2, 0}));
    EXPECT_EQ(d.arrSpanFrom[cell(2, 0)].first, 0);
    EXPECT_EQ(d.arrSpanTo[cell(2, 0)].first, 0);

    make(2, 8);
    span(3, 7);
    // Columns 2 to 4 go, and with them the first two cells of the span; its old columns 5 to 7
    // become 2 to 4.
    doc.ChangeRowsCols(false, 2, 0, 3, 0);
    EXPECT_EQ(d.arrSpanFrom[cell(2, 0)].first, 2) << "a first inside the deletion moves to its start";
    EXPECT_EQ(d.arrSpanTo[cell(2, 0)].first, 4);
}

TEST_F(RowsColsTest, DeletionMovesTheCurrentCellAndIgnoresRangesOutsideTheGrid)
{
    make(10, 4);
    {
        const TestEdit edit(doc, {CQkbbChange::Selection, {}});
        edit.Data().nCurRow = 4;
        edit.Data().nSelMode = SEL_CELLS;
    }
    const CQkbbData& d = doc.Data();
    // Rows 4 and 5 go. The current row keeps the number 4, which now means the old row 6, and the
    // selection ends.
    doc.ChangeRowsCols(false, 0, 4, 0, 2);
    expectConsistent();
    EXPECT_EQ(d.nRowNum, 8);
    EXPECT_EQ(d.nCurRow, 4);
    EXPECT_EQ(text(0, 4), "6,0");
    EXPECT_EQ(d.nSelMode, SEL_NONE);
    TestEdit(doc, {CQkbbChange::Selection, {}}).Data().nCurRow = 7;
    // Six rows remain, so the current row 7 would lie past the end and moves to 5.
    doc.ChangeRowsCols(false, 0, 6, 0, 2);
    EXPECT_EQ(d.nCurRow, 5) << "the last row when the deleted ones were the last";

    const CQkbbData before = d;
    // The grid now has 4 columns and 6 rows. Two columns from 3 or two rows from 5 run past the
    // end, and the call is dropped as a whole instead of being cut to fit. A negative column count
    // likewise stops the valid row count beside it.
    for (const auto& args : {std::array{0, 0, 0, 0}, std::array{0, 0, -1, 1}, std::array{4, 6, 0, 0},
                             std::array{3, 0, 2, 0}, std::array{0, 5, 0, 2}})
        doc.ChangeRowsCols(false, args[0], args[1], args[2], args[3]);
    EXPECT_EQ(d.arrCellText, before.arrCellText);
    EXPECT_EQ(d.nColNum, 4);
}

// Once the fault: the extra ranges of a Ctrl selection outlived a deletion
// in their old places, so a number format went to cells nobody selected and
// past the grid.
TEST_F(RowsColsTest, ADeletionEndsTheExtraRangesOfTheSelection)
{
    make(10, 4);
    {
        const TestEdit edit(doc, {CQkbbChange::Selection, {}});
        // The rectangle is left, top, right, bottom: rows 8 and 9, which no longer exist once 5
        // rows remain.
        edit.Data().arrRanges = {BbRect{0, 8, 1, 9}};
        edit.Data().rectSel = BbRect{3, 1, 3, 1};
        edit.Data().nSelMode = SEL_CELLS;
    }
    doc.ChangeRowsCols(false, 0, 5, 0, 5);
    EXPECT_TRUE(doc.Data().arrRanges.isEmpty());
    {
        const TestEdit edit(doc, {CQkbbChange::Selection, {}});
        edit.Data().nCurCol = 0;
        edit.Data().nCurRow = 0;
    }
    // Taken after the deletion, so that the only difference allowed is the format of cell 0.
    QList<BbPair> expected = doc.Data().arrNumFormat;
    expected[0] = BbPair{1, 3};
    doc.ApplyNumFormat(1, 3);
    expectConsistent();
    EXPECT_EQ(doc.Data().arrNumFormat, expected) << "the current cell alone";
}

TEST_F(RowsColsTest, AChangeIsOneUndoStepAndACarriedStructureChange)
{
    make(5, 3);
    doc.ChangeRowsCols(true, 1, 2, 1, 2);
    EXPECT_EQ(doc.Data().nRowNum, 7);
    EXPECT_EQ(doc.Data().nColNum, 4);
    ASSERT_EQ(doc.Children().Pending().size(), 1);
    // Rows and columns changed in one call leave one pending change, one record and one snapshot.
    // The layout of the record repeats the four numbers of the call in their order.
    EXPECT_EQ(doc.Children().Pending()[0].nRowCount, 2);
    ASSERT_EQ(doc.UndoStack().UndoRecords().size(), 1);
    EXPECT_EQ(doc.UndoStack().UndoRecords()[0].nType, UNDO_STRUCTURE);
    EXPECT_EQ(doc.UndoStack().UndoRecords()[0].layout, (QList<BbLayoutValue>{{1, 2, 1, 2}}));
    EXPECT_EQ(doc.UndoStack().SnapshotCount(true), 1);
    EXPECT_TRUE(doc.UndoRedo(true));
    EXPECT_EQ(doc.Data().nRowNum, 5);
    // Nothing has been saved since the insertion, so the undo takes its pending change off the
    // list instead of queueing the reverse.
    EXPECT_TRUE(doc.Children().Pending().isEmpty());
    EXPECT_TRUE(doc.UndoRedo(false));
    EXPECT_EQ(doc.Data().nRowNum, 7);

    doc.ChangeRowsCols(false, 0, 0, 0, 0);
    EXPECT_EQ(doc.Children().Pending().size(), 2) << "zero counts still leave a change and a record";
    EXPECT_EQ(doc.UndoStack().UndoRecords().size(), 2);
}

TEST_F(RowsColsTest, InsertionIsOfferedBelowTheLimits)
{
    // Inserting is offered while there are fewer than 900 rows and fewer than 60 columns; reaching
    // either limit stops both kinds.
    make(899, 59);
    EXPECT_TRUE(doc.CanInsertRowsCols());
    make(900, 59);
    EXPECT_FALSE(doc.CanInsertRowsCols());
    make(1, 60);
    EXPECT_FALSE(doc.CanInsertRowsCols()) << "60 columns also stop rows";
}

TEST(RowColRulesTest, DialogChecks)
{
    struct Case
    {
        const char* name;
        RowColInput in;
        int nFocus;
        const char16_t* pMessage;
    };
    // The result is 0 or the number of the field at fault: 1025 start row, 1027 start column, 1029
    // row count, 1031 column count. Rows are typed from 1 and columns from A, so with 5 columns F
    // appends and G is too far. 899 rows and 1 more reach the limit of 900, 2 more pass it.
    // Deleting 3 rows from row 9 of 10 would need a row 11.
    const Case cases[] = {
        {"one row more at 899", {true, 899, 5, "1", "A", "1", "0"}, 0, u""},
        {"two rows more at 899", {true, 899, 5, "1", "A", "2", "0"}, 1029, u"企图增加的行数太多！"},
        {"one column more at 59", {true, 10, 59, "1", "A", "0", "1"}, 0, u""},
        {"two columns more at 59", {true, 10, 59, "1", "A", "0", "2"}, 1031, u"企图增加的栏数太多！"},
        {"start row 0", {true, 10, 5, "0", "A", "1", "0"}, 1025, u"开始行不合理！"},
        {"start row beyond the end", {false, 10, 5, "12", "A", "0", "0"}, 1025, u"开始行不合理！"},
        {"start column beyond the end", {true, 10, 5, "1", "G", "0", "0"}, 1027, u"开始栏不合理！"},
        {"too many rows deleted", {false, 10, 5, "9", "A", "3", "0"}, 1029, u"企图删除的行数太多！"},
        {"too many columns deleted", {false, 10, 5, "1", "D", "0", "3"}, 1031, u"企图删除的栏数太多！"},
        {"a negative count", {false, 10, 5, "1", "A", "-1", "0"}, 1029, u"企图删除的行数太多！"},
        {"appending after the last row", {true, 10, 5, "11", "F", "1", "1"}, 0, u""},
        {"malformed counts are 0", {true, 10, 5, "3", "B", "x", ""}, 0, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RowColResult out;
        QString message;
        EXPECT_EQ(CheckRowColInput(c.in, out, message), c.nFocus);
        EXPECT_EQ(message, QString::fromUtf16(c.pMessage));
    }
    RowColResult out;
    QString message;
    CheckRowColInput({true, 10, 5, "11", "F", "1", "1"}, out, message);
    // The results count from 0: "11" gives 10 and "F" gives 5.
    EXPECT_EQ(out.nStartRow, 10);
    EXPECT_EQ(out.nStartCol, 5);
}

TEST_F(RowsColsTest, SizesOfTheSelection)
{
    make(4, 4);
    const CQkbbData& d = doc.Data();
    doc.SetScreenScale({0.5, 0.5});
    TestEdit(doc, {}).Data().nScrFact = 200;
    // The -1 stands for the direction that is not dragged. Column 5 lies outside the 4 columns, so
    // the widths outgrow nColNum here and expectConsistent() would not hold.
    EXPECT_TRUE(doc.DragBorder(5, -1, 99));
    EXPECT_EQ(d.arrColWidth.size(), 6) << "the array grows";
    EXPECT_EQ(d.arrColWidth[5], 99) << "99 / (200 x 0.5 x 0.01) = 99";
    EXPECT_TRUE(doc.DragBorder(-1, 0, 50));
    EXPECT_EQ(d.arrRowHeight[0], 50);

    {
        const TestEdit edit(doc, {CQkbbChange::Selection, {}});
        edit.Data().nSelMode = SEL_CELLS;
        edit.Data().rectSel = BbRect{0, 1, 3, 3}; // whole rows 1 to 3
    }
    // Row 2 is one of the fully selected rows 1 to 3, so all three take the height 30.
    EXPECT_TRUE(doc.DragBorder(-1, 2, 30));
    EXPECT_EQ(d.arrRowHeight, (QList<int>{50, 30, 30, 30}));
    EXPECT_TRUE(doc.DragBorder(-1, 0, 10));
    EXPECT_EQ(d.arrRowHeight, (QList<int>{10, 30, 30, 30})) << "a header outside the selection alone";
    // The same size again must leave no record either: the single undo below takes back the drag
    // of row 0 from 50 to 10.
    EXPECT_FALSE(doc.DragBorder(-1, 0, 10)) << "put back in place";
    ASSERT_TRUE(doc.UndoRedo(true));
    EXPECT_EQ(d.arrRowHeight, (QList<int>{50, 30, 30, 30})) << "one record took the drag";

    BbRect rc;
    BbPair size;
    bool uniform[2] = {};
    // The corners are given in reverse; Sizes() returns them sorted, with the width 200 and the
    // height 30 that all cells of the range share.
    TestEdit(doc, {CQkbbChange::Selection, {}}).Data().rectSel = BbRect{1, 3, 0, 1};
    CReportSelectionFormat(doc.Data(), doc.EditMode()).Sizes(rc, size, uniform);
    EXPECT_EQ(rc, (BbRect{0, 1, 1, 3}));
    EXPECT_EQ(size, (BbPair{200, 30}));
    EXPECT_TRUE(uniform[0]);
    EXPECT_TRUE(uniform[1]);
    // The two flags choose width and height, so columns 1 and 2 become 120 wide and the 80 is not
    // used. The widths are compared up to column 3 only, since the array grew above.
    EXPECT_TRUE(doc.ApplySizes(BbRect{2, 0, 1, 1}, 120, 80, true, false));
    EXPECT_EQ(d.arrColWidth.mid(0, 4), (QList<int>{200, 120, 120, 200}));
    EXPECT_EQ(d.arrRowHeight[0], 50);
    {
        const TestEdit edit(doc, {CQkbbChange::Selection, {}});
        // Without a selection the range is the current cell alone.
        edit.Data().nSelMode = SEL_NONE;
        edit.Data().nCurCol = 1;
        edit.Data().nCurRow = 0;
    }
    CReportSelectionFormat(doc.Data(), doc.EditMode()).Sizes(rc, size, uniform);
    EXPECT_EQ(rc, (BbRect{1, 0, 1, 0}));
    EXPECT_EQ(size, (BbPair{120, 50}));
}
