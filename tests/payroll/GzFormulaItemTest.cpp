#include "PayrollFixture.h"

#include "forms/QkDocType.h"
#include "formula/FormulaHost.h"
#include "payroll/GzEditDoc.h"

#include "support/FormulaQueries.h"

#include <QFile>

namespace {
struct Table
{
    Table(Database* pDb, int nFlag = 145) : type(nFlag, false)
    {
        type.m_arrParams = {"01", "1", "01"};
        type.SaveParams(pDb, 0);
        doc.SetYear(2024);
        EXPECT_TRUE(doc.BeginOpen(&type, CQkDocEntry(), true, false, pDb, pDb));
        doc.FillData();
    }
    QString cell(int nRow, int nItem) const { return doc.CellText(nRow, doc.FindShownColumn(nItem)); }
    void set(int nRow, int nItem, const QString& text)
    {
        doc.SetCell(nRow, doc.FindShownColumn(nItem), "TEXT", text);
    }

    CQkDocType type;
    CGzEditDoc doc;
};
} // namespace

class GzFormulaItemTest : public PayrollTest
{
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        addFormat("1");
        addDept("01");
        addEmployee("01", "0001", "甲");
        addEmployee("01", "0002", "乙");
    }
    void item(const QString& code, const QString& formula, int text = 0)
    {
        GzColRecord item{code, "项目" + code, "1", formula, "0", text};
        ASSERT_TRUE(item.Insert(&db));
    }
    // Items 01 (typed) and 02, whose formula a test sets, with the year file
    // open for the formulas.
    GzColRecord queryItems()
    {
        CFormulaHost host = GetFormulaHost();
        host.dataFile = [this] { return &db; };
        SetFormulaHost(host);
        item("01", "");
        GzColRecord query{"02", "项目02", "1", "", "0", 0};
        EXPECT_TRUE(query.Insert(&db));
        return query;
    }
    void TearDown() override
    {
        SetFormulaHost(m_savedHost);
        PayrollTest::TearDown();
    }

private:
    const CFormulaHost m_savedHost = GetFormulaHost();
};

TEST_F(GzFormulaItemTest, ReferencesRangesLabelsAndTotals)
{
    item("01", "");
    item("02", "");
    item("03", "#c1+#c02");
    item("04", "2:#c3*2+#c5");               // runs after 05
    item("05", "1:#c1+1");                   // runs after the unlabelled ones
    item("06", "#c1:02");                    // a range
    item("07", "#s3+#s01");                  // totals before F5
    item("08", "round(#c1/3,4)");            // two decimals in the column
    item("09", "1:iif(#c3>=150,#s1+#c3,0)"); // a function argument sees the row's new values
    Table t(&db);
    t.set(0, 1, "100");
    t.set(0, 2, "50");
    t.set(1, 1, "1,000");
    t.set(1, 3, "7");
    t.doc.CalculateColumns();
    EXPECT_EQ(messages.texts(), QStringList());
    EXPECT_EQ(t.cell(0, 3), "150");
    EXPECT_EQ(t.cell(0, 5), "101");
    EXPECT_EQ(t.cell(0, 4), "401");
    EXPECT_EQ(t.cell(0, 6), "150");
    EXPECT_EQ(t.cell(0, 7), "1107"); // item 3's total was 7 before the run
    EXPECT_EQ(t.cell(1, 7), "1107");
    EXPECT_EQ(t.cell(0, 8), "33.33");
    EXPECT_EQ(t.cell(1, 3), "1000");
    EXPECT_EQ(t.cell(1, 8), "333.33");
    EXPECT_EQ(t.cell(0, 9), "1250");
    EXPECT_EQ(t.cell(1, 9), "2100");
}

// Once the fault: a half fen of a million yuan or more, held just below the
// half as a double, was written a fen short.
TEST_F(GzFormulaItemTest, HalfAFenOfMillionsRoundsUp)
{
    item("01", "");
    item("02", "#c1*0.5");
    item("03", "round(#c1/2,2)");
    item("04", "money(#c1/2)", 1);
    Table t(&db);
    t.set(0, 1, "2469134.01");
    t.set(1, 1, "-19999999.99");
    t.doc.CalculateColumns();
    EXPECT_EQ(messages.texts(), QStringList());
    EXPECT_EQ(t.cell(0, 2), "1234567.01");
    EXPECT_EQ(t.cell(0, 3), "1234567.01");
    EXPECT_EQ(t.cell(0, 4), "壹佰贰拾叁万肆仟伍佰陆拾柒元零壹分");
    EXPECT_EQ(t.cell(1, 2), "-10000000");
    EXPECT_EQ(t.cell(1, 3), "-10000000");
}

// A quote in a text item used to end the quoted value it was spliced into;
// ":05" inside a quoted text used to lose its zero.
TEST_F(GzFormulaItemTest, TextValuesAndQuotedTextsStayAsTheyAre)
{
    item("01", "", 1);
    item("02", "#c1+\"-08:05\"", 1);
    item("03", "iif(#c1=\"\",1,2)");
    item("04", "len(#c1)");
    Table t(&db);
    t.set(0, 1, "甲\"+sql(\"x\")+\"");
    t.set(1, 1, "");
    t.doc.CalculateColumns();
    EXPECT_EQ(messages.texts(), QStringList());
    EXPECT_EQ(t.cell(0, 2), "甲\"+sql(\"x\")+\"-08:05");
    EXPECT_EQ(t.cell(1, 2), "-08:05");
    EXPECT_EQ(t.cell(0, 3), "2");
    EXPECT_EQ(t.cell(1, 3), "1");
    EXPECT_EQ(t.cell(0, 4), "14");
}

TEST_F(GzFormulaItemTest, DepartmentMonthAndYearVariables)
{
    item("01", "#dw+#y+#n", 1);
    Table t(&db);
    t.doc.CalculateColumns();
    EXPECT_EQ(t.cell(0, 1), "01012024");
}

TEST_F(GzFormulaItemTest, EvaluationErrorStopsAndKeepsEarlierRows)
{
    item("01", "");
    item("02", "#c1*2");
    item("40", "iif(#c1>150,#c97,0)");
    Table t(&db);
    t.set(0, 1, "100");
    t.set(1, 1, "200");
    t.doc.CalculateColumns();
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].contains("变量名出错！")) << messages.texts()[0].toStdString();
    EXPECT_EQ(t.cell(0, 2), "200");
    EXPECT_EQ(t.cell(1, 2), "400"); // before the failing formula of the row
}

TEST_F(GzFormulaItemTest, RefusalsAndQueryTypes)
{
    item("01", "");
    item("02", "#c1+1");
    {
        Table t(&db, 146);
        t.doc.CalculateColumns();
        EXPECT_EQ(t.cell(0, 2), "");
    }
    Table t(&db);
    CQkFormTemplate stored = t.doc.Template();
    stored.m_arrColumns[t.doc.FindColumn(1)].nType = 1;
    ASSERT_TRUE(stored.SaveColumns());
    Table hidden(&db);
    hidden.doc.CalculateColumns();
    EXPECT_EQ(messages.texts(), QStringList{"当前工资表的栏不完整，不能生成计算栏！"});
    EXPECT_EQ(hidden.cell(0, 2), "");
}

TEST_F(GzFormulaItemTest, SaveComputesFormulaItemsFirst)
{
    item("01", "");
    item("02", "#c1*0.5");
    Table t(&db);
    t.set(0, 1, "3000.01");
    ASSERT_TRUE(t.doc.save());
    GzValRecordArray values;
    GzValRecord::LoadMonth("01", {}, {}, values, &db);
    double sum = 0;
    for (const GzValRecord& v : values)
        sum += v.nCol == 2 ? v.dMy : 0;
    EXPECT_DOUBLE_EQ(sum, 1500.01);
}

// Once the fault: an item formula sql("pragma rekey='x'") run by F5 answered
// the query error, yet the year file was keyed with x from then on, and other
// PRAGMAs stayed in force on the program's connection (query_only=1 failed
// every later save).
TEST_F(GzFormulaItemTest, AQueryInAnItemChangesNeitherTheFileNorTheProgramsConnection)
{
    GzColRecord query = queryItems();
    const QStringList before = ConnectionSettings(db);
    for (const QString& statement : HostileQueries(dir.path())) {
        query.strFormula = "sql(\"" + statement + "\")";
        SCOPED_TRACE(query.strFormula.toStdString());
        ASSERT_TRUE(query.Modify("02", &db));
        Table t(&db);
        messages.clear();
        t.doc.CalculateColumns();
        EXPECT_EQ(messages.texts(), QStringList{"工资项目“项目02”的公式：查询语句出错！"});
    }
    EXPECT_EQ(ConnectionSettings(db), before);
    EXPECT_FALSE(QFile::exists(dir.file("attached.gzd")));

    query.strFormula = "#c1+sql(\"select count(*) from GzMen\")";
    ASSERT_TRUE(query.Modify("02", &db));
    Table t(&db);
    t.set(0, 1, "10");
    messages.clear();
    ASSERT_TRUE(t.doc.save());
    EXPECT_EQ(messages.texts(), QStringList());
    GzValRecordArray values;
    GzValRecord::LoadMonth("01", {}, {}, values, &db);
    QList<double> computed;
    for (const GzValRecord& v : values)
        if (v.nCol == 2)
            computed.append(v.dMy);
    EXPECT_EQ(computed, QList<double>({12, 2})) << "two employees";
    Database reopened;
    EXPECT_TRUE(OpenDatabase(&reopened, db.path())) << "the year file opens with its own key";
}

// Once the fault: an item formula sql("select length(rtreenode(2,
// x'0000ffff'))") froze the program at F5 inside the engine. Every such
// query is refused with the query error, and the year file stays as it was.
TEST_F(GzFormulaItemTest, AQueryInAnItemReachesNoEngineFunctionBeyondAQuerys)
{
    GzColRecord query = queryItems();
    const auto bytes = [this] {
        QFile file(db.path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    for (const QString& statement : EngineFunctionQueries()) {
        query.strFormula = "sql(\"" + statement + "\")";
        SCOPED_TRACE(query.strFormula.left(120).toStdString());
        ASSERT_TRUE(query.Modify("02", &db));
        Table t(&db);
        const QByteArray opened = bytes();
        messages.clear();
        t.doc.CalculateColumns();
        EXPECT_EQ(messages.texts(), QStringList{"工资项目“项目02”的公式：查询语句出错！"});
        EXPECT_TRUE(bytes() == opened);
    }
    query.strFormula = "#c1+sql(\"select count(*)+length(lower('AB')) from GzMen\")";
    ASSERT_TRUE(query.Modify("02", &db));
    Table t(&db);
    t.set(0, 1, "10");
    messages.clear();
    t.doc.CalculateColumns();
    EXPECT_EQ(messages.texts(), QStringList());
    EXPECT_EQ(t.cell(0, 2), "14");
}
