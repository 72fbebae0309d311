/*
 * Checks how border lines are read from a selected block and written back to it. The usual path is
 * to frame a block, let CReportSelectionFormat fill a LineState, change that state by a preset or
 * by hand, and pass it to ApplyLineState. The set flags in the state decide which codes and
 * colours are written. Results are read segment by segment from the line arrays, where
 * neighbouring cells share one entry for their common side.
 */
#include "ReportFormatFixture.h"

#include "report/ReportSelectionFormat.h"

#include <set>

namespace {
constexpr int kGrey = 0x808080;
constexpr int kBlue = 0xFF0000;

// The codes and colours found on one part of the block (l, t)..(r, b).
struct PartLines
{
    std::set<int> codes;
    std::set<int> colours;
};
} // namespace

class ReportLinesTest : public ReportFormatTest
{
protected:
    // A 5 x 5 report whose block B2:D4 has blue thin sides and a dashed grey inner grid.
    void openFramedBlock()
    {
        open(5, 5);
        const TestEdit e(doc, {});
        // At a point, first is the vertical segment on the left of the cell and second the
        // horizontal one on its top. Column 1 and row 1 are skipped because there these segments
        // are the block's own sides.
        for (int y = 1; y <= 3; ++y)
            for (int x = 1; x <= 3; ++x) {
                if (x > 1) {
                    style(e, x, y).first = LINE_DASHED;
                    colour(e, x, y).first = kGrey;
                }
                if (y > 1) {
                    style(e, x, y).second = LINE_DASHED;
                    colour(e, x, y).second = kGrey;
                }
            }
        // The right and bottom sides are stored at point 4, one past the last cell. Only colours
        // are set here; the codes stay as the new report has them.
        for (int i = 1; i <= 3; ++i) {
            colour(e, 1, i).first = colour(e, 4, i).first = kBlue;
            colour(e, i, 1).second = colour(e, i, 4).second = kBlue;
        }
        block(1, 1, 3, 3);
    }

    // Collects what is stored on one side or on the inner grid of a block. For the default 3 x 3
    // block, a side has 3 segments and the grid has 6 vertical and 6 horizontal ones.
    PartLines part(int nPart, int l = 1, int t = 1, int r = 3, int b = 3)
    {
        PartLines lines;
        const auto add = [&](int x, int y, bool bVertical) {
            lines.codes.insert(bVertical ? style(x, y).first : style(x, y).second);
            lines.colours.insert(bVertical ? colour(x, y).first : colour(x, y).second);
        };
        // Vertical segments need one column more than the cells, to reach the right side; the
        // second loop takes one row more for the bottom.
        for (int y = t; y <= b; ++y)
            for (int x = l; x <= r + 1; ++x)
                if ((nPart == LINE_LEFT && x == l) || (nPart == LINE_RIGHT && x == r + 1) ||
                    (nPart == LINE_GRID && x > l && x <= r))
                    add(x, y, true);
        for (int y = t; y <= b + 1; ++y)
            for (int x = l; x <= r; ++x)
                if ((nPart == LINE_TOP && y == t) || (nPart == LINE_BOTTOM && y == b + 1) ||
                    (nPart == LINE_GRID && y > t && y <= b))
                    add(x, y, false);
        return lines;
    }

    // Starts from the state read from the selection, so that what the preset leaves alone keeps
    // its values. Returns false when no state can be read or nothing changes.
    bool preset(int nPreset)
    {
        LineState state;
        return CReportSelectionFormat(doc.Data(), doc.EditMode()).Lines(state) &&
               doc.ApplyLineState(LineState::Preset(state, nPreset));
    }
};

TEST_F(ReportLinesTest, PresetsWriteTheirPartsAndKeepTheRest)
{
    // Blue or grey in a colour column means that the preset kept what openFramedBlock wrote, and 0
    // that it wrote its own colour.
    struct Case
    {
        const char* name;
        int nPreset;
        int nFrameCode;
        int nFrameColour;
        int nGridCode;
        int nGridColour;
    } cases[] = {
        {"框粗网细", 0, LINE_THICK, 0, LINE_THIN, 0},
        {"框粗网无", 1, LINE_THICK, 0, LINE_NONE, 0},
        {"框网皆细", 2, LINE_THIN, 0, LINE_THIN, 0},
        {"框粗 keeps the dashed grey grid", 3, LINE_THICK, 0, LINE_DASHED, kGrey},
        {"框细", 4, LINE_THIN, 0, LINE_DASHED, kGrey},
        {"网粗", 5, LINE_THIN, kBlue, LINE_THICK, 0},
        {"网细", 6, LINE_THIN, kBlue, LINE_THIN, 0},
        {"去掉网格线", 7, LINE_THIN, kBlue, LINE_NONE, 0},
        {"去掉边框线 removes the grid too and keeps the frame's colours", 8, LINE_NONE, kBlue, LINE_NONE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh report for each case, so that no preset builds on the one before and the undo
        // count is 1 each time.
        openFramedBlock();
        const QList<int> backs = doc.Data().arrBackColor;
        ASSERT_TRUE(preset(c.nPreset));
        for (const int nSide : {LINE_LEFT, LINE_TOP, LINE_RIGHT, LINE_BOTTOM}) {
            EXPECT_EQ(part(nSide).codes, std::set<int>{c.nFrameCode});
            EXPECT_EQ(part(nSide).colours, std::set<int>{c.nFrameColour});
        }
        EXPECT_EQ(part(LINE_GRID).codes, std::set<int>{c.nGridCode});
        EXPECT_EQ(part(LINE_GRID).colours, std::set<int>{c.nGridColour});
        EXPECT_EQ(style(0, 0), (BbPair{1, 1})) << "outside the block";
        EXPECT_EQ(doc.Data().arrBackColor, backs);
        EXPECT_EQ(doc.UndoStack().UndoRecords().size(), 1);
    }
}

TEST_F(ReportLinesTest, TheQuerySamplesEachPartAndFlagsWhatVaries)
{
    openFramedBlock();
    LineState s;
    ASSERT_TRUE(CReportSelectionFormat(doc.Data(), doc.EditMode()).Lines(s));
    EXPECT_EQ(s.code, (std::array<int, 4>{1, 1, 1, 1}));
    EXPECT_EQ(s.colour, (std::array<int, 4>{kBlue, kBlue, kBlue, kBlue}));
    EXPECT_EQ(s.setCode, (std::array<bool, 4>{true, true, true, true}));
    EXPECT_TRUE(s.setGridCode && s.setGridColour);
    EXPECT_EQ(s.gridCode, LINE_DASHED);
    EXPECT_EQ(s.gridColour, kGrey);
    EXPECT_TRUE(s.setBack);

    {
        const TestEdit e(doc, {});
        // Point (4, 3) is the lowest segment of the right side. The query takes its sample there,
        // so it reports the thick code while the flag says that the side varies.
        style(e, 4, 3).first = LINE_THICK;             // one segment of the right side
        colour(e, 2, 2).second = 0;                    // one inner segment's colour
        e.Data().arrBackColor[cellIndex(3, 3)] = 0xFF; // one cell's background
    }
    ASSERT_TRUE(CReportSelectionFormat(doc.Data(), doc.EditMode()).Lines(s));
    EXPECT_EQ(s.setCode, (std::array<bool, 4>{true, true, false, true}));
    EXPECT_EQ(s.code[LINE_RIGHT], LINE_THICK) << "the right side is sampled at its bottom";
    // Only a colour was changed inside the block, so the grid's code is still uniform and its flag
    // stays set.
    EXPECT_TRUE(s.setGridCode);
    EXPECT_FALSE(s.setGridColour);
    EXPECT_FALSE(s.setBack);

    struct Case
    {
        const char* name;
        BbRect rc;
    } smallBlocks[] = {{"a single cell", {2, 2, 2, 2}}, {"two rows and two columns", {1, 1, 2, 2}}};
    for (const Case& c : smallBlocks) {
        SCOPED_TRACE(c.name);
        block(c.rc.left, c.rc.top, c.rc.right, c.rc.bottom);
        ASSERT_TRUE(CReportSelectionFormat(doc.Data(), doc.EditMode()).Lines(s));
        EXPECT_FALSE(s.setGridCode) << "no sample: the grid starts kept";
        EXPECT_FALSE(s.setGridColour);
    }
}

TEST_F(ReportLinesTest, ASingleCellHasNoGridToWrite)
{
    open(3, 3);
    caret(1, 1);
    LineState s;
    ASSERT_TRUE(CReportSelectionFormat(doc.Data(), doc.EditMode()).Lines(s));
    // The state asks for a grid and nothing else. One cell has no inner segments, so there is
    // nothing to write: no undo record and no modified mark.
    s.gridCode = LINE_THICK;
    s.setGridCode = s.setGridColour = true;
    s.setCode.fill(false);
    s.setColour.fill(false);
    s.setBack = false;
    EXPECT_FALSE(doc.ApplyLineState(s));
    EXPECT_TRUE(doc.UndoStack().UndoRecords().isEmpty());
    EXPECT_FALSE(doc.isModified());
}

TEST_F(ReportLinesTest, AKeptColourStaysWhenTheCodeChanges)
{
    openFramedBlock();
    LineState s;
    ASSERT_TRUE(CReportSelectionFormat(doc.Data(), doc.EditMode()).Lines(s));
    s = LineState::Preset(s, -1); // nothing set
    s.code[LINE_LEFT] = LINE_THICK;
    s.setCode[LINE_LEFT] = true;
    // The colour is given but its flag stays off, so the side must remain blue although its code
    // changes.
    s.colour[LINE_LEFT] = 0;
    ASSERT_TRUE(doc.ApplyLineState(s));
    EXPECT_EQ(part(LINE_LEFT).codes, std::set<int>{LINE_THICK});
    EXPECT_EQ(part(LINE_LEFT).colours, std::set<int>{kBlue});
    EXPECT_EQ(part(LINE_TOP).codes, std::set<int>{LINE_THIN});
}

TEST_F(ReportLinesTest, OneUndoRestoresExactlyTheChangedSegments)
{
    openFramedBlock();
    // A full copy taken before the preset, so that the undo is compared over the whole arrays and
    // not just inside the block.
    const CQkbbData before = doc.Data();
    ASSERT_TRUE(preset(0));
    ASSERT_TRUE(doc.isModified());
    ASSERT_TRUE(doc.UndoRedo(true));
    EXPECT_EQ(doc.Data().arrLineStyle, before.arrLineStyle);
    EXPECT_EQ(doc.Data().arrLineColor, before.arrLineColor);
    EXPECT_FALSE(doc.isModified());

    // The redo puts the preset's lines back, so applying it once more finds nothing to change.
    ASSERT_TRUE(doc.UndoRedo(false));
    EXPECT_FALSE(preset(0)) << "the same preset again changes nothing and records nothing";
    EXPECT_EQ(doc.UndoStack().UndoRecords().size(), 1);
}

TEST_F(ReportLinesTest, AdjacentBlocksShareTheirCommonSide)
{
    open(3, 4);
    block(0, 0, 1, 2);
    ASSERT_TRUE(preset(3)); // 框粗
    // The right side of the first block and the left side of this one are both stored at point
    // column 2. The later write wins, so the first block's right side reads thin while its left
    // side stays thick.
    block(2, 0, 3, 2);
    ASSERT_TRUE(preset(4)); // 框细
    EXPECT_EQ(part(LINE_RIGHT, 0, 0, 1, 2).codes, std::set<int>{LINE_THIN});
    EXPECT_EQ(part(LINE_LEFT, 0, 0, 1, 2).codes, std::set<int>{LINE_THICK});
}

TEST_F(ReportLinesTest, SeveralRangesOrAnEmptyReportDoNothing)
{
    open(4, 4);
    // The extra range makes two ranges, for which no line state can be read. Applying a preset
    // made from the unfilled state must leave the lines alone as well.
    block(2, 2, 3, 3, {BbRect{0, 0, 1, 1}});
    LineState s;
    EXPECT_FALSE(CReportSelectionFormat(doc.Data(), doc.EditMode()).Lines(s));
    const CQkbbData before = doc.Data();
    EXPECT_FALSE(doc.ApplyLineState(LineState::Preset(s, 0)));
    EXPECT_EQ(doc.Data().arrLineStyle, before.arrLineStyle);

    open(0, 0);
    EXPECT_FALSE(CReportSelectionFormat(doc.Data(), doc.EditMode()).Lines(s));
}

TEST_F(ReportLinesTest, ABlockPastTheGridIsCutToIt)
{
    open(3, 3);
    // Only columns and rows 1 to 2 of this block exist.
    block(1, 1, 7, 9);      // a stale selection
    ASSERT_TRUE(preset(1)); // 框粗网无
    // A 3 x 3 grid has 4 x 4 points, and the array must not grow.
    EXPECT_EQ(doc.Data().arrLineStyle.size(), 16);
    EXPECT_EQ(part(LINE_RIGHT, 1, 1, 2, 2).codes, std::set<int>{LINE_THICK});
    // With 4 points per row, an uncut point (4, 1) would have index 8, which is the index of (0,
    // 2).
    EXPECT_EQ(style(0, 2), (BbPair{1, 1})) << "no wrap into the next row of points";
}
