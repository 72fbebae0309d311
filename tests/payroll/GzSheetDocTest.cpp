#include "PayrollFixture.h"

#include "forms/QkDocType.h"
#include "payroll/GzSheetDoc.h"

namespace {
// Pay slips opened on the fixture's file with the choice given as the stored
// parameters (month, department, format).
struct OpenSlips
{
    OpenSlips(Database* pDb, const QStringList& params) : type(148, false)
    {
        type.m_arrParams = params;
        type.SaveParams(pDb, 0); // the year file stands in for the parameters file
        CQkDocEntry entry;
        bOpened = doc.BeginOpen(&type, entry, true, false, pDb, pDb);
        if (bOpened)
            doc.FillData();
    }
    CQkDocType type;
    CGzSheetDoc doc;
    bool bOpened = false;
};
} // namespace

class GzSheetDocTest : public PayrollTest
{
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        addFormat("1");
        addFormat("2");
        addDept("01");
        addDept("02");
        addItem("1", "01");
        addItem("1", "02");
        addItem("1", "03", false, 1);
        addItem("1", "04");
    }
};

TEST_F(GzSheetDocTest, SlipsHoldEveryItemOfEachEmployeeInCodeOrder)
{
    addEmployee("03", "0002", "乙");
    addEmployee("03", "0001", "甲");
    addEmployee("03", "0003", "丙", "02");
    addValue("03", "0001", 1, 1234.5);
    addValue("03", "0001", 2, 0);
    addValue("03", "0002", 4, 1200.456);
    GzValRecord::InsertAll("03", "1", {{"0002", "01", 3, 0, "现金"}}, &db);
    addValue("03", "0003", 1, 99, "02");
    addValue("03", "0001", 5, 77); // no item of the format
    addValue("03", "0001", 1, 88, "01", "2");
    OpenSlips s(&db, {"03", "01", "1"});
    ASSERT_TRUE(s.bOpened);
    EXPECT_EQ(s.doc.Department().strName, "部门01");
    ASSERT_EQ(s.doc.Employees().size(), 2);
    EXPECT_EQ(s.doc.Employees()[0].strName, "甲");
    QList<QStringList> slips(2);
    for (int e = 0; e < 2; ++e)
        for (int j = 0; j < 4; ++j)
            slips[e].append(s.doc.SlipText(e, j));
    EXPECT_EQ(slips, (QList<QStringList>{{"1234.5", "", "", ""}, {"", "", "现金", "1200.46"}}));
    EXPECT_EQ(s.doc.Entry().m_nForm, 1);
    // The base document keeps no rows.
    EXPECT_TRUE(s.doc.Rows().isEmpty());
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('\n').toStdString();
}

// A code a month holds twice shows its first values on both slips; the
// first value of an employee and item counts.
TEST_F(GzSheetDocTest, ACodeTwiceInTheMonthShowsOneSlipTwice)
{
    addEmployee("03", "0001", "甲");
    addEmployee("03", "0002", "乙");
    db.execute("Insert Into GzMen (TT,KNO,DW,Fmt,NA,BANK) Values ('03','0001','01','1','甲','')");
    GzValRecord::InsertAll("03", "1",
                           {{"0001", "01", 1, 10, ""},
                            {"0001", "01", 3, 0, "备注 "},
                            {"0001", "01", 1, 20, ""},
                            {"0002", "01", 4, 5, ""}},
                           &db);
    OpenSlips s(&db, {"03", "01", "1"});
    ASSERT_TRUE(s.bOpened);
    ASSERT_EQ(s.doc.Employees().size(), 3);
    for (int e = 0; e < 3; ++e) {
        const bool bFirst = s.doc.Employees()[e].strCode == "0001";
        SCOPED_TRACE(e);
        EXPECT_EQ(s.doc.SlipText(e, 0), bFirst ? "10" : "");
        EXPECT_EQ(s.doc.SlipText(e, 2), bFirst ? "备注" : "");
        EXPECT_EQ(s.doc.SlipText(e, 3), bFirst ? "" : "5");
    }
    EXPECT_EQ(s.doc.SlipText(3, 0), "");
    EXPECT_EQ(s.doc.SlipText(0, 4), "");
}

TEST_F(GzSheetDocTest, ColumnsGiveWidthsCaptionsAlignmentsAndPairs)
{
    addEmployee("01", "0001", "甲");
    {
        OpenSlips s(&db, {"01", "01", "1"});
        ASSERT_TRUE(s.bOpened);
        EXPECT_EQ(s.doc.ItemWidth(), 20);
        EXPECT_EQ(s.doc.AmountWidth(), 20);
        EXPECT_EQ(s.doc.ItemCaption(), "项目");
        EXPECT_EQ(s.doc.AmountCaption(), "金额");
        EXPECT_EQ(s.doc.ItemAlign(), CGzSheetDoc::ALIGN_LEFT);
        EXPECT_EQ(s.doc.AmountAlign(), CGzSheetDoc::ALIGN_RIGHT);
        EXPECT_EQ(s.doc.Pairs(), 1);
        // Two column-header rows and a hidden amount column stored in the template.
        CQkFormTemplate stored = s.doc.Template();
        stored.nTopNum = 2;
        stored.m_arrColumns[0].sFormula = "名目/MDBSTRING/MID";
        stored.m_arrColumns[0].nFact = 1208;
        stored.m_arrColumns[1].nType = 2;
        ASSERT_TRUE(stored.Save());
    }
    OpenSlips s(&db, {"01", "01", "1"});
    ASSERT_TRUE(s.bOpened);
    EXPECT_EQ(s.doc.Pairs(), 2);
    EXPECT_EQ(s.doc.ItemWidth(), 12);
    EXPECT_EQ(s.doc.ItemCaption(), "名目");
    EXPECT_EQ(s.doc.ItemAlign(), CGzSheetDoc::ALIGN_CENTER);
    EXPECT_EQ(s.doc.ShownCols(), 2); // a column cannot stay hidden
}

TEST_F(GzSheetDocTest, RefusalsOpenNothing)
{
    addEmployee("03", "0001", "甲", "01", "2");
    const struct
    {
        const char* name;
        QStringList params;
        QString message;
    } cases[] = {
        {"department missing", {"03", "07", "1"}, "未选择合适的部门单位！"},
        {"format without items", {"03", "01", "2"}, "请先定义工资项目！"},
        {"month without employees of the format", {"03", "01", "1"}, "请先录入03月的员工表！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        messages.answer({Msg::IdOk});
        OpenSlips s(&db, c.params);
        EXPECT_FALSE(s.bOpened);
        EXPECT_EQ(messages.texts(), QStringList{c.message});
    }
}

TEST_F(GzSheetDocTest, OddStoredParametersFallBackToTheDefaults)
{
    addEmployee("01", "0001", "甲");
    OpenSlips s(&db, {"05", "01"});
    ASSERT_TRUE(s.bOpened);
    EXPECT_EQ(s.doc.Month(), "01");
    EXPECT_EQ(s.doc.Department().strCode, "01");
    EXPECT_EQ(s.doc.Format(), "1");
}
