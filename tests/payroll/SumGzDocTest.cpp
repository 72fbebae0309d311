#include "PayrollFixture.h"

#include "forms/FormTotals.h"
#include "forms/QkDocType.h"
#include "payroll/SumGzDoc.h"

namespace {
// A summary opened on the fixture's file with the choice given as the stored
// parameters (month, format, department codes joined).
struct OpenSummary
{
    OpenSummary(Database* pDb, const QStringList& params) : type(147, false)
    {
        type.m_arrParams = params;
        type.SaveParams(pDb, 0); // the year file stands in for the parameters file
        CQkDocEntry entry;
        bOpened = doc.BeginOpen(&type, entry, true, false, pDb, pDb);
        if (bOpened)
            doc.FillData();
    }
    QStringList rows() const
    {
        QStringList texts;
        for (const QStringList& row : doc.Rows())
            texts.append(row.join('|'));
        return texts;
    }
    QStringList captions() const
    {
        QStringList texts;
        for (int c = 0; c < doc.ShownCols(); ++c)
            texts.append(doc.Template().m_arrColumns[doc.ShownIndex()[c]].Caption());
        return texts;
    }
    CQkDocType type;
    CSumGzDoc doc;
    bool bOpened = false;
};
} // namespace

class SumGzDocTest : public PayrollTest
{
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        addFormat("1");
        addFormat("2");
        for (const char* code : {"01", "02", "03"})
            addDept(code);
        addItem("1", "01");
        addItem("1", "02", false, 1);
        addItem("1", "03");
    }
    // Shows the name and head-count columns behind the code column.
    void showAllColumns()
    {
        OpenSummary s(&db, {"01", "1", "01"});
        CQkFormTemplate stored = s.doc.Template();
        for (CQkFormColumn& column : stored.m_arrColumns)
            if (!column.IsShown())
                column.nType += 100;
        ASSERT_TRUE(stored.SaveColumns());
    }
};

TEST_F(SumGzDocTest, ChosenDepartmentsWithEmployeesGiveOneRowEach)
{
    addEmployee("01", "0001", "甲", "01");
    addEmployee("01", "0002", "乙", "01");
    addEmployee("01", "0003", "丙", "02");
    addEmployee("02", "0004", "丁", "03");
    addValue("01", "0001", 1, 1000.25);
    addValue("01", "0002", 1, 2000);
    addValue("01", "0002", 3, 1234.5);
    addValue("01", "0003", 1, 77, "02");
    OpenSummary s(&db, {"01", "1", "0103"});
    ASSERT_TRUE(s.bOpened);
    EXPECT_EQ(s.doc.Departments(), (QStringList{"01", "03"}));
    // Text items have no column; the code column names the department too,
    // whose name also rides behind the shown cells.
    EXPECT_EQ(s.captions(), (QStringList{"部门代码", "项目01", "项目03"}));
    EXPECT_EQ(s.rows(), QStringList{"01 部门01|3000.25|1234.5|部门01"});
}

TEST_F(SumGzDocTest, DepartmentWithoutValuesShowsItsHeadCount)
{
    showAllColumns();
    addEmployee("01", "0001", "甲", "01");
    addEmployee("01", "0002", "乙", "02");
    addEmployee("01", "0003", "丙", "02");
    addEmployee("01", "0009", "戊", "02", "2"); // another format
    addValue("01", "0001", 3, 5);
    OpenSummary s(&db, {"01", "1", "0102"});
    ASSERT_TRUE(s.bOpened);
    EXPECT_EQ(s.captions(), (QStringList{"部门代码", "部门名称", "人数", "项目01", "项目03"}));
    EXPECT_EQ(s.rows(), (QStringList{"01|部门01|1||5|", "02|部门02|2|||"}));
}

// A name with "/" from a file made before names refused it once split the
// column's text: its sums stood in a text column, left out of the totals.
TEST_F(SumGzDocTest, ItemNamedWithASlashKeepsANumberColumnInTheTotals)
{
    db.execute("Update gzCol Set NA='应发/合计' Where FMT='1' And KNO='01'");
    addEmployee("01", "0001", "甲", "01");
    addEmployee("01", "0002", "乙", "02");
    addValue("01", "0001", 1, 100.5);
    addValue("01", "0002", 1, 200, "02");
    OpenSummary s(&db, {"01", "1", "0102"});
    ASSERT_TRUE(s.bOpened);
    EXPECT_EQ(s.captions(), (QStringList{"部门代码", "应发／合计", "项目03"}));
    EXPECT_EQ(s.doc.Types().value(s.doc.ShownIndex()[1]), "NUMBER");
    EXPECT_EQ(s.rows(), (QStringList{"01 部门01|100.5||部门01", "02 部门02|200||部门02"}));
    EXPECT_EQ(FormTotals::Row(s.doc, 0, 1).value(1), "300.5");
}

TEST_F(SumGzDocTest, FormatWithoutItemsOpensNothing)
{
    messages.answer({Msg::IdOk});
    OpenSummary s(&db, {"01", "2", "01"});
    EXPECT_FALSE(s.bOpened);
    EXPECT_EQ(messages.texts(), QStringList{"请先定义工资项目！"});
}

TEST_F(SumGzDocTest, NoChosenDepartmentWithEmployeesOpensWithoutRows)
{
    addEmployee("01", "0001", "甲", "02");
    OpenSummary s(&db, {"01", "1", "0103"});
    ASSERT_TRUE(s.bOpened);
    // The framework's one empty row.
    ASSERT_EQ(s.doc.Rows().size(), 1);
    EXPECT_EQ(s.doc.Rows()[0].join(QString()), "");
}

// The codes of 99 departments once overflowed the one parameter string and
// were lost at closing.
TEST_F(SumGzDocTest, ChoiceOfAllDepartmentsIsStoredForTheNextOpening)
{
    QStringList all;
    for (int d = 1; d <= 99; ++d)
        all.append(QStringLiteral("%1").arg(d, 2, 10, QLatin1Char('0')));
    {
        OpenSummary s(&db, QStringList{"01", "1"} + CSumGzDoc::DepartmentParams(all));
        ASSERT_TRUE(s.bOpened);
        EXPECT_EQ(s.doc.Departments(), all);
        s.doc.closeDocument();
    }
    CQkDocType type(147, false);
    type.LoadParams(&db, 0);
    EXPECT_EQ(type.m_arrParams.size(), 4);
    EXPECT_EQ(type.m_arrParams.mid(2).join(QString()), all.join(QString()));
}
