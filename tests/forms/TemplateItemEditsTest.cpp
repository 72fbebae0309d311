#include "forms/TemplateItemEdits.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
// A template of columns captioned "1" to "n", all shown, numbers.
CQkFormTemplate columns(int n)
{
    CQkFormTemplate t;
    for (int i = 1; i <= n; ++i) {
        CQkFormColumn column;
        column.Set(100, 1010, 0, 2, QString("%1/NUMBER/RIGHT").arg(i));
        t.m_arrColumns.append(column);
    }
    return t;
}

QStringList captions(const CQkFormTemplate& t)
{
    QStringList list;
    for (const CQkFormColumn& c : t.m_arrColumns)
        list.append(c.Caption());
    return list;
}

TemplateItems::ColumnInput inputOf(const CQkFormColumn& c)
{
    TemplateItems::ColumnInput input;
    QString type;
    int nKind = 0, nScale = 0;
    c.ParseDefinition(input.strCaption, type, input.strAlign, nKind, input.strFormula, nScale,
                      input.nTotalsSel);
    input.bNumber = type == "NUMBER";
    input.nKindSel = nKind - 1;
    input.nScaleSel = nScale + 6;
    return input;
}
} // namespace

TEST(TemplateItemEditsTest, AColumnMovesToThePositionTyped)
{
    const struct
    {
        int from, to;
        QStringList order;
    } cases[] = {{2, 5, {"1", "3", "4", "5", "2"}},
                 {5, 1, {"5", "1", "2", "3", "4"}},
                 {3, 3, {"1", "2", "3", "4", "5"}}};
    for (const auto& c : cases) {
        CQkFormTemplate t = columns(5);
        TemplateItems::ColumnInput input = inputOf(t.m_arrColumns[c.from - 1]);
        EXPECT_EQ(TemplateItems::StoreColumn(&t, c.from - 1, false, input, c.to), "");
        EXPECT_EQ(captions(t), c.order) << c.from << "->" << c.to;
    }
}

TEST(TemplateItemEditsTest, StoringAColumnFollowsItsKind)
{
    CQkFormColumn formula;
    formula.Set(100, 1010, 2, 2, "应发/NUMBER/RIGHT/11/0/#c1+#c2");
    CQkFormColumn fixed;
    fixed.Set(105, 1010, 2, 2, "基本工资/NUMBER/RIGHT/10/0/");
    struct Case
    {
        const char* name;
        CQkFormColumn column;
        std::function<void(TemplateItems::ColumnInput&)> change;
        const char* stored;
        int nType;
    };
    const Case cases[] = {
        {"across the row on a formula column sums down", formula, [](auto& in) { in.nTotalsSel = 2; },
         "应发/NUMBER/RIGHT/11/0/#c1+#c2", 100},
        {"an operation column keeps totals across", formula,
         [](auto& in) {
             in.nKindSel = 1;
             in.nTotalsSel = 2;
         },
         "应发/NUMBER/RIGHT/22/0/#c1+#c2", 100},
        {"text drops the totals", formula,
         [](auto& in) {
             in.bNumber = false;
             in.nTotalsSel = -1;
         },
         "应发/MDBSTRING/RIGHT/01/0/#c1+#c2", 100},
        {"a fixed column keeps kind, type and data field", fixed,
         [](auto& in) {
             in.bNumber = false;
             in.nKindSel = 1;
             in.strCaption = "基本";
             in.nScaleSel = 10;
             in.nTotalsSel = 1;
         },
         "基本/NUMBER/RIGHT/10/4/", 105},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQkFormTemplate t;
        t.m_arrColumns = {c.column};
        TemplateItems::ColumnInput input = inputOf(c.column);
        input.nKindSel = std::max(input.nKindSel, 0);
        c.change(input);
        EXPECT_EQ(TemplateItems::StoreColumn(&t, 0, false, input, 1), "");
        EXPECT_EQ(t.m_arrColumns[0].sFormula, c.stored);
        EXPECT_EQ(t.m_arrColumns[0].nType, c.nType);
    }
}

TEST(TemplateItemEditsTest, ANewColumnIsShownUnboundAndATooLongOneIsRefused)
{
    CQkFormTemplate t = columns(2);
    TemplateItems::ColumnInput input;
    input.strCaption = "扣款";
    input.strAlign = "RIGHT";
    EXPECT_EQ(TemplateItems::StoreColumn(&t, 1, true, input, 3), "");
    EXPECT_EQ(captions(t), QStringList({"1", "2", "扣款"}));
    EXPECT_EQ(t.m_arrColumns[2].nType, 100);
    EXPECT_EQ(t.m_arrColumns[2].nFact, 1010);

    input.strFormula = QString(96, u'字');
    const CQkFormTemplate before = t;
    EXPECT_EQ(TemplateItems::StoreColumn(&t, 0, false, input, 1), "公式长度超界！");
    EXPECT_EQ(t, before);
}

TEST(TemplateItemEditsTest, ListTextsNameTheScaleAndTotals)
{
    CQkFormColumn column;
    column.Set(100, 1208, 1, 3, "金额/NUMBER/MID/22/4/#c1*2");
    EXPECT_EQ(
        TemplateItems::ColumnRowTexts(column, 2),
        QStringList({"3", "金额", "#c1*2", "运算栏", "数值", "居中", "12", "8", "1", "3", "万倍", "√→"}));
    EXPECT_EQ(TemplateItems::ScaleName(5), "十万倍");
    EXPECT_EQ(TemplateItems::ScaleName(6), "百万倍");
    EXPECT_EQ(TemplateItems::ScaleName(-6), "百万分之一");
    EXPECT_EQ(TemplateItems::ScaleName(7), "");
}

TEST(TemplateItemEditsTest, NewBlocksStartOnTheFirstFreeHeaderCell)
{
    CQkFormTemplate t = columns(3);
    t.nTopNum = 2;
    CQkFormTopWord wide;
    wide.Set(1, 1, 3, 1, "工资");
    t.m_arrTopWords = {wide};
    int nCol = 0, nRow = 0;
    ASSERT_TRUE(TemplateItems::FindFreeCell(t, nCol, nRow));
    EXPECT_EQ(std::pair(nCol, nRow), std::pair(1, 2));
    EXPECT_TRUE(TemplateItems::IsCellCovered(t, 2, 1, -1));
    EXPECT_FALSE(TemplateItems::IsCellCovered(t, 2, 1, 0));

    // A hidden column has no header cells.
    t.m_arrColumns[2].nType = 0;
    for (int c = 1; c <= 2; ++c) {
        CQkFormTopWord cell;
        cell.Set(c, 2, c, 2, "格");
        t.m_arrTopWords.append(cell);
    }
    EXPECT_FALSE(TemplateItems::FindFreeCell(t, nCol, nRow));
}

TEST(TemplateItemEditsTest, ClipboardTextsCarryEveryField)
{
    CQkFormTopWord a, b;
    a.Set(1, 1, 2, 1, "应发");
    b.Set(3, 1, 3, 2, "实发");
    const QString blocks = TemplateItems::BlocksClipText({a, b});
    EXPECT_EQ(blocks, "应发\n1,1,2,1\n实发\n3,1,3,2\n");
    EXPECT_EQ(TemplateItems::BlocksFromClipLines(TemplateItems::ClipLines(blocks)),
              QList<CQkFormTopWord>({a, b}));
    EXPECT_TRUE(
        TemplateItems::BlocksFromClipLines(TemplateItems::ClipLines("应发\n1,1,2,1\n实发\n")).isEmpty());
    // A part after the last newline is dropped; missing corners read as 0.
    CQkFormTopWord partial;
    partial.Set(4, 0, 0, 0, "扣款");
    EXPECT_EQ(TemplateItems::BlocksFromClipLines(TemplateItems::ClipLines("扣款\n4\n5,5")),
              QList<CQkFormTopWord>({partial}));

    CQkFormHeadNote system, plain;
    system.Set(0, 0, 1010, 1, 1, "单位", "系统生成");
    plain.Set(1, 2, 55, 0, 0, "制表", "张三");
    const QString notes = TemplateItems::NotesClipText({system, plain});
    EXPECT_EQ(notes, "单位\n系统生成\n0\n0\n1010\n1\n1\n制表\n张三\n1\n2\n55\n0\n0\n");
    EXPECT_EQ(TemplateItems::NotesFromClipLines(TemplateItems::ClipLines(notes)),
              QList<CQkFormHeadNote>({system, plain}));
    EXPECT_TRUE(TemplateItems::NotesFromClipLines(TemplateItems::ClipLines("单位\n系统生成\n0\n")).isEmpty());
    // Notes off the form's lines, positions or lengths, or with flags that
    // are none, are left out: a huge line number hung every opening.
    CQkFormHeadNote lastLine;
    lastLine.Set(1, 14, 5099, 1, 0, "末行", "x");
    EXPECT_EQ(TemplateItems::NotesFromClipLines(TemplateItems::ClipLines("巨行\nx\n0\n2147483646\n5\n1\n0\n"
                                                                         "行15\nx\n0\n15\n5\n1\n0\n"
                                                                         "负行\nx\n0\n-1\n5\n1\n0\n"
                                                                         "过长\nx\n0\n0\n5100\n1\n0\n"
                                                                         "负位\nx\n0\n0\n-5\n1\n0\n"
                                                                         "尾2\nx\n2\n0\n5\n1\n0\n"
                                                                         "末行\nx\n1\n14\n5099\n1\n0\n")),
              QList<CQkFormHeadNote>({lastLine}));
}

namespace {
// Columns 1, 2, 3 and 4 shown, a hidden one "h" between 1 and 2; two header
// rows: "1" and "4" over both, "组" over 2 and 3 in the first row with "2"
// and "3" under it.
CQkFormTemplate groupedHeader()
{
    CQkFormTemplate t = columns(4);
    CQkFormColumn hidden;
    hidden.Set(0, 1010, 0, 2, "h/NUMBER/RIGHT");
    t.m_arrColumns.insert(1, hidden);
    t.nTopNum = 2;
    const struct
    {
        int c1, r1, c2, r2;
        const char* words;
    } blocks[] = {
        {1, 1, 1, 2, "1"}, {2, 1, 3, 1, "组"}, {2, 2, 2, 2, "2"}, {3, 2, 3, 2, "3"}, {4, 1, 4, 2, "4"}};
    for (const auto& b : blocks) {
        CQkFormTopWord block;
        block.Set(b.c1, b.r1, b.c2, b.r2, QString::fromUtf8(b.words));
        t.m_arrTopWords.append(block);
    }
    return t;
}

QStringList blockTexts(const CQkFormTemplate& t)
{
    QStringList texts;
    for (const CQkFormTopWord& b : t.m_arrTopWords)
        texts.append(
            QString("%1:%2,%3-%4,%5").arg(b.sWords).arg(b.nCol1).arg(b.nRow1).arg(b.nCol2).arg(b.nRow2));
    return texts;
}
} // namespace

TEST(TemplateItemEditsTest, BlocksFollowTheirColumnsWhenColumnsComeAndGo)
{
    CQkFormColumn shown, hidden;
    shown.Set(107, 1010, 0, 2, "新/NUMBER/RIGHT");
    hidden.Set(7, 1010, 0, 2, "新/NUMBER/RIGHT");
    const QStringList kept = blockTexts(groupedHeader());
    const struct
    {
        const char* name;
        std::function<void(CQkFormTemplate*)> change;
        QStringList blocks;
    } cases[] = {
        {"shown first",
         [&](CQkFormTemplate* t) { TemplateItems::InsertColumn(t, 0, shown); },
         {"1:2,1-2,2", "组:3,1-4,1", "2:3,2-3,2", "3:4,2-4,2", "4:5,1-5,2", "新:1,1-1,2"}},
        {"shown inside the group",
         [&](CQkFormTemplate* t) { TemplateItems::InsertColumn(t, 3, shown); },
         {"1:1,1-1,2", "组:2,1-4,1", "2:2,2-2,2", "3:4,2-4,2", "4:5,1-5,2", "新:3,2-3,2"}},
        {"shown last",
         [&](CQkFormTemplate* t) { TemplateItems::InsertColumn(t, 5, shown); },
         {"1:1,1-1,2", "组:2,1-3,1", "2:2,2-2,2", "3:3,2-3,2", "4:4,1-4,2", "新:5,1-5,2"}},
        {"hidden", [&](CQkFormTemplate* t) { TemplateItems::InsertColumn(t, 0, hidden); }, kept},
        {"removed from the group",
         [](CQkFormTemplate* t) { TemplateItems::RemoveColumn(t, 2); },
         {"1:1,1-1,2", "组:2,1-2,1", "3:2,2-2,2", "4:3,1-3,2"}},
        {"removed first",
         [](CQkFormTemplate* t) { TemplateItems::RemoveColumn(t, 0); },
         {"组:1,1-2,1", "2:1,2-1,2", "3:2,2-2,2", "4:3,1-3,2"}},
        {"hidden removed", [](CQkFormTemplate* t) { TemplateItems::RemoveColumn(t, 1); }, kept},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CQkFormTemplate t = groupedHeader();
        c.change(&t);
        EXPECT_EQ(blockTexts(t), c.blocks);
    }
}

// Regression: a column moved, renamed or added in the column dialog left the
// blocks where they were, so the header named other columns' figures.
TEST(TemplateItemEditsTest, BlocksFollowTheirColumnsThroughTheColumnDialog)
{
    const QStringList kept = blockTexts(groupedHeader());
    // The column at index (a new one when -1), its caption, and the position
    // typed (from 1); the fixture's list is 1, h, 2, 3, 4.
    const struct
    {
        const char* name;
        int index;
        const char* caption;
        int position;
        QStringList blocks;
    } cases[] = {
        {"first moved last", 0, "1", 5, {"组:1,1-2,1", "2:1,2-1,2", "3:2,2-2,2", "4:3,1-3,2", "1:4,1-4,2"}},
        {"out of the group, its block reaching up",
         2,
         "2",
         1,
         {"1:2,1-2,2", "组:3,1-3,1", "3:3,2-3,2", "4:4,1-4,2", "2:1,1-1,2"}},
        {"into the group, its block under it",
         4,
         "4",
         4,
         {"1:1,1-1,2", "组:2,1-4,1", "2:2,2-2,2", "3:4,2-4,2", "4:3,2-3,2"}},
        {"past the hidden column only", 2, "2", 2, kept},
        {"the hidden column", 1, "h", 5, kept},
        {"renamed", 3, "叁", 4, {"1:1,1-1,2", "组:2,1-3,1", "2:2,2-2,2", "叁:3,2-3,2", "4:4,1-4,2"}},
        {"renamed and moved",
         0,
         "壹",
         5,
         {"组:1,1-2,1", "2:1,2-1,2", "3:2,2-2,2", "4:3,1-3,2", "壹:4,1-4,2"}},
        {"new first",
         -1,
         "新",
         1,
         {"1:2,1-2,2", "组:3,1-4,1", "2:3,2-3,2", "3:4,2-4,2", "4:5,1-5,2", "新:1,1-1,2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CQkFormTemplate t = groupedHeader();
        const bool bNew = c.index < 0;
        TemplateItems::ColumnInput input = inputOf(t.m_arrColumns[bNew ? 0 : c.index]);
        input.strCaption = QString::fromUtf8(c.caption);
        ASSERT_EQ(TemplateItems::StoreColumn(&t, std::max(c.index, 0), bNew, input, c.position), "");
        EXPECT_EQ(blockTexts(t), c.blocks);
    }

    // A block the clerk captioned apart from its column keeps its caption.
    CQkFormTemplate t = groupedHeader();
    t.m_arrTopWords[0].sWords = "甲";
    TemplateItems::ColumnInput input = inputOf(t.m_arrColumns[0]);
    input.strCaption = "壹";
    ASSERT_EQ(TemplateItems::StoreColumn(&t, 0, false, input, 5), "");
    EXPECT_EQ(blockTexts(t).last(), "甲:4,1-4,2");
}
