// What another window saved of a report, merged into a window's own edits.
#include "ReportFile.h"

#include "report/CellLayers.h"
#include "report/ReportMerge.h"

#include <functional>

namespace {
void setLayer(CQkbbData& d, int nCol, int nRow, int nLayer, const QByteArray& text)
{
    CellLayers::SetLayerPart(d.arrCellText[nCol + nRow * d.nColNum], text, nLayer);
}

QByteArray layer(const CQkbbData& d, int nCol, int nRow, int nLayer)
{
    return CQkbbData::GetCellPart(d.arrCellText.value(nCol + nRow * d.nColNum), nLayer);
}

QStringList names(const QList<ReportMerge::Unit>& units, int nColNum)
{
    QStringList found;
    for (const ReportMerge::Unit& unit : units)
        found.append(ReportMerge::Name(unit, nColNum));
    return found;
}
} // namespace

class ReportMergeTest : public ReportFileTest
{
protected:
    // Merges theirs into mine from a 3 x 3 base; the mother written, the child layer with bChild.
    QStringList merge(const std::function<void(CQkbbData&)>& changeTheirs,
                      const std::function<void(CQkbbData&)>& changeMine, bool bChild = false)
    {
        base = makeReport(3, 3);
        theirs = base;
        mine = base;
        changeTheirs(theirs);
        changeMine(mine);
        const ReportMerge merge(base, theirs, true, bChild);
        const QStringList conflicts = names(merge.TakeInto(mine), 3);
        saved = base;
        merge.Rebase(saved);
        return conflicts;
    }

    CQkbbData base, theirs, mine, saved;
};

TEST_F(ReportMergeTest, WhatOneSideChangedIsTakenAndWhatBothChangedOtherwiseIsNamed)
{
    struct Case
    {
        const char* what;
        std::function<void(CQkbbData&)> theirs;
        std::function<void(CQkbbData&)> mine;
        QStringList conflicts;
        std::function<bool(const CQkbbData&)> holds;
    };
    const Case cases[] = {
        {"two layers of one cell",
         [](CQkbbData& d) { setLayer(d, 1, 1, 2, "B2>0"); },
         [](CQkbbData& d) { setLayer(d, 1, 1, 0, "mine"); },
         {},
         [](const CQkbbData& d) { return layer(d, 1, 1, 0) == "mine" && layer(d, 1, 1, 2) == "B2>0"; }},
        {"one layer alike",
         [](CQkbbData& d) { setLayer(d, 0, 0, 1, "x"); },
         [](CQkbbData& d) { setLayer(d, 0, 0, 1, "x"); },
         {},
         [](const CQkbbData& d) { return layer(d, 0, 0, 1) == "x"; }},
        {"one layer otherwise",
         [](CQkbbData& d) { setLayer(d, 0, 1, 0, "t"); },
         [](CQkbbData& d) { setLayer(d, 0, 1, 0, "m"); },
         {QStringLiteral("单元格A2的母表内容")},
         [](const CQkbbData& d) { return layer(d, 0, 1, 0) == "m"; }},
        {"sizes, lines and formats",
         [](CQkbbData& d) {
             d.arrRowHeight[2] = 99;
             d.arrLineStyle[5] = BbPair{2, 2};
             d.arrNumFormat[4] = BbPair{0, 0};
         },
         [](CQkbbData& d) {
             d.arrColWidth[1] = 77;
             d.arrBackColor[4] = 0xFF;
         },
         {},
         [](const CQkbbData& d) {
             return d.arrRowHeight[2] == 99 && d.arrLineStyle[5] == BbPair{2, 2} &&
                    d.arrNumFormat[4] == BbPair{0, 0} && d.arrColWidth[1] == 77 && d.arrBackColor[4] == 0xFF;
         }},
        {"the report's settings",
         [](CQkbbData& d) {
             d.sWritePsd = QStringLiteral("pw");
             d.rectBound.left = 300;
             d.varList.Add(CQkVar(QStringLiteral("#A"), QStringLiteral("1"), CQkVar::TYPE_NUMBER, QString()));
         },
         [](CQkbbData& d) { d.sNa = QStringLiteral("新名"); },
         {},
         [](const CQkbbData& d) {
             return d.sWritePsd == QStringLiteral("pw") && d.rectBound.left == 300 &&
                    d.varList.GetCount() == 1 && d.sNa == QStringLiteral("新名");
         }},
        {"alignment and spans hang together",
         [](CQkbbData& d) {
             d.arrAlign[0] = BbPair{1, 0};
         },
         [](CQkbbData& d) {
             d.arrAlign[4] = BbPair{2, 0};
         },
         {QStringLiteral("对齐方式")},
         [](const CQkbbData& d) {
             return d.arrAlign[0] == BbPair{} && d.arrAlign[4] == BbPair{2, 0};
         }},
        {"mine has a row more",
         [](CQkbbData& d) {
             setLayer(d, 0, 0, 2, "t");
             d.sNa = QStringLiteral("新名");
         },
         [](CQkbbData& d) { d = makeReport(4, 3); },
         {QStringLiteral("单元格A1的审核公式")},
         [](const CQkbbData& d) { return d.nRowNum == 4 && d.sNa == QStringLiteral("新名"); }},
        {"theirs has a row more",
         [](CQkbbData& d) { d = makeReport(4, 3); },
         [](CQkbbData&) {},
         {QStringLiteral("行栏数")},
         [](const CQkbbData& d) { return d.nRowNum == 3; }},
        {"the child layer of another table",
         [](CQkbbData& d) { d.arrCellText[8] += "\x01v"; },
         [](CQkbbData&) {},
         {},
         [](const CQkbbData& d) { return layer(d, 2, 2, 3).isEmpty(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(merge(c.theirs, c.mine), c.conflicts);
        EXPECT_TRUE(c.holds(mine));
        EXPECT_FALSE(saved.MotherDiffersFrom(&theirs)) << "the saved copy is what the store holds now";
        EXPECT_EQ(saved.nRowNum, theirs.nRowNum);
    }

    EXPECT_EQ(merge([](CQkbbData& d) { d.arrCellText[8] += "\x01v"; }, [](CQkbbData&) {}, true),
              QStringList());
    EXPECT_EQ(layer(mine, 2, 2, 3), "v") << "the same child table";
    EXPECT_EQ(layer(saved, 2, 2, 3), "v");
}

// Undoing an edit after the merge must not undo the other window's change with it.
TEST_F(ReportMergeTest, UndoRecordsPutBackTheOtherWindowsValuesWhereTheyHeldTheOldOnes)
{
    merge(
        [](CQkbbData& d) {
            setLayer(d, 0, 0, 2, "t");
            setLayer(d, 1, 0, 2, "u");
            d.arrRowHeight[2] = 99;
            d.arrLineStyle[5] = BbPair{2, 2};
            d.arrNumFormat[4] = BbPair{0, 0};
        },
        [](CQkbbData&) {});
    const ReportMerge merged(base, theirs, true, false);
    struct TextCase
    {
        int nType;
        QByteArray before;
        QByteArray after;
    };
    const TextCase texts[] = {
        {UNDO_CELL_TEXT, "old\x01\x01", "old\x01\x01t"},
        {UNDO_TYPING, "old\x01\x01other", "old\x01\x01other"},
        {UNDO_BLOCK_TEXT, "a\x01\x01\t\x03\n", "a\x01\x01t\t\x03\n"},
        {UNDO_AUDIT, "\x03\tb\x01\x01\n", "\x03\tb\x01\x01u\n"},
    };
    for (const TextCase& c : texts) {
        SCOPED_TRACE(c.before.toStdString());
        BbUndoRecord record;
        record.nType = c.nType;
        record.strData = c.before;
        merged.TakeInto(record, 3);
        EXPECT_EQ(record.strData, c.after);
    }
    struct LayoutCase
    {
        const char* name;
        int nType;
        QList<BbLayoutValue> before;
        QList<BbLayoutValue> after;
    };
    const LayoutCase layouts[] = {
        {"row height they changed",
         UNDO_SIZES,
         {{1, 2, 60}, {0, 0, 200}, {1, 1, 60}},
         {{1, 2, 99}, {0, 0, 200}, {1, 1, 60}}},
        {"row height held another value", UNDO_SIZES, {{1, 2, 70}}, {{1, 2, 70}}},
        {"line style they changed", UNDO_LINES, {{0, 5, 1, 1}, {1, 5, 0, 0}}, {{0, 5, 2, 2}, {1, 5, 0, 0}}},
        {"number format they changed",
         UNDO_NUMBER_FORMAT,
         {{1, 1, 2, 2}, {0, 0, 2, 2}},
         {{1, 1, 0, 0}, {0, 0, 2, 2}}},
        {"a kind no array has", UNDO_LINES, {{7, 5, 1, 1}}, {{7, 5, 1, 1}}},
    };
    for (const LayoutCase& c : layouts) {
        SCOPED_TRACE(c.name);
        BbUndoRecord record;
        record.nType = c.nType;
        record.layout = c.before;
        merged.TakeInto(record, 3);
        EXPECT_EQ(record.layout, c.after);
    }
}
