#include "PayrollFixture.h"

#include "forms/QkDocType.h"
#include "payroll/GzEditDoc.h"

namespace {
// A salary table of one type opened on the fixture's file, with the choice
// given as the stored parameters.
struct OpenTable
{
    OpenTable(Database* pDb, const QStringList& params, int nFlag = 145) : type(nFlag, false)
    {
        type.m_arrParams = params;
        type.SaveParams(pDb, 0); // the year file stands in for the parameters file
        doc.m_nYear = 2024;
        CQkDocEntry entry;
        EXPECT_TRUE(doc.BeginOpen(&type, entry, true, false, pDb, pDb));
        doc.FillData();
    }
    int col(int nKind) const { return doc.FindShownColumn(nKind); }
    QString cell(int nRow, int nKind) const { return doc.m_arrRows[nRow][col(nKind)]; }
    void set(int nRow, int nKind, const QString& text) { doc.m_arrRows[nRow][col(nKind)] = text; }

    CQkDocType type;
    CGzEditDoc doc;
};
} // namespace

class GzEditDocTest : public PayrollTest
{
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        addFormat("1");
        addDept("01");
        addDept("02");
        addDept("03");
        addItem("1", "01");
        addItem("1", "02");
        addItem("1", "03", false, 1);
    }
    // Values as "code:item=amount" or "code:item=text", sorted.
    QStringList stored(const QString& month = "01")
    {
        GzValRecordArray values;
        GzValRecord::LoadMonth(month, {}, {}, values, &db);
        QStringList out;
        for (const GzValRecord& v : values)
            out.append(QStringLiteral("%1:%2=%3")
                           .arg(v.strCode)
                           .arg(v.nCol)
                           .arg(v.strSy.isEmpty() ? QString::number(v.dMy) : v.strSy));
        out.sort();
        return out;
    }
};

TEST_F(GzEditDocTest, LoadsEmployeesOfChosenDepartmentsInCodeOrder)
{
    addEmployee("01", "0003", "丙", "03");
    addEmployee("01", "0001", "甲", "01");
    addEmployee("01", "0002", "乙", "02");
    addValue("01", "0003", 1, 1234.5, "03");
    addValue("01", "0001", 2, 0.125, "01");
    OpenTable t(&db, {"01", "1", "01", "03"});
    ASSERT_EQ(t.doc.m_arrRows.size(), 2);
    EXPECT_EQ(t.cell(0, 97), "0001");
    EXPECT_EQ(t.cell(1, 97), "0003");
    EXPECT_EQ(t.cell(1, 1), "1234.5");
    EXPECT_EQ(t.cell(0, 2), "0.13");
    EXPECT_EQ(t.doc.m_strDepartmentName, "");
    // No name column shown: the name rides behind the shown cells, then the department.
    EXPECT_EQ(t.col(98), -1);
    EXPECT_EQ(t.doc.m_arrRows[1][t.doc.m_nShownCols], "丙");
    EXPECT_EQ(t.doc.m_arrRows[1][t.doc.m_nShownCols + 1], "03");
}

TEST_F(GzEditDocTest, SaveStoresWhatTheCellsHold)
{
    addEmployee("01", "0001", "甲");
    addEmployee("01", "0002", "乙");
    OpenTable t(&db, {"01", "1", "01"});
    EXPECT_EQ(t.doc.m_strDepartmentName, "部门01");
    t.set(0, 1, "0.0004");
    t.set(1, 1, "-0.001");
    t.set(0, 2, "1,200.50");
    t.set(0, 3, QString(45, u'x'));
    t.set(1, 3, QString(39, u'x') + "中文"); // byte 40 would split 中
    ASSERT_TRUE(t.doc.save());
    EXPECT_EQ(stored(), (QStringList{"0001:2=1200.5", "0001:3=" + QString(40, u'x'), "0002:1=-0.001",
                                     "0002:3=" + QString(39, u'x')}));
    OpenTable again(&db, {"01", "1", "01"});
    EXPECT_EQ(again.cell(0, 2), "1200.5");
}

TEST_F(GzEditDocTest, SaveKeepsValuesOfHiddenItemsOtherDepartmentsAndMonths)
{
    addEmployee("01", "0001", "甲");
    addEmployee("01", "0002", "乙", "02");
    addEmployee("02", "0001", "甲");
    addValue("01", "0001", 1, 10);
    addValue("01", "0001", 2, 20);
    addValue("01", "0002", 2, 30, "02");
    addValue("02", "0001", 2, 40);
    {
        OpenTable t(&db, {"01", "1", "01"});
        t.doc.m_template.m_arrColumns[t.doc.FindColumn(1)].nType = 1; // hide item 01
        ASSERT_TRUE(t.doc.m_template.SaveColumns());
    }
    OpenTable t(&db, {"01", "1", "01"});
    EXPECT_EQ(t.col(1), -1);
    t.set(0, 2, "");
    ASSERT_TRUE(t.doc.save());
    EXPECT_EQ(stored(), (QStringList{"0001:1=10", "0002:2=30"}));
    EXPECT_EQ(stored("02"), (QStringList{"0001:2=40"}));
}

// The save replaces the shown items of every chosen department at once:
// not a hidden item's values, not an unchosen department's or format's.
TEST_F(GzEditDocTest, SaveReplacesShownItemsOfChosenDepartmentsOnly)
{
    addFormat("2");
    addItem("2", "02");
    addEmployee("01", "0001", "甲");
    addEmployee("01", "0002", "乙", "02");
    addEmployee("01", "0003", "丙", "03");
    for (const QString dept : {"01", "02", "03"}) {
        const QString code = "000" + dept.right(1);
        addValue("01", code, 1, 10, dept);
        addValue("01", code, 2, 20, dept);
    }
    addValue("01", "0001", 2, 50, "01", "2");
    {
        OpenTable t(&db, {"01", "1", "01", "03"});
        t.doc.m_template.m_arrColumns[t.doc.FindColumn(1)].nType = 1; // hide item 01
        ASSERT_TRUE(t.doc.m_template.SaveColumns());
    }
    OpenTable t(&db, {"01", "1", "01", "03"});
    t.set(0, 2, "");
    t.set(1, 2, "33");
    ASSERT_TRUE(t.doc.save());
    EXPECT_EQ(stored(),
              (QStringList{"0001:1=10", "0001:2=50", "0002:1=10", "0002:2=20", "0003:1=10", "0003:2=33"}));
}

TEST_F(GzEditDocTest, QueryTypeRefusesToSave)
{
    addEmployee("01", "0001", "甲");
    addValue("01", "0001", 1, 10);
    OpenTable t(&db, {"01", "1", "01"}, 146);
    t.set(0, 1, "99");
    messages.answer({Msg::IdOk});
    EXPECT_TRUE(t.doc.save());
    EXPECT_EQ(messages.texts(), QStringList{"该文档是只读的，不能存盘！"});
    EXPECT_EQ(stored(), QStringList{"0001:1=10"});
}

// A failing insert used to leave the month without its deleted values.
TEST_F(GzEditDocTest, FailedSaveLeavesStoredMonthAndKeepsDocumentModified)
{
    addEmployee("01", "0001", "甲");
    addValue("01", "0001", 1, 10);
    OpenTable t(&db, {"01", "1", "01"});
    t.set(0, 1, "25");
    t.set(0, 3, "备注");
    db.execute("Create Trigger refuse Before Insert On GzVal When NEW.COL='03' "
               "Begin Select Raise(Abort, 'refused'); End");
    t.doc.setModified(true);
    messages.answer({Msg::IdOk});
    EXPECT_FALSE(t.doc.save());
    EXPECT_TRUE(t.doc.isModified());
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].startsWith("工资表存盘失败"));
    EXPECT_EQ(stored(), QStringList{"0001:1=10"});
}

// The scale and "最多保留" of an item column only change what a read-only
// table shows, never the amounts an editing table stores.
TEST_F(GzEditDocTest, ColumnScaleNeverChangesStoredAmounts)
{
    addEmployee("01", "0001", "甲");
    addValue("01", "0001", 1, 1234.56);
    {
        OpenTable t(&db, {"01", "1", "01"});
        CQkFormColumn& column = t.doc.m_template.m_arrColumns[t.doc.FindColumn(1)];
        column.nMore = 0;
        column.sFormula = "项目01/NUMBER/RIGHT/0/2/";
        ASSERT_TRUE(t.doc.m_template.SaveColumns());
    }
    const QStringList before = stored();
    for (int i = 0; i < 2; ++i) {
        OpenTable t(&db, {"01", "1", "01"});
        ASSERT_TRUE(t.doc.save());
    }
    EXPECT_EQ(stored(), before);
}
