/*
 * Drives the document's clipboard operations without a real clipboard. CopySelection returns the
 * plain text and fills a second, coded block that keeps the formatting codes; PasteText receives
 * both and uses the coded one only if the plain text still belongs to it. A cell's bytes are
 * divided into parts by 0x01, part 0 being the mother text and part 1 the fetch formula. Tests
 * place the selection directly, run one operation and compare the raw bytes, the selection and the
 * undo records.
 */
#include "ReportFile.h"
#include "ReportInvariants.h"

#include "report/QkbbDoc.h"

// Copy, cut, paste and deletion on a 4 x 4 report whose cell (r, c) reads
// "r,c" in the mother-text layer.
class ReportClipboardTest : public ReportFileTest
{
protected:
    void SetUp() override
    {
        ReportFileTest::SetUp();
        TestEdit(doc, {}).Data() = makeReport(4, 4);
        WatchInvariants(doc);
    }

    // The corners are stored as given, even when reversed, and the current cell goes to the first
    // one, as it would for a block drawn from there.
    void selectBlock(int nLeft, int nTop, int nRight, int nBottom)
    {
        const TestEdit edit(doc, {CQkbbChange::Selection, {}});
        CQkbbData& d = edit.Data();
        d.nSelMode = SEL_CELLS;
        d.rectSel = BbRect{nLeft, nTop, nRight, nBottom};
        d.nCurCol = nLeft;
        d.nCurRow = nTop;
    }

    void moveTo(int nCol, int nRow, int nCaret = 0)
    {
        const TestEdit edit(doc, {CQkbbChange::Selection, {}});
        CQkbbData& d = edit.Data();
        d.nSelMode = SEL_NONE;
        d.nCurCol = nCol;
        d.nCurRow = nRow;
        // Caret and both selection ends are equal, so no text is selected.
        d.nCaretPos = d.nSelStart = d.nSelEnd = nCaret;
    }

    const QByteArray& cell(int nCol, int nRow) const
    {
        // Cells are stored row by row: in the 4 x 4 report, column 1 of row 2 is at 1 + 2 * 4 = 9.
        // The reference points into the document's own list, so read it afresh after an edit.
        return doc.Data().arrCellText[nCol + nRow * doc.Data().nColNum];
    }

    CQkbbDoc doc;
    // Belongs to the caller and outlives each call: a copy fills it, and the next paste reads it
    // or empties it.
    QByteArray block;
};

TEST_F(ReportClipboardTest, CopyGivesTabsAndLineBreaksAndKeepsTheCodedBlock)
{
    // The literal is split after \x1B because a hex escape takes in every hex digit that follows;
    // with an A next, as in a later test, it would become another value.
    SetCellText(doc, 1, 0,
                "\x1B"
                "G1,0\x01\x01\x01");
    selectBlock(2, 1, 0, 0); // not normalised
    // The reversed corners still give row 0 first. Tabs stand between cells and a line break ends
    // each row, the last one included.
    EXPECT_EQ(doc.CopySelection(block), "0,0\t1,0\t0,2\n1,0\t1,1\t1,2\n");
    EXPECT_EQ(block, "0,0\t\x1B"
                     "G1,0\t0,2\n1,0\t1,1\t1,2\n");

    TestEdit(doc, {CQkbbChange::Selection, {}}).Data().arrRanges = {BbRect{3, 3, 3, 3}};
    QByteArray kept = block;
    EXPECT_EQ(doc.CopySelection(kept), QByteArray()) << "two ranges copy nothing";
    EXPECT_EQ(kept, block);

    TestEdit(doc, {CQkbbChange::Selection, {}}).Data().arrRanges.clear();
    moveTo(1, 1);
    {
        const TestEdit edit(doc, {CQkbbChange::Selection, {}});
        // The ends are reversed, 2 to 0, and still select the first two characters of "1,1".
        edit.Data().nSelMode = SEL_TEXT;
        edit.Data().nSelStart = 2;
        edit.Data().nSelEnd = 0;
    }
    EXPECT_EQ(doc.CopySelection(kept), "1,");
    EXPECT_EQ(kept, block) << "a text selection leaves the block alone";

    {
        const TestEdit edit(doc, {});
        for (QByteArray& text : edit.Data().arrCellText)
            text.clear();
    }
    selectBlock(0, 0, 1, 1);
    EXPECT_EQ(doc.CopySelection(block), "\t\n\t\n") << "empty cells still give their separators";
}

TEST_F(ReportClipboardTest, PastingInsideTheProgramKeepsCodesAndForeignTextArrivesPlain)
{
    SetCellText(doc, 0, 0,
                "\x1B"
                "Gbold\x01\x01\x01");
    SetCellText(doc, 1, 0,
                "\x1B"
                "Aital\x01\x01\x01");
    selectBlock(0, 0, 1, 0);
    const QByteArray plain = doc.CopySelection(block);
    EXPECT_EQ(plain, "bold\tital\n");

    moveTo(1, 2);
    // The plain text is exactly what the copy returned, so the coded block is pasted in its place
    // and the codes arrive.
    EXPECT_TRUE(doc.PasteText(plain, block));
    EXPECT_EQ(cell(1, 2), "\x1B"
                          "Gbold\x01\x01");
    EXPECT_EQ(cell(2, 2), "\x1B"
                          "Aital\x01\x01");

    moveTo(0, 3);
    // This text is not the one copied, so the block no longer describes it. The carriage return
    // must not end up in the second cell.
    EXPECT_TRUE(doc.PasteText("x\ty\r\n", block));
    EXPECT_EQ(block, QByteArray()) << "a foreign text drops the kept block";
    EXPECT_EQ(CQkbbData::GetCellPart(cell(0, 3), 0), "x");
    EXPECT_EQ(CQkbbData::GetCellPart(cell(1, 3), 0), "y");
}

TEST_F(ReportClipboardTest, APasteNearTheEdgeIsClippedAndItsUndoCoversTheChangedCells)
{
    // From (2, 2) only two columns and two rows remain, so c, f and the whole third line are
    // dropped and the grid does not grow.
    moveTo(2, 2);
    SetCellText(doc, 2, 2, "a");
    EXPECT_TRUE(doc.PasteText("a\tb\tc\nd\te\tf\nxx\tyy\tzz", block));
    EXPECT_EQ(doc.Data().nRowNum, 4);
    EXPECT_EQ(CQkbbData::GetCellPart(cell(3, 2), 0), "b");
    EXPECT_EQ(CQkbbData::GetCellPart(cell(3, 3), 0), "e");
    ASSERT_EQ(doc.UndoStack().UndoRecords().size(), 1);
    const BbUndoRecord& record = doc.UndoStack().UndoRecords().last();
    EXPECT_EQ(record.nType, UNDO_BLOCK_TEXT);
    EXPECT_EQ(record.nCol, 2);
    EXPECT_EQ(record.nRow, 2);
    // The record holds the old contents of the clipped area, with tabs and line breaks as in a
    // copy. Cell (2, 2) already read "a", so the mark stands for it instead of a text.
    EXPECT_EQ(record.strData, "\x03\t2,3\x01\x01\n3,2\x01\x01\t3,3\x01\x01\n")
        << "the unchanged cell is 0x03";
    EXPECT_TRUE(doc.UndoRedo(true));
    EXPECT_EQ(cell(3, 3), "3,3\x01\x01");
}

TEST_F(ReportClipboardTest, TheLastLineWithoutALineBreakIsPasted)
{
    moveTo(0, 0);
    EXPECT_TRUE(doc.PasteText("p\tq\nr\ts", block));
    EXPECT_EQ(CQkbbData::GetCellPart(cell(0, 1), 0), "r");
    EXPECT_EQ(CQkbbData::GetCellPart(cell(1, 1), 0), "s");
}

// Once the fault: a 0x01 in another program's text moved the rest into the
// cell's fetch formula, and its codes became formatting.
TEST_F(ReportClipboardTest, AForeignTextArrivesWithoutCodesOrSeparators)
{
    moveTo(0, 0);
    EXPECT_TRUE(doc.PasteText("x\x01y\x1B"
                              "Oface\x1Cz\x07\n",
                              block));
    // Without a tab the text goes in at the caret, before "0,0". The 0x01 and 0x07 vanish, and the
    // code from \x1B to \x1C goes as a whole, name included.
    EXPECT_EQ(cell(0, 0), "xyz0,0\x01\x01");
    moveTo(0, 1);
    EXPECT_TRUE(doc.PasteText("a\x01\x02"
                              "b\tc\x1B"
                              "Gd\n",
                              block));
    // With a tab in it the text is a block and replaces the cells' contents instead of joining
    // them.
    EXPECT_EQ(cell(0, 1), "ab\x01\x01");
    EXPECT_EQ(cell(1, 1), "cd\x01\x01");
    // An escape whose code never ends (a terminal's ESC O) loses only
    // itself, and no code runs over a tab or a line break.
    moveTo(0, 2);
    EXPECT_TRUE(doc.PasteText("a\x1B"
                              "Ob\tc\nd\x1B"
                              "Q1\te\x1C\n",
                              block));
    // No \x1C comes before the tab, so only the \x1B is dropped and the letters after it stay as
    // text.
    EXPECT_EQ(CQkbbData::GetCellPart(cell(0, 2), 0), "aOb");
    EXPECT_EQ(CQkbbData::GetCellPart(cell(1, 2), 0), "c");
    EXPECT_EQ(CQkbbData::GetCellPart(cell(0, 3), 0), "dQ1");
    EXPECT_EQ(CQkbbData::GetCellPart(cell(1, 3), 0), "e");
}

// Once the fault: the report's own block lost its page marks, and with
// them its codes, as the plain text no longer matched it.
TEST_F(ReportClipboardTest, TheReportsOwnBlockKeepsItsPageMarksAndCodes)
{
    SetCellText(doc, 0, 0, "P\x14/\x15\x01\x01");
    SetCellText(doc, 1, 0,
                "\x1B"
                "Gbold\x01\x01\x01");
    selectBlock(0, 0, 1, 0);
    const QByteArray plain = doc.CopySelection(block);
    moveTo(0, 2);
    EXPECT_TRUE(doc.PasteText(plain, block));
    // The marks 0x14 and 0x15 must come through byte for byte.
    EXPECT_EQ(cell(0, 2), "P\x14/\x15\x01\x01");
    EXPECT_EQ(cell(1, 2), "\x1B"
                          "Gbold\x01\x01");
}

TEST_F(ReportClipboardTest, PasteWhileABlockIsSelectedOnlyCollapsesIt)
{
    selectBlock(1, 1, 2, 2);
    const CQkbbData before = doc.Data();
    EXPECT_FALSE(doc.PasteText("a\tb\n", block));
    EXPECT_EQ(doc.Data().arrCellText, before.arrCellText);
    EXPECT_EQ(doc.Data().nSelMode, SEL_NONE);
    // The selection shrinks to its first corner; a second paste would then find a plain caret
    // cell.
    EXPECT_EQ(doc.Data().rectSel, (BbRect{1, 1, 1, 1}));
}

TEST_F(ReportClipboardTest, PasteInTheFetchLayerReplacesPartOneWithoutCodes)
{
    doc.SetEditMode(EDIT_MODE_FETCH_FORMULA);
    // Set by hand to match the plain text below, so the coded block is the one in question, and
    // its code must still not reach the formula.
    block = "\x1B"
            "Gsum\t1\n";
    moveTo(0, 0);
    EXPECT_TRUE(doc.PasteText("sum\t1\n", block));
    EXPECT_EQ(cell(0, 0), "0,0\x01sum\x01");
    EXPECT_EQ(cell(1, 0), "0,1\x01"
                          "1\x01");
}

TEST_F(ReportClipboardTest, ASingleTextGoesInAtTheCaretAndUndoRestoresTheCell)
{
    SetCellText(doc, 1, 1,
                "\x1B"
                "Gab\x01\x01\x01");
    moveTo(1, 1, 1);
    EXPECT_TRUE(doc.PasteText("XY\r\n", block));
    // The caret position counts characters, not codes: position 1 is after the a, although three
    // bytes come before it. Two characters go in, so the caret ends at 3.
    EXPECT_EQ(CQkbbData::GetCellPart(cell(1, 1), 0), "\x1B"
                                                     "GaXYb");
    EXPECT_EQ(doc.Data().nCaretPos, 3);
    ASSERT_EQ(doc.UndoStack().UndoRecords().size(), 1);
    EXPECT_EQ(doc.UndoStack().UndoRecords().last().nType, UNDO_CELL_TEXT);
    EXPECT_TRUE(doc.UndoRedo(true));
    EXPECT_EQ(cell(1, 1), "\x1B"
                          "Gab\x01\x01\x01");
}

TEST_F(ReportClipboardTest, DeletingABlockEmptiesItsLayerInOneUndoStep)
{
    SetCellText(doc, 3, 3, {});
    // The corners are crossed, from (3, 2) to (2, 3), so the caret must land at the left column,
    // 2, and not where the block began.
    selectBlock(3, 2, 2, 3);
    EXPECT_TRUE(doc.DeleteSelection());
    // Only the text of the current layer goes; the separators of the other parts stay.
    EXPECT_EQ(cell(2, 2), "\x01\x01");
    EXPECT_EQ(doc.Data().nCurCol, 2);
    EXPECT_EQ(doc.Data().nSelMode, SEL_NONE);
    ASSERT_EQ(doc.UndoStack().UndoRecords().size(), 1);
    EXPECT_TRUE(doc.UndoRedo(true));
    EXPECT_EQ(cell(3, 2), "2,3\x01\x01");

    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            SetCellText(doc, c, r, {});
    selectBlock(0, 0, 1, 1);
    EXPECT_FALSE(doc.DeleteSelection()) << "empty cells change nothing";
    // The undo above took the earlier record off the list, and the refused deletion adds none.
    EXPECT_EQ(doc.UndoStack().UndoRecords().size(), 0);

    moveTo(0, 3, 0);
    {
        const TestEdit edit(doc, {CQkbbChange::Selection, {}});
        edit.Data().nSelMode = SEL_TEXT;
        // Cell (0, 3) reads "3,0"; taking out its first two characters leaves "0".
        edit.Data().nSelEnd = 2;
    }
    EXPECT_TRUE(doc.DeleteSelection());
    EXPECT_EQ(CQkbbData::GetCellPart(cell(0, 3), 0), "0");
}

TEST_F(ReportClipboardTest, TheDeleteKeyEmptiesASelectedBlock)
{
    selectBlock(0, 0, 1, 0);
    EXPECT_TRUE(doc.DeleteAtCaretKey(true));
    EXPECT_EQ(CQkbbData::GetCellPart(cell(1, 0), 0), "");
}
