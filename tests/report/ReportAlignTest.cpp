/*
 * Checks what aligning a selection does to a report's cells. The tests open a grid, place a caret
 * or a block, call AlignSelection and read back three pairs per cell: the code and the two span
 * ends. In each pair the horizontal value comes first and the vertical one second, and
 * AlignSelection's codes 12 and 14 land in the second as 2 and 4. The last test goes the other way
 * and reads the shared state of a selection through CReportSelectionFormat.
 */
#include "ReportFormatFixture.h"

#include "report/ReportSelectionFormat.h"

#include <functional>

class ReportAlignTest : public ReportFormatTest
{
protected:
    // Cells (l..r, row y) as one horizontal span of code nCode.
    void span(int l, int r, int y, int nCode)
    {
        // One edit covers the whole loop. The cells are written directly, so a test can start from
        // a span that AlignSelection did not make.
        const TestEdit e(doc, {});
        for (int x = l; x <= r; ++x) {
            align(e, x, y).first = nCode;
            spanFrom(e, x, y).first = l;
            spanTo(e, x, y).first = r;
        }
    }
};

TEST_F(ReportAlignTest, SpanAcrossColumnsOnABlock)
{
    open(4, 5);
    block(3, 1, 1, 1);                  // anchored at its right end
    ASSERT_TRUE(doc.AlignSelection(6)); // 跨栏居中
    for (int x = 1; x <= 3; ++x) {
        SCOPED_TRACE(x);
        EXPECT_EQ(align(x, 1), (BbPair{6, 0}));
        // The ends are stored in ascending order, 1 to 3, in each cell of the span, although the
        // block runs from column 3 back to 1.
        EXPECT_EQ(spanFrom(x, 1), (BbPair{1, 0}));
        EXPECT_EQ(spanTo(x, 1), (BbPair{3, 0}));
    }
    EXPECT_EQ(doc.Tools().nAlignH, 6);
    EXPECT_EQ(align(0, 1), (BbPair{}));
    EXPECT_EQ(doc.UndoStack().UndoRecords().size(), 1);
    EXPECT_EQ(doc.UndoStack().UndoRecords().last().nType, UNDO_ALIGNMENT);
}

TEST_F(ReportAlignTest, ACaretCellTakesThePlainCodeAndBreaksItsSpanFirst)
{
    open(3, 5);
    caret(2, 0);
    ASSERT_TRUE(doc.AlignSelection(6));
    // A lone cell has nothing to span, so code 6 is stored as the plain code 2 and no ends are
    // set.
    EXPECT_EQ(align(2, 0), (BbPair{2, 0}));
    EXPECT_EQ(spanFrom(2, 0), (BbPair{}));

    span(1, 3, 1, 6);
    // The caret stands in the middle of the span over columns 1 to 3. Cells 1 and 3 must lose
    // their ends too, or they would still claim the cell between them.
    caret(2, 1);
    ASSERT_TRUE(doc.AlignSelection(6));
    EXPECT_EQ(align(1, 1), (BbPair{0, 0}));
    EXPECT_EQ(spanTo(1, 1), (BbPair{}));
    EXPECT_EQ(align(3, 1), (BbPair{0, 0}));
    EXPECT_EQ(spanFrom(3, 1), (BbPair{}));
    EXPECT_EQ(align(2, 1), (BbPair{2, 0}));

    // One undo step has to bring back the neighbours as well as the caret cell.
    ASSERT_TRUE(doc.UndoRedo(true));
    EXPECT_EQ(align(1, 1), (BbPair{6, 0}));
    EXPECT_EQ(spanTo(2, 1), (BbPair{3, 0}));
}

TEST_F(ReportAlignTest, ABlockCuttingThroughASpanBreaksAllOfIt)
{
    open(3, 6);
    span(0, 4, 1, 4);
    // The block shares only columns 3 and 4 with the span, yet columns 0 to 2 change too, because
    // a span is kept whole or not at all.
    block(3, 0, 5, 2);
    ASSERT_TRUE(doc.AlignSelection(2)); // 居中
    for (int x = 0; x <= 2; ++x) {
        SCOPED_TRACE(x);
        EXPECT_EQ(align(x, 1), (BbPair{0, 0})) << "outside the block, broken";
        EXPECT_EQ(spanFrom(x, 1), (BbPair{}));
        EXPECT_EQ(spanTo(x, 1), (BbPair{}));
    }
    for (int x = 3; x <= 5; ++x)
        EXPECT_EQ(align(x, 1), (BbPair{2, 0}));
}

TEST_F(ReportAlignTest, SpanAcrossRowsChecksItsButton)
{
    open(5, 3);
    block(1, 1, 1, 3);
    ASSERT_TRUE(doc.AlignSelection(14)); // 跨行居中
    for (int y = 1; y <= 3; ++y) {
        EXPECT_EQ(align(1, y), (BbPair{0, 4}));
        EXPECT_EQ(spanFrom(1, y), (BbPair{0, 1}));
        EXPECT_EQ(spanTo(1, y), (BbPair{0, 3}));
    }
    BbFontState font;
    QByteArray mixed;
    // The button state is read back from the selected cells here: the vertical span shows as 4 and
    // the horizontal value stays 0.
    doc.SyncToolState(font, mixed);
    EXPECT_EQ(doc.Tools().nAlignV, 4);
    EXPECT_EQ(doc.Tools().nAlignH, 0);
}

TEST_F(ReportAlignTest, AnAlignmentAlreadyThereRecordsNothing)
{
    open(3, 3);
    caret(1, 1);
    EXPECT_FALSE(doc.AlignSelection(0));  // 居左 on a left-aligned cell
    EXPECT_FALSE(doc.AlignSelection(10)); // 垂直居中 on a centred one
    block(0, 0, 2, 2);
    EXPECT_FALSE(doc.AlignSelection(0));
    EXPECT_TRUE(doc.UndoStack().UndoRecords().isEmpty());
    EXPECT_FALSE(doc.isModified());
}

TEST_F(ReportAlignTest, SeveralRangesTakePlainCodesButNoSpans)
{
    open(4, 4);
    const QList<BbRect> extra{BbRect{0, 0, 1, 0}};
    block(2, 2, 3, 3, extra);
    ASSERT_TRUE(doc.AlignSelection(12)); // 跨行靠上: vertical 2
    EXPECT_EQ(align(0, 0), (BbPair{0, 2}));
    EXPECT_EQ(align(3, 3), (BbPair{0, 2}));
    // Cell (0, 1) lies inside the box around both ranges but in neither of them, so it must stay
    // as it was.
    EXPECT_EQ(align(0, 1), (BbPair{0, 0}));
    const CQkbbData before = doc.Data();
    for (const int nCode : {14, 4, 5, 6, 7}) {
        SCOPED_TRACE(nCode);
        EXPECT_FALSE(doc.AlignSelection(nCode));
        EXPECT_EQ(doc.Data().arrAlign, before.arrAlign);
    }
    // The one record is that of code 12; the refused span codes add none.
    EXPECT_EQ(doc.UndoStack().UndoRecords().size(), 1);
}

TEST_F(ReportAlignTest, TheStateIsTheAnchorsPairAndWhetherEachCodeIsShared)
{
    struct Case
    {
        const char* name;
        std::function<void()> arrange;
        int h, v;
        bool bSetH, bSetV, bMulti;
    } cases[] = {
        {"a caret cell", [this] { caret(1, 1); }, 0, 0, true, true, false},
        {"a caret cell in a span shows no span code",
         [this] {
             span(0, 2, 1, 6);
             const TestEdit edit(doc, {});
             align(edit, 1, 1).second = 4; // a span of its own row
             // Both ends on row 1 make a vertical span of a single row, so the cell is in a span
             // both ways: codes 6 and 4 are reported, but neither flag is set.
             spanFrom(edit, 1, 1).second = spanTo(edit, 1, 1).second = 1;
             caret(1, 1);
         },
         6, 4, false, false, false},
        {"a block with one right-aligned cell",
         [this] {
             align(TestEdit(doc, {}), 2, 2).first = 1;
             block(0, 0, 2, 2);
         },
         0, 0, false, true, false},
        {"a stored vertical 3", [this] { align(TestEdit(doc, {}), 0, 0).second = 3; }, 0, 3, true, true,
         false},
        {"several ranges",
         [this] {
             // The anchor at (2, 2) supplies the pair 0, 0. This cell in the other range only
             // clears the vertical flag.
             align(TestEdit(doc, {}), 0, 0).second = 1;
             block(2, 2, 2, 2, {BbRect{0, 0, 0, 0}});
         },
         0, 0, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(3, 3);
        // Cases that place no selection of their own are judged at this cell.
        caret(0, 0);
        c.arrange();
        int hv[2];
        bool set[2];
        bool bMulti = false;
        CReportSelectionFormat(doc.Data(), doc.EditMode()).Alignment(hv, set, &bMulti);
        EXPECT_EQ(hv[0], c.h);
        EXPECT_EQ(hv[1], c.v);
        EXPECT_EQ(set[0], c.bSetH);
        EXPECT_EQ(set[1], c.bSetV);
        EXPECT_EQ(bMulti, c.bMulti);
    }
}
