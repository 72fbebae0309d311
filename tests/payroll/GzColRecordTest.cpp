#include "PayrollFixture.h"

#include "forms/QkFormTemplate.h"
#include "payroll/PayrollSql.h"

#include <tuple>

class ItemTest : public PayrollTest
{
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        addFormat("1");
        addDept("01");
    }

    // A template of format 1 for every payroll type with the given column kinds.
    void storeColumns(const QList<int>& kinds)
    {
        for (int nFlag : PAYROLL_FORM_FLAGS) {
            CQkFormTemplate t;
            t.SetKey(&db, nFlag, 1);
            for (int kind : kinds) {
                CQkFormColumn c;
                c.Set(kind + 100, 1010, 0, 0, QString("栏%1/NUMBER/RIGHT/0/0/").arg(kind));
                t.m_arrColumns.append(c);
            }
            ASSERT_TRUE(t.Save());
        }
    }

    QList<CQkFormColumn> columns(int nFlag)
    {
        CQkFormTemplate t;
        t.SetKey(&db, nFlag, 1);
        t.LoadColumns();
        return t.m_arrColumns;
    }

    QList<int> kinds(int nFlag)
    {
        QList<int> out;
        for (const CQkFormColumn& c : columns(nFlag))
            out.append(c.KindCode());
        return out;
    }
};

TEST_F(ItemTest, NewItemColumnGoesBeforeTheFirstHigherItem)
{
    const struct
    {
        const char* name;
        QList<int> before;
        QList<int> after;
    } cases[] = {
        // A layout kept from the year the file was made from: one column of
        // an item, or typing in the other would be dropped at the save.
        {"already there", {97, 98, 5, 7}, {97, 98, 5, 7}},
        {"between", {97, 98, 1, 2, 7}, {97, 98, 1, 2, 5, 7}},
        {"last", {97, 98, 1, 2}, {97, 98, 1, 2, 5}},
        {"first item", {97, 98, 9}, {97, 98, 5, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db.execute("Delete From gzCol");
        storeColumns(c.before);
        addItem("1", "05");
        for (int nFlag : PAYROLL_FORM_FLAGS)
            EXPECT_EQ(kinds(nFlag), c.after) << nFlag;
    }
    const QList<CQkFormColumn> cols = columns(145);
    const CQkFormColumn& added = cols[2];
    EXPECT_EQ(added.nType, 105);
    EXPECT_EQ(added.nFact, 1010);
    EXPECT_EQ(added.nLess, 0);
    EXPECT_EQ(added.nMore, 2);
    EXPECT_EQ(added.sFormula, "项目05/NUMBER/RIGHT/0/0/");

    // A name with "/" from a file made before names refused it keeps its
    // column a number column.
    GzColRecord old;
    old.strName = "应发/合计";
    EXPECT_EQ(old.ColumnText(), "应发／合计/NUMBER/RIGHT/0/0/");
}

// A column kept from the year the file was made from, of another item under
// the number, takes the new item's caption and kind.
TEST_F(ItemTest, AKeptColumnOfTheNumberBecomesTheNewItems)
{
    storeColumns({97, 98, 5, 7});
    addItem("1", "05", false, 1);
    for (int nFlag : PAYROLL_FORM_FLAGS) {
        const QList<CQkFormColumn> cols = columns(nFlag);
        ASSERT_EQ(kinds(nFlag), (QList<int>{97, 98, 5, 7})) << nFlag;
        EXPECT_TRUE(cols[2].sFormula.startsWith("项目05/")) << cols[2].sFormula.toStdString();
        EXPECT_EQ(cols[2].nMore, 0) << "a text item";
    }
}

TEST_F(ItemTest, NewItemLeavesUncreatedTemplatesAndPaySlipsAlone)
{
    addItem("1", "05", false, 1);
    EXPECT_EQ(count("Select Count(*) From QkFormFormula"), 0);
    EXPECT_FALSE((GzColRecord{"05", "重复", "1", "", "0", 0}).Insert(&db));
    EXPECT_EQ(messages.last(), "工资项目号重复!");
}

TEST_F(ItemTest, NumberItemTurnedTextZeroesItsValuesAndColumns)
{
    addItem("1", "03");
    storeColumns({97, 98, 3});
    for (const char* month : {"01", "02"}) {
        addEmployee(month, "0001", "员工甲");
        addValue(month, "0001", 3, 12.5);
    }
    GzColRecord item;
    ASSERT_TRUE(item.Load("1", "03", &db));
    item.nStr = 1;
    item.strName = "备注";
    ASSERT_TRUE(item.Modify("03", &db));
    EXPECT_EQ(count("Select Count(*) From GzVal Where COL='03' And My=0"), 2);
    for (int nFlag : PAYROLL_FORM_FLAGS)
        EXPECT_EQ(columns(nFlag).value(2).sFormula, "备注/MDBSTRING/LEFT/0/0/") << nFlag;
}

// Once the fault: an item turned from text into a number kept the text
// column's 0 decimals, so 12.34 typed into it was stored as 1234.
TEST_F(ItemTest, ANewKindGivesTheColumnANewItemsWidthAndDecimals)
{
    const struct
    {
        const char* name;
        int nStrBefore;
        int nStrAfter;
        std::pair<int, int> before; // nFact, nMore
        std::pair<int, int> after;
    } cases[] = {
        {"text to number", 1, 0, {4040, 0}, {1010, 2}},
        {"number to text", 0, 1, {1212, 3}, {1010, 0}},
        {"renamed only: the clerk's stay", 0, 0, {1212, 3}, {1212, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db.execute("Delete From gzCol");
        addItem("1", "03", false, c.nStrBefore);
        storeColumns({97, 3});
        db.execute("Update QkFormFormula Set nFact=?,nMore=? Where nType=103",
                   {c.before.first, c.before.second});
        GzColRecord item;
        ASSERT_TRUE(item.Load("1", "03", &db));
        const GzColRecord opened = item;
        item.nStr = c.nStrAfter;
        item.strName = "改名";
        ASSERT_TRUE(item.Modify("03", &db, &opened));
        for (int nFlag : PAYROLL_FORM_FLAGS) {
            const CQkFormColumn column = columns(nFlag).value(1);
            EXPECT_EQ(std::pair(column.nFact, column.nMore), c.after) << nFlag;
        }
    }
}

TEST_F(ItemTest, RenumberedItemCarriesItsValuesAndColumns)
{
    addItem("1", "03");
    addItem("1", "04");
    storeColumns({97, 3});
    addEmployee("01", "0001", "员工甲");
    addValue("01", "0001", 3, 7);
    EXPECT_FALSE((GzColRecord{"04", "项目03", "1", "", "0", 0}).Modify("03", &db));
    EXPECT_EQ(messages.last(), "工资项目号重复,修改失败!");
    ASSERT_TRUE((GzColRecord{"06", "项目06", "1", "", "0", 0}).Modify("03", &db));
    EXPECT_EQ(count("Select Count(*) From GzVal Where COL='06' And My=7"), 1);
    EXPECT_EQ(kinds(170), QList<int>({97, 6}));
}

// A column kept under the number from the year the file was made from gives
// way to the item renumbered onto it, as to an item added: with two columns
// of one item the typing in one was dropped at the save.
TEST_F(ItemTest, AnItemRenumberedOntoAKeptColumnHasOneColumn)
{
    addItem("1", "05");
    storeColumns({97, 2, 5, 7});
    ASSERT_TRUE((GzColRecord{"02", "新二", "1", "", "0", 0}).Modify("05", &db));
    for (int nFlag : PAYROLL_FORM_FLAGS) {
        ASSERT_EQ(kinds(nFlag), (QList<int>{97, 2, 7})) << nFlag;
        EXPECT_EQ(columns(nFlag)[1].sFormula, "新二/NUMBER/RIGHT/0/0/") << nFlag;
    }
}

// Once the fault: the column took the new name, the header over it kept
// the old one, and the table named an item that no longer existed.
TEST_F(ItemTest, ARenamedItemsCaptionFollowsItOverItsColumn)
{
    addItem("1", "03");
    storeColumns({97, 3});
    const auto blocks = [this](int nFlag) {
        CQkFormTemplate t;
        t.SetKey(&db, nFlag, 1);
        t.LoadTopWords();
        QStringList words;
        for (const CQkFormTopWord& b : t.m_arrTopWords)
            words.append(
                QString("%1,%2-%3,%4 %5").arg(b.nCol1).arg(b.nRow1).arg(b.nCol2).arg(b.nRow2).arg(b.sWords));
        return words;
    };
    for (int nFlag : {145, 146}) {
        CQkFormTemplate t;
        t.SetKey(&db, nFlag, 1);
        const QString own = nFlag == 145 ? "项目03" : "自定的名";
        for (const auto& [c1, r1, c2, r2, words] :
             {std::tuple{1, 1, 2, 1, QString("项目03")}, {1, 2, 1, 2, QString("栏97")}, {2, 2, 2, 2, own}}) {
            CQkFormTopWord b;
            b.Set(c1, r1, c2, r2, words);
            t.m_arrTopWords.append(b);
        }
        ASSERT_TRUE(t.SaveTopWords());
    }
    ASSERT_TRUE((GzColRecord{"09", "岗位津贴", "1", "", "0", 0}).Modify("03", &db));
    EXPECT_EQ(blocks(145), QStringList({"1,1-2,1 项目03", "1,2-1,2 栏97", "2,2-2,2 岗位津贴"}));
    EXPECT_EQ(blocks(146), QStringList({"1,1-2,1 项目03", "1,2-1,2 栏97", "2,2-2,2 自定的名"}))
        << "a caption the clerk gave stays, as does a block over several columns";
}

TEST_F(ItemTest, DeletingAnItemWithValuesIsRefused)
{
    addItem("1", "03");
    addItem("1", "04");
    storeColumns({97, 3, 4});
    addEmployee("05", "0001", "员工甲");
    addValue("05", "0001", 3, 1);
    GzColRecord item{"", "", "1", "", "", 0};
    EXPECT_FALSE(item.Delete("03", &db));
    EXPECT_EQ(messages.last(), "此工资项目已有工资数据!");
    ASSERT_TRUE(item.Delete("04", &db));
    EXPECT_EQ(count("Select Count(*) From gzCol"), 1);
    EXPECT_EQ(kinds(179), QList<int>({97, 3}));
    item.ClearValues("03", &db);
    EXPECT_EQ(count("Select Count(*) From GzVal"), 0);
}

TEST_F(ItemTest, AllCodesTakeTheLowestFormat)
{
    addFormat("2");
    addFormat("3");
    ASSERT_TRUE((GzColRecord{"04", "二的", "3", "", "0", 0}).Insert(&db));
    ASSERT_TRUE((GzColRecord{"04", "一的", "2", "a+b", "1", 1}).Insert(&db));
    addItem("3", "01");
    GzColRecordArray items;
    EXPECT_EQ(GzColRecord::LoadAllCodes(items, &db), 2);
    EXPECT_EQ(items.value(1), (GzColRecord{"04", "一的", "2", "a+b", "1", 1}));
    GzColRecordArray three;
    EXPECT_EQ(GzColRecord::LoadFormat("3", three, &db), 2);
}
