#include "ReportInvariants.h"

#include "report/CellLayers.h"
#include "report/QkbbDoc.h"
#include "report/ReportCommandRules.h"
#include "report/ReportGeometry.h"
#include "report/ReportSelection.h"
#include "report/ReportSelectionFormat.h"

#include "platform/CommandIds.h"

#include <gtest/gtest.h>

namespace {
// A report of nRows x nCols whose cells are empty in every layer.
void makeGrid(CQkbbDoc& doc, int nRows, int nCols)
{
    WatchInvariants(doc);
    const TestEdit edit(doc, {});
    CQkbbData& d = edit.Data();
    d.nRowNum = nRows;
    d.nColNum = nCols;
    d.arrRowHeight.fill(60, nRows);
    d.arrColWidth.fill(200, nCols);
    d.arrCellText.fill("\x01\x01", nRows * nCols);
    d.arrNumFormat.fill(BbPair{2, 2}, nRows * nCols);
    d.arrLineStyle.fill(BbPair{1, 1}, (nRows + 1) * (nCols + 1));
    d.arrLineColor.fill(BbPair(), (nRows + 1) * (nCols + 1));
    d.arrBackColor.fill(0xFFFFFF, nRows * nCols);
    d.arrAlign.fill(BbPair(), nRows * nCols);
    d.arrSpanFrom.fill(BbPair(), nRows * nCols);
    d.arrSpanTo.fill(BbPair(), nRows * nCols);
}

const QByteArray kZhong("\xD6\xD0"); // 中
} // namespace

TEST(ReportSelectionTest, RangesContainCellsAndHeaders)
{
    CQkbbDoc doc;
    makeGrid(doc, 5, 8);
    const BbRect whole{0, 0, 7, 4};
    const BbRect columnsCtoE{2, 0, 4, 4};
    const BbRect rows2to3{0, 1, 7, 2};
    const BbRect block{1, 1, 2, 2};
    struct Case
    {
        const char* name;
        BbRect range;
        int nCol, nRow;
        bool bIn;
    } cases[] = {
        {"cell inside, border included", block, 2, 2, true},
        {"cell outside", block, 3, 2, false},
        {"corner box on the whole grid", whole, -1, -1, true},
        {"corner box on a part", columnsCtoE, -1, -1, false},
        {"column header of whole columns", columnsCtoE, 3, -1, true},
        {"column header beside them", columnsCtoE, 5, -1, false},
        {"column header of a block", block, 1, -1, false},
        {"row header of whole rows", rows2to3, -1, 2, true},
        {"row header of whole columns", columnsCtoE, -1, 2, false},
        {"other negatives", whole, -2, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CReportSelection(doc.Data(), doc.EditMode()).RangeContains(c.range, c.nCol, c.nRow), c.bIn);
    }
}

TEST(ReportSelectionTest, CtrlKeepsRangesShiftExtendsAndAPlainPressDropsThem)
{
    CQkbbDoc doc;
    makeGrid(doc, 5, 8);
    {
        const TestEdit edit(doc, {CQkbbChange::Selection, {}});
        edit.Data().nSelMode = SEL_CELLS;
        edit.Data().rectSel = BbRect{4, 4, 2, 0}; // columns C to E, anchored at E
    }
    const CQkbbData& d = doc.Data();
    EXPECT_FALSE(doc.Selection().BeginExtraRange(6, -1, false, true));
    ASSERT_EQ(d.arrRanges.size(), 1);
    EXPECT_EQ(d.arrRanges[0], (BbRect{2, 0, 4, 4}));
    {
        const TestEdit edit(doc, {CQkbbChange::Selection, {}});
        edit.Data().rectSel.right = 6;
        edit.Data().rectSel.bottom = 4;
        edit.Data().rectSel.top = 0;
    }
    EXPECT_TRUE(CReportSelection(doc.Data(), doc.EditMode()).Contains(3, 2));
    EXPECT_TRUE(CReportSelection(doc.Data(), doc.EditMode()).Contains(6, -1));
    EXPECT_FALSE(CReportSelection(doc.Data(), doc.EditMode()).Contains(5, 0));

    EXPECT_FALSE(doc.Selection().BeginExtraRange(1, 1, true, true));
    EXPECT_EQ(d.arrRanges.size(), 1);
    EXPECT_TRUE(doc.Selection().BeginExtraRange(1, 1, false, false));
    EXPECT_TRUE(d.arrRanges.isEmpty());
    TestEdit(doc, {CQkbbChange::Selection, {}}).Data().nSelMode = SEL_TEXT;
    EXPECT_FALSE(CReportSelection(doc.Data(), doc.EditMode()).Contains(6, 0));
}

// Regression: typing ended a Ctrl selection but kept its ranges, and the next
// Ctrl+click brought back cells nobody pressed again.
TEST(ReportSelectionTest, TypingOrPastingEndsTheCtrlRanges)
{
    for (const bool bPaste : {false, true}) {
        SCOPED_TRACE(bPaste ? "paste" : "typing");
        CQkbbDoc doc;
        makeGrid(doc, 5, 5);
        {
            const TestEdit edit(doc, {CQkbbChange::Selection, {}});
            edit.Data().nSelMode = SEL_CELLS;
            edit.Data().rectSel = BbRect{3, 3, 3, 3};
        }
        doc.Selection().BeginExtraRange(1, 1, false, true);
        ASSERT_EQ(doc.Data().arrRanges.size(), 1);
        doc.Selection().PressCell(1, 1, true);
        QByteArray block;
        if (bPaste)
            doc.PasteText("x", block);
        else
            doc.TypeText(QStringLiteral("x"));
        EXPECT_TRUE(doc.Data().arrRanges.isEmpty());
        doc.Selection().BeginExtraRange(2, 2, false, true);
        EXPECT_EQ(doc.Data().arrRanges, QList<BbRect>{(BbRect{1, 1, 1, 1})}) << "D4 is not selected again";
    }
}

// Regression: Up or Down, or a change of layer, kept the caret's byte, which could fall between the
// two bytes of a character of the new cell: typing went after the character
// drawn behind the caret, and a selection showed characters the cell lacks.
TEST(ReportSelectionTest, TheCaretNeverRestsInsideACharacter)
{
    CQkbbDoc doc;
    makeGrid(doc, 3, 1);
    SetLayerText(doc, 0, 0, "abcdefg");
    SetLayerText(doc, 0, 1, kZhong + kZhong + kZhong);
    SetLayerText(doc, 0, 2, "ab");
    const struct
    {
        int nFrom; // caret in the first cell
        int nRow;  // the cell moved to
        int nCaret;
    } cases[] = {{1, 1, 0}, {3, 1, 2}, {4, 1, 4}, {7, 1, 6}, {5, 2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nFrom << " to row " << c.nRow);
        doc.Selection().SetCurrentCell(0, 0);
        doc.Selection().SetCaret(c.nFrom);
        ASSERT_EQ(doc.Data().nCaretPos, c.nFrom);
        doc.Selection().SetCurrentCell(0, c.nRow);
        EXPECT_EQ(doc.Data().nCaretPos, c.nCaret);
        EXPECT_EQ(doc.Data().nSelStart, c.nCaret);
        EXPECT_EQ(doc.Data().nSelEnd, c.nCaret);
    }
    doc.Selection().SetCurrentCell(0, 1);
    doc.Selection().SetCaret(2);
    doc.TypeText(QStringLiteral("x"));
    EXPECT_EQ(CellLayers::GetCellLayerText(doc.Data(), 0, 1, doc.EditMode()), kZhong + "x" + kZhong + kZhong);

    // Another layer of the same cell: "a" + 中 in the formula layer.
    doc.SetEditMode(EDIT_MODE_FETCH_FORMULA);
    SetLayerText(doc, 0, 0, "a" + kZhong);
    doc.SetEditMode(EDIT_MODE_MOTHER_TEXT);
    doc.Selection().SetCurrentCell(0, 0);
    doc.Selection().SetCaret(2);
    doc.SetEditMode(EDIT_MODE_FETCH_FORMULA);
    EXPECT_EQ(doc.Data().nCaretPos, 1);
}

TEST(ReportSelectionTest, ClampKeepsEveryCornerInsideTheGrid)
{
    CQkbbDoc doc;
    makeGrid(doc, 5, 8);
    TestEdit(doc, {CQkbbChange::Selection, {}}).Data().rectSel = BbRect{-3, 9, 8, -1};
    doc.Selection().Clamp();
    EXPECT_EQ(doc.Data().rectSel, (BbRect{0, 4, 7, 0}));
}

TEST(ReportSelectionTest, ADraggedBorderResizesTheWholeRowsOrColumnsSelectedWithIt)
{
    const int n = CReportGeometry::LengthForPixels(23, 100, 0.379147);
    const QList<int> h(5, 60), w(5, 200);
    const auto with = [n](QList<int> sizes, int nIndex) {
        sizes[nIndex] = n;
        return sizes;
    };
    struct Case
    {
        const char* name;
        BbRect sel;
        bool bExtraRange;
        int nCol, nRow, nPixels;
        QList<int> heights, widths;
    } cases[] = {
        {"rows 2 to 4, selected upwards", {4, 3, 0, 1}, false, -1, 2, 23, {60, n, n, n, 60}, w},
        {"columns B and C", {1, 0, 2, 4}, false, 2, -1, 23, h, {200, n, n, 200, 200}},
        {"a hidden result hides them all", {1, 0, 2, 4}, false, 1, -1, 0, h, {200, 0, 0, 200, 200}},
        {"a header outside the selection", {0, 1, 4, 3}, false, -1, 4, 23, with(h, 4), w},
        {"a block of cells", {1, 1, 2, 3}, false, -1, 2, 23, with(h, 2), w},
        {"more than one range", {0, 1, 4, 3}, true, -1, 2, 23, with(h, 2), w},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQkbbDoc doc;
        makeGrid(doc, 5, 5);
        {
            const TestEdit edit(doc, {CQkbbChange::Selection, {}});
            edit.Data().nSelMode = SEL_CELLS;
            edit.Data().rectSel = c.sel;
            if (c.bExtraRange)
                edit.Data().arrRanges.append(BbRect{0, 0, 0, 0});
        }
        EXPECT_TRUE(doc.DragBorder(c.nCol, c.nRow, c.nPixels));
        EXPECT_EQ(doc.Data().arrRowHeight, c.heights);
        EXPECT_EQ(doc.Data().arrColWidth, c.widths);
    }

    CQkbbDoc doc;
    makeGrid(doc, 5, 5);
    TestEdit(doc, {}).Data().nScrFact = 50;
    EXPECT_TRUE(doc.DragBorder(6, -1, 37));
    EXPECT_EQ(doc.Data().arrColWidth.size(), 7);
    EXPECT_EQ(doc.Data().arrColWidth[5], 0) << "a grown entry";
    EXPECT_EQ(CReportGeometry::Pixels(doc.Data().arrColWidth[6], 50, doc.ScreenScale().dX), 37);
}

TEST(ReportSelectionTest, TypingInsertsGbkRunsWithOneMergedRecord)
{
    CQkbbDoc doc;
    makeGrid(doc, 3, 3);
    const CQkbbData& d = doc.Data();
    const auto layer = [&] { return CellLayers::GetCellLayerText(doc.Data(), 0, 0, doc.EditMode()); };

    EXPECT_TRUE(doc.TypeText(QStringLiteral("中")));
    EXPECT_EQ(layer(), kZhong);
    EXPECT_EQ(d.nCaretPos, 2);
    EXPECT_TRUE(doc.TypeText(QStringLiteral("工资")));
    EXPECT_EQ(layer(), kZhong + "\xB9\xA4\xD7\xCA");
    EXPECT_EQ(doc.UndoStack().UndoRecords().size(), 1);

    EXPECT_FALSE(doc.TypeText(QStringLiteral("a\U0001F600"))) << "no GBK form: refused whole";
    EXPECT_FALSE(doc.TypeText(QStringLiteral("ẞ")));
    EXPECT_EQ(layer(), kZhong + "\xB9\xA4\xD7\xCA");
    EXPECT_EQ(d.nCaretPos, 6);

    doc.CommitTyping();
    doc.TypeText(QStringLiteral("x"));
    EXPECT_EQ(doc.UndoStack().UndoRecords().size(), 2) << "a closed record makes the next keystroke open one";
    doc.SetEditMode(EDIT_MODE_FETCH_FORMULA);
    TestEdit(doc, {CQkbbChange::Selection, {}}).Data().nCaretPos = 0;
    doc.TypeText(QStringLiteral("y"));
    EXPECT_EQ(doc.UndoStack().UndoRecords().size(), 3) << "another layer of the same cell";

    ASSERT_TRUE(doc.UndoRedo(true));
    ASSERT_TRUE(doc.UndoRedo(true));
    ASSERT_TRUE(doc.UndoRedo(true));
    EXPECT_EQ(d.arrCellText[0], "\x01\x01");
}

TEST(ReportSelectionTest, TypingEndsACellRangeAndReplacesSelectedText)
{
    CQkbbDoc doc;
    makeGrid(doc, 3, 3);
    const CQkbbData& d = doc.Data();
    SetLayerText(doc, 0, 0, "abcd");
    {
        const TestEdit edit(doc, {CQkbbChange::Selection, {}});
        edit.Data().nSelMode = SEL_CELLS;
        edit.Data().rectSel = BbRect{0, 0, 2, 2};
    }
    doc.TypeText(QStringLiteral("x"));
    EXPECT_EQ(CellLayers::GetCellLayerText(doc.Data(), 0, 0, 0), "abcd");
    EXPECT_EQ(d.nSelMode, SEL_NONE);
    EXPECT_TRUE(doc.UndoStack().UndoRecords().isEmpty());

    {
        const TestEdit edit(doc, {CQkbbChange::Selection, {}});
        edit.Data().nSelMode = SEL_TEXT;
        edit.Data().nSelStart = 3;
        edit.Data().nSelEnd = 1;
        edit.Data().nCaretPos = 1;
    }
    doc.TypeText(QStringLiteral("x"));
    EXPECT_EQ(CellLayers::GetCellLayerText(doc.Data(), 0, 0, 0), "axd");
    EXPECT_EQ(d.nCaretPos, 2);
    EXPECT_EQ(doc.UndoStack().UndoRecords().size(), 2);
}

TEST(ReportSelectionTest, DeletionsPushARecordOnlyWhenTheTextChanges)
{
    CQkbbDoc doc;
    makeGrid(doc, 3, 3);
    SetLayerText(doc, 0, 0, "ab");
    EXPECT_FALSE(doc.DeleteAtCaretKey(false));
    TestEdit(doc, {CQkbbChange::Selection, {}}).Data().nCaretPos = 2;
    EXPECT_FALSE(doc.DeleteAtCaretKey(true));
    EXPECT_TRUE(doc.UndoStack().UndoRecords().isEmpty());
    EXPECT_TRUE(doc.DeleteAtCaretKey(false));
    EXPECT_TRUE(doc.DeleteAtCaretKey(false));
    EXPECT_EQ(doc.UndoStack().UndoRecords().size(), 2) << "deletions are not merged";
    EXPECT_EQ(CellLayers::GetCellLayerText(doc.Data(), 0, 0, 0), "");

    doc.SetSource(nullptr, 1, -1, QString(), true);
    SetLayerText(doc, 0, 0, "ab");
    EXPECT_FALSE(doc.DeleteAtCaretKey(true));
    EXPECT_TRUE(doc.TypeText(QStringLiteral("x")));
    EXPECT_EQ(CellLayers::GetCellLayerText(doc.Data(), 0, 0, 0), "ab");
}

TEST(ReportSelectionTest, EnablingRules)
{
    ReportCommandContext empty;
    ReportCommandContext mother;
    mother.nRowNum = 3;
    mother.nColNum = 4;
    ReportCommandContext child = mother;
    child.bIsChild = true;
    ReportCommandContext readOnly = mother;
    readOnly.bReadOnly = true;
    ReportCommandContext twoRanges = mother;
    twoRanges.nSelMode = SEL_CELLS;
    twoRanges.nExtraRanges = 1;
    ReportCommandContext oneRange = twoRanges;
    oneRange.nExtraRanges = 0;
    ReportCommandContext pasteable = mother;
    pasteable.bClipboardText = true;
    ReportCommandContext emptyPasteable = empty;
    emptyPasteable.bClipboardText = true;
    ReportCommandContext emptySelected = empty;
    emptySelected.nSelMode = SEL_CELLS;
    struct Case
    {
        const char* name;
        const ReportCommandContext& context;
        int nId;
        bool bEnabled;
    } cases[] = {
        {"F2 on an empty report", empty, 43313, true},
        {"F3 on an empty report", empty, 43314, false},
        {"F4 on an empty report", empty, 43316, false},
        {"audit layer on an empty report", empty, 43315, false},
        {"printing on an empty report", empty, Cmd::FilePrint, false},
        {"preview on an empty report", empty, Cmd::FilePrintPreview, false},
        {"page setup on an empty report", empty, Cmd::FilePageSetup, false},
        {"font on an empty report", empty, 43301, false},
        {"lines on an empty report", empty, 43303, false},
        {"layout on an empty report", empty, 43304, false},
        {"number format on an empty report", empty, 43318, false},
        {"delete rows on an empty report", empty, 43317, false},
        {"sizes on an empty report", empty, 43305, false},
        {"bold button on an empty report", empty, 43307, true},
        {"F3 on a mother report", mother, 43314, false},
        {"F3 on a child table", child, 43314, true},
        {"printing when read-only", readOnly, Cmd::FilePrint, true},
        {"page setup when read-only", readOnly, Cmd::FilePageSetup, true},
        {"sizes when read-only", readOnly, 43305, true},
        {"font when read-only", readOnly, 43301, false},
        {"lines when read-only", readOnly, 43303, false},
        {"layout when read-only", readOnly, 43304, false},
        {"number format when read-only", readOnly, 43318, false},
        {"delete rows when read-only", readOnly, 43317, false},
        {"variables when read-only", readOnly, 43119, false},
        {"encryption when read-only", readOnly, 43324, false},
        {"line preset when read-only", readOnly, 43336, false},
        {"cut with two ranges", twoRanges, Cmd::EditCut, false},
        {"copy with two ranges", twoRanges, Cmd::EditCopy, false},
        {"copy with one range", oneRange, Cmd::EditCopy, true},
        {"cut without a selection", mother, Cmd::EditCut, false},
        {"paste without clipboard text", mother, Cmd::EditPaste, false},
        {"paste with clipboard text", pasteable, Cmd::EditPaste, true},
        {"paste on an empty report", emptyPasteable, Cmd::EditPaste, false},
        {"copy of a selection in an empty report", emptySelected, Cmd::EditCopy, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsReportCommandEnabled(c.nId, c.context), c.bEnabled);
    }
    ReportCommandContext checks = child;
    checks.nEditMode = EDIT_MODE_CHILD_TEXT;
    checks.bPrintByCol = true;
    EXPECT_EQ(IsReportCommandChecked(43314, checks), true);
    EXPECT_EQ(IsReportCommandChecked(43313, checks), false);
    EXPECT_EQ(IsReportCommandChecked(43326, checks), true);
    EXPECT_EQ(IsReportCommandChecked(43325, checks), false);
    for (const int nId : {int(Cmd::FilePrint), int(Cmd::FilePrintPreview), int(Cmd::FilePageSetup), 43301,
                          43303, 43119, 43324})
        EXPECT_EQ(IsReportCommandChecked(nId, checks), std::nullopt) << nId;
}

TEST(ReportSelectionTest, BoldOverCellRangesIsOneUndoStep)
{
    CQkbbDoc doc;
    makeGrid(doc, 4, 4);
    const CQkbbData& d = doc.Data();
    {
        const TestEdit edit(doc, {});
        CQkbbData& e = edit.Data();
        for (int i = 0; i < 16; ++i)
            e.arrCellText[i] = QByteArray::number(i) + "\x01\x01";
        e.nSelMode = SEL_CELLS;
        e.arrRanges = {BbRect{0, 0, 0, 1}};
        e.rectSel = BbRect{3, 3, 2, 2};
    }
    const QList<QByteArray> before = d.arrCellText;
    BbFontState bold;
    EXPECT_TRUE(doc.ApplyFontToSelection(bold, "\x1BG"));
    for (const int nCell : {0, 4, 10, 11, 14, 15})
        EXPECT_EQ(d.arrCellText[nCell], "\x1BG" + before[nCell]) << nCell;
    EXPECT_EQ(d.arrCellText[1], before[1]);
    BbFontState font;
    QByteArray mixed;
    CReportSelectionFormat(doc.Data(), doc.EditMode()).FontState(font, mixed);
    EXPECT_EQ(font.nWeight, 700);
    EXPECT_EQ(mixed, "");

    TestEdit(doc, {}).Data().arrCellText[15] = "x\x01\x01";
    CReportSelectionFormat(doc.Data(), doc.EditMode()).FontState(font, mixed);
    EXPECT_EQ(mixed, "\x1BG") << "the anchor cell is not bold, the others are";
    TestEdit(doc, {}).Data().arrCellText[15] = "\x1BG" + before[15];

    ASSERT_EQ(doc.UndoStack().UndoRecords().size(), 1);
    ASSERT_TRUE(doc.UndoRedo(true));
    EXPECT_EQ(d.arrCellText, before);

    {
        const TestEdit edit(doc, {CQkbbChange::Selection, {}});
        CQkbbData& e = edit.Data();
        e.nSelMode = SEL_TEXT;
        e.nCurCol = e.nCurRow = 1;
        e.nSelStart = e.nCaretPos = 0;
        e.nSelEnd = 1;
    }
    EXPECT_FALSE(doc.ApplyFontToSelection(bold, "\x1BG"));
    EXPECT_EQ(d.arrCellText[5], "\x1BG5\x01\x01");
    ASSERT_TRUE(doc.UndoRedo(true));
    EXPECT_EQ(d.arrCellText[5], "5\x01\x01");
}

TEST(ReportSelectionTest, SumTextAndNumberFormatsOfTheSelection)
{
    CQkbbDoc doc;
    makeGrid(doc, 2, 2);
    TestEdit(doc, {}).Data().arrCellText = {"1\x01\x01", " 2 \x01\x01", "x\x01\x01", "\x01\x01"};
    EXPECT_EQ(CReportSelectionFormat(doc.Data(), doc.EditMode()).SumText(), "");
    {
        const TestEdit edit(doc, {CQkbbChange::Selection, {}});
        edit.Data().nSelMode = SEL_CELLS;
        edit.Data().rectSel = BbRect{1, 1, 0, 0};
    }
    EXPECT_EQ(CReportSelectionFormat(doc.Data(), doc.EditMode()).SumText(), "1+2");

    EXPECT_FALSE(doc.ApplyNumFormat(2, 2));
    TestEdit(doc, {}).Data().arrNumFormat[3] = BbPair{1, 1};
    BbPair format;
    bool bSame = true;
    CReportSelectionFormat(doc.Data(), doc.EditMode()).NumFormatState(format, bSame);
    EXPECT_FALSE(bSame);
    ASSERT_TRUE(doc.ApplyNumFormat(0, 4));
    EXPECT_EQ(doc.UndoStack().UndoRecords().last().layout,
              (QList<BbLayoutValue>{{0, 0, 2, 2}, {1, 0, 2, 2}, {0, 1, 2, 2}, {1, 1, 1, 1}}));
    CReportSelectionFormat(doc.Data(), doc.EditMode()).NumFormatState(format, bSame);
    EXPECT_TRUE(bSame);
    EXPECT_EQ(format, (BbPair{0, 4}));
}

TEST(ReportSelectionTest, AlignmentAndLineRecordsSwapBackAndForth)
{
    CQkbbDoc doc;
    makeGrid(doc, 2, 2);
    {
        const TestEdit edit(doc, {});
        CQkbbData& e = edit.Data();
        e.arrAlign.fill(BbPair{0, 0}, 4);
        e.arrSpanFrom.fill(BbPair{0, 0}, 4);
        e.arrSpanTo.fill(BbPair{0, 0}, 4);
        e.arrLineStyle.fill(BbPair{1, 1}, 9);
        e.arrLineColor.fill(BbPair{0, 0}, 9);
        e.arrBackColor.fill(0xFFFFFF, 4);
    }
    const CQkbbData& d = doc.Data();
    const CQkbbData before = d;

    {
        const TestEdit edit(doc, {});
        edit.Data().arrAlign[3] = BbPair{2, 1};
        edit.Data().arrSpanTo[1] = BbPair{1, 1};
    }
    BbUndoRecord align;
    ASSERT_TRUE(align.TakeAlignment(before, d));
    EXPECT_EQ(align.layout, (QList<BbLayoutValue>{{2, 1, 0, 0}, {0, 3, 0, 0}}));
    CQkbbDocTestAccess::PushUndo(doc, align, true);

    {
        const TestEdit edit(doc, {});
        edit.Data().arrLineStyle[4] = BbPair{2, 0};
        edit.Data().arrBackColor[3] = 255;
    }
    BbUndoRecord lines;
    ASSERT_TRUE(lines.TakeLines(before, d));
    EXPECT_EQ(lines.layout, (QList<BbLayoutValue>{{0, 4, 1, 1}, {2, 3, 16777215, 0}}));
    CQkbbDocTestAccess::PushUndo(doc, lines, true);
    EXPECT_EQ(doc.ChangeCounts()[5], 1);
    EXPECT_EQ(doc.ChangeCounts()[6], 1);

    ASSERT_TRUE(doc.UndoRedo(true));
    ASSERT_TRUE(doc.UndoRedo(true));
    EXPECT_EQ(d.arrAlign, before.arrAlign);
    EXPECT_EQ(d.arrSpanTo, before.arrSpanTo);
    EXPECT_EQ(d.arrLineStyle, before.arrLineStyle);
    EXPECT_EQ(d.arrBackColor, before.arrBackColor);
    EXPECT_EQ(doc.ChangeCounts()[5], 0);
    ASSERT_TRUE(doc.UndoRedo(false));
    EXPECT_EQ(d.arrAlign[3], (BbPair{2, 1}));
    EXPECT_EQ(d.arrSpanTo[1], (BbPair{1, 1}));
}

TEST(ReportSelectionTest, HeaderPressesSelectWholeRowsColumnsOrTheReport)
{
    struct Case
    {
        const char* name;
        int nCol, nRow;
        bool bKeepAnchor;
        BbRect expected;
        QPoint current;
    };
    const Case cases[] = {
        {"corner box", -1, -1, false, BbRect{0, 0, 7, 4}, QPoint(0, 0)},
        {"row bar", -1, 3, false, BbRect{0, 3, 7, 3}, QPoint(0, 3)},
        {"column bar", 5, -1, false, BbRect{5, 0, 5, 4}, QPoint(5, 0)},
        {"row bar with Shift", -1, 3, true, BbRect{0, 1, 7, 3}, QPoint(0, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQkbbDoc doc;
        makeGrid(doc, 5, 8);
        doc.Selection().PressCell(2, 1, true);
        doc.Selection().SelectHeaders(c.nCol, c.nRow, c.bKeepAnchor);
        const CQkbbData& d = doc.Data();
        EXPECT_EQ(d.nSelMode, SEL_CELLS);
        EXPECT_EQ(d.rectSel, c.expected);
        EXPECT_EQ(QPoint(d.nCurCol, d.nCurRow), c.current);
    }
}

TEST(ReportSelectionTest, SelectionMovesAnnounceOnlyWhatMoved)
{
    CQkbbDoc doc;
    makeGrid(doc, 5, 8);
    QList<CQkbbChange> changes;
    QObject::connect(&doc, &CQkbbDoc::changed, [&](const CQkbbChange& c) { changes.append(c); });
    doc.Selection().SetCurrentCell(3, 2);
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0].kind, CQkbbChange::Selection);
    doc.Selection().SetCurrentCell(3, 2);
    doc.Selection().ExtendSelection(9, 9, true);
    EXPECT_EQ(changes.size(), 2) << "staying put is not announced";
    EXPECT_EQ(doc.Data().rectSel, (BbRect{0, 0, 7, 4})) << "the range is clamped to the grid";
}
