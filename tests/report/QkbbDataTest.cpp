/*
 * Exercises the report data record by itself, in memory. Most tests build a small grid of cell
 * texts, call one operation on it and compare the arrays, returned text or rectangle with values
 * worked out by hand. Ranges travel as text, with a tab between columns and a newline after each
 * row, and the undo record uses the same form, so it can be fed back in. The last test damages a
 * sound report one way per case and looks for the matching complaint.
 */
#include "report/QkbbData.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
// Texts are stored row by row and name their own place: grid(2, 2, "c") holds c00, c01, c10, c11.
// Only the counts and texts are set; the other arrays stay as in a new report.
CQkbbData grid(int nRows, int nCols, const char* prefix)
{
    CQkbbData data;
    data.nRowNum = nRows;
    data.nColNum = nCols;
    for (int r = 0; r < nRows; ++r)
        for (int c = 0; c < nCols; ++c)
            data.arrCellText.append(QByteArray(prefix) + QByteArray::number(r) + QByteArray::number(c));
    return data;
}
} // namespace

TEST(QkbbData, NewReportHasTheInitialValues)
{
    const CQkbbData data;
    EXPECT_EQ(data.nRowNum, 0);
    EXPECT_EQ(data.nColNum, 0);
    // One entry although there are no cells: lines belong to grid points, which number one more
    // than the cells each way, so 0 x 0 still has one.
    EXPECT_EQ(data.arrLineStyle, QList<BbPair>{BbPair({1, 1})});
    EXPECT_EQ(data.arrLineColor, QList<BbPair>{BbPair({0xC0C0C0, 0xC0C0C0})});
    EXPECT_EQ(data.sCopyRight, "Qkbb-> 1.0");
    EXPECT_EQ(data.sizePaper, BbPair({2100, 2970}));
    EXPECT_EQ(data.rectBound, BbRect({200, 250, 200, 200}));
    EXPECT_EQ(data.rectStatic, BbRect({1, 2, 1, 1}));
    EXPECT_EQ(data.nScrFact, 100);
    EXPECT_EQ(data.nLpFact, 100);
    EXPECT_TRUE(data.arrCellText.isEmpty());
    EXPECT_EQ(data.varList.GetCount(), 0);
}

TEST(QkbbData, CopiesCarryEverythingButTheVariables)
{
    CQkbbData source = grid(1, 2, "s");
    source.sNa = QStringLiteral("工资汇总");
    source.varList.Add(CQkVar("#a", "1", 4, ""));

    const CQkbbData copy(source);
    EXPECT_EQ(copy.sNa, source.sNa);
    EXPECT_EQ(copy.arrCellText, source.arrCellText);
    EXPECT_EQ(copy.varList.GetCount(), 0);

    CQkbbData target;
    target.varList.Add(CQkVar("#t", "2", 4, ""));
    // Assignment leaves the target's own variable list alone: #t is neither cleared nor replaced
    // by #a.
    target = source;
    EXPECT_EQ(target.arrCellText, source.arrCellText);
    ASSERT_EQ(target.varList.GetCount(), 1);
    EXPECT_EQ(target.varList.GetAt(0).m_strName, "#t");
}

TEST(QkbbData, CellPartsAreSplitAtTheSeparator)
{
    // The literals below are broken after \x01 because a hex escape takes in all hex digits that
    // follow: "\x01f" would be the single character 0x1F.
    struct Case
    {
        const char* name;
        QByteArray cell;
        QByteArray parts[4];
    } cases[] = {
        {"no separator is part 0", "abc", {"abc", "", "", ""}},
        {"three parts",
         "a\x01"
         "f\x01"
         "c",
         {"a", "f", "c", ""}},
        {"four parts",
         "\x01"
         "f\x01\x01v",
         {"", "f", "", "v"}},
        {"empty", "", {"", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int n = 0; n < 4; ++n)
            EXPECT_EQ(CQkbbData::GetCellPart(c.cell, n), c.parts[n]);
    }
}

TEST(QkbbData, CopyRangeTextWritesOnlyInsideAndReturnsTheUndo)
{
    CQkbbData data = grid(2, 2, "c");
    // A 2 x 3 block from (1, 0) reaches past the last row and column; the
    // piece 0x03 leaves its cell alone.
    const QByteArray undo = data.CopyRangeText("x\ty\tz\nu\tv\tw\n", 1, 0);
    // The start is given as column, then row. x lands in index 0 * 2 + 1 = 1 and u in index 3; y,
    // z, v and w fall outside and are dropped.
    EXPECT_EQ(data.arrCellText, (QList<QByteArray>{"c00", "x", "c10", "u"}));
    EXPECT_EQ(undo, "c01\nc11\n");

    const QByteArray same = data.CopyRangeText("\x03\n", 0, 0);
    EXPECT_EQ(same, "\x03\n");
    EXPECT_EQ(data.arrCellText[0], "c00");
    // Writing the text a cell already holds counts as no change, so the undo gets 0x03 instead of
    // c10.
    const QByteArray unchanged = data.CopyRangeText("c10\n", 0, 1);
    EXPECT_EQ(unchanged, "\x03\n");

    // Replaying the undo record restores the cells.
    data.CopyRangeText(undo, 1, 0);
    EXPECT_EQ(data.arrCellText, grid(2, 2, "c").arrCellText);
}

TEST(QkbbData, DiffRangeComparesOnlyCommonCells)
{
    const CQkbbData a = grid(3, 3, "a");
    CQkbbData b = grid(2, 4, "a");
    // b is 4 columns wide, so its index is row * 4 + column. The notes here give row first, while
    // the QPoints below give column first.
    b.arrCellText[1 * 4 + 1] = "changed"; // (1, 1)
    b.arrCellText[0 * 4 + 2] = "moved";   // (0, 2)
    b.arrCellText[0 * 4 + 3] = "outside"; // column 3 is not common
    QRect rc;
    const QByteArray diff = a.DiffRange(b, rc);
    // The smallest rectangle around both changes, columns 1 to 2 and rows 0 to 1. The text takes
    // b's values and puts 0x03 where the two agree.
    EXPECT_EQ(rc, QRect(QPoint(1, 0), QPoint(2, 1)));
    EXPECT_EQ(diff, "\x03\tmoved\nchanged\t\x03\n");

    QRect unchanged;
    EXPECT_EQ(a.DiffRange(a, unchanged), "");
    // With common cells but no difference the rectangle comes back inverted, left 2 and right 0,
    // so it is not valid.
    EXPECT_EQ(unchanged, QRect(QPoint(2, 2), QPoint(0, 0)));

    // With no common cell at all the caller's rectangle is not touched.
    QRect kept(7, 7, 1, 1);
    EXPECT_EQ(a.DiffRange(CQkbbData(), kept), "");
    EXPECT_EQ(kept, QRect(7, 7, 1, 1));
}

TEST(QkbbData, InvariantsTieEveryArrayToTheGrid)
{
    const auto sized = [](int nRows, int nCols) {
        CQkbbData d;
        d.nRowNum = nRows;
        d.nColNum = nCols;
        d.arrRowHeight.fill(60, nRows);
        d.arrColWidth.fill(200, nCols);
        // For 3 x 4 this is (3 + 1) * (4 + 1) = 20 points against 12 cells, hence the 19 and 11
        // expected once one entry is removed.
        d.arrLineStyle.fill(BbPair{1, 1}, d.GridCount());
        d.arrLineColor.fill(BbPair(), d.GridCount());
        d.arrBackColor.fill(0xFFFFFF, d.CellCount());
        for (QList<BbPair>* p : {&d.arrAlign, &d.arrSpanFrom, &d.arrSpanTo, &d.arrNumFormat})
            p->fill(BbPair(), d.CellCount());
        d.arrCellText.fill("\x01\x01", d.CellCount());
        return d;
    };
    const struct
    {
        const char* name;
        std::function<void(CQkbbData&)> change;
        QString expected; // a piece of the message; empty when sound
    } cases[] = {
        {"as sized", [](CQkbbData&) {}, {}},
        {"a width set past the last column", [](CQkbbData& d) { d.arrColWidth.append(70); }, {}},
        {"a cell text missing", [](CQkbbData& d) { d.arrCellText.removeLast(); }, "arrCellText holds 11"},
        {"a grid point missing", [](CQkbbData& d) { d.arrLineColor.removeLast(); }, "arrLineColor holds 19"},
        {"a row added by its count alone", [](CQkbbData& d) { ++d.nRowNum; }, "3 heights"},
        {"more rows than a report may have", [](CQkbbData& d) { d.nRowNum = kMaxReportRows + 1; }, "limits"},
        {"the current cell in the last column", [](CQkbbData& d) { d.nCurCol = 3; }, {}},
        {"the current cell past the last column", [](CQkbbData& d) { d.nCurCol = 4; }, "current cell (4, 0)"},
        {"the current cell above the grid", [](CQkbbData& d) { d.nCurRow = -1; }, "current cell (0, -1)"},
        {"a caret past a short text", [](CQkbbData& d) { d.nCaretPos = 9; }, {}},
        {"a negative text selection", [](CQkbbData& d) { d.nSelStart = -1; }, "text selection -1"},
        {"a span over columns 1 to 3",
         [](CQkbbData& d) {
             // Index c + 4 is column c of row 1. Each cell of a span repeats the same two ends.
             for (int c = 1; c <= 3; ++c) {
                 d.arrAlign[c + 4] = BbPair{6, 0};
                 d.arrSpanFrom[c + 4] = BbPair{1, 0};
                 d.arrSpanTo[c + 4] = BbPair{3, 0};
             }
         },
         {}},
        {"a cell before its span",
         [](CQkbbData& d) {
             // Index 4 is column 0 of row 1, left of the span's first column 1.
             d.arrAlign[4] = BbPair{6, 0};
             d.arrSpanFrom[4] = BbPair{1, 0};
             d.arrSpanTo[4] = BbPair{3, 0};
         },
         "cell (0, 1) outside its span (1, 0) to (3, 0)"},
        {"a span past the last row",
         [](CQkbbData& d) {
             // Index 8 is column 0 of row 2, the last row, so an end at row 3 lies below the grid.
             d.arrAlign[8] = BbPair{0, 4};
             d.arrSpanFrom[8] = BbPair{0, 2};
             d.arrSpanTo[8] = BbPair{0, 3};
         },
         "cell (0, 2) outside its span"},
    };
    EXPECT_EQ(CQkbbData().checkInvariants(), QString()) << "a new report";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new report for each case, so that changes do not add up.
        CQkbbData d = sized(3, 4);
        c.change(d);
        const QString problem = d.checkInvariants();
        // Sound cases need their own comparison, since contains() with an empty string is true for
        // any message.
        if (c.expected.isEmpty())
            EXPECT_EQ(problem, QString());
        else
            EXPECT_TRUE(problem.contains(c.expected)) << problem.toStdString();
    }
}
