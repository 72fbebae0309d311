/*
 * Evaluates report formulas through CCaculateChild and checks result, type and error. A formula
 * sees two sources: the current table, which SetTable gives to m_defaultRef as a list of cells in
 * memory, and the reports stored in db or in another file, which it reaches by path or by SQL.
 * Most tests call bind first, which sets table and current cell and then calls Prepare; Evaluate
 * may follow any number of times, with GetError telling why the last one failed.
 */
#include "ReportFormula.h"

#include "common/DbAccess.h"

#include "support/StoredPassword.h"

// Report 3 with its month child 11 in the year file; the child is the report
// being computed, its cell B3 current.
class BbFunctionsTest : public ReportFormulaTest
{
protected:
    void SetUp() override
    {
        ReportFormulaTest::SetUp();
        // The mother last: each save writes the report's own row.
        storeReport(3, QStringLiteral("11"), 4, 3, cells, QStringLiteral("十一月"));
        storeReport(3, QString(), 4, 3, {}, QStringLiteral("工资汇总表"));
        CBbDataType::AddDefaultVariables(&eval.m_varList, &db);
    }

    void bind(const QString& strPlace)
    {
        // The cells are handed over in memory with 4 rows and 3 columns. The position counts from
        // zero, column first, so 1 and 2 mean B3, and col() and row() answer 2 and 3. Prepare
        // comes last, when reference and variables are in place.
        eval.m_defaultRef.SetTable(ref(strPlace), 4, 3, cells);
        eval.m_defaultRef.m_nPos1 = 1;
        eval.m_defaultRef.m_nPos2 = 2;
        ASSERT_TRUE(eval.Prepare());
    }

    // Row by row, three to a row: A1 is "1", B1 "1,234.50", A2 "2", B2 "1234.50", A3 "x" and B3
    // "0". Column C and row 4 are empty.
    const QStringList cells{QStringLiteral("1"),
                            QStringLiteral("1,234.50"),
                            QString(),
                            QStringLiteral("2"),
                            QStringLiteral("1234.50"),
                            QString(),
                            QStringLiteral("x"),
                            QStringLiteral("0"),
                            QString(),
                            QString(),
                            QString(),
                            QString()};
    CCaculateChild eval;
};

TEST_F(BbFunctionsTest, AnswersInAChildTable)
{
    bind(QStringLiteral("3\\11"));
    struct Case
    {
        const char* formula;
        QString result;
        int type;
    };
    const QString file = db.path();
    // dir(n) drops n parts from the end of the path, and too large an n leaves nothing. The sum of
    // A1:A3 is 1 + 2, with "x" adding nothing, while count takes all three cells unless a
    // condition follows. In A1:C4 six cells are empty and B3's "0" reads empty too, which makes 7.
    // Cells outside the table are passed over, a range named twice counts twice, and the comma in
    // B1 keeps it text where B2 is a number.
    const Case cases[] = {
        {"dir()", file + QStringLiteral("\\3\\11"), 5},
        {"dir(2)", file, 5},
        {"dir(2000000000)", QString(), 5},
        {"dirt(1)", QStringLiteral("3"), 5},
        {"dirn()", QStringLiteral("11"), 4},
        {"bbxh()", QStringLiteral("3"), 100},
        {"bbxh(1)", QStringLiteral("11"), 100},
        {"bbxh(2)", QString(), 100},
        {"bbna()", QStringLiteral("工资汇总表"), 5},
        {"col()", QStringLiteral("2"), 4},
        {"row()", QStringLiteral("3"), 4},
        {"char(1)", QStringLiteral("A"), 5},
        {"char(26)", QStringLiteral("Z"), 5},
        {"char(27)", QStringLiteral("AA"), 5},
        {"char(0)", QString(), 5},
        {"sum(A1:A3)", QStringLiteral("3.000000"), 4},
        {"count(A1:A3)", QStringLiteral("3.000000"), 4},
        {"count(A1:A4,,len(trim(get(#v)))=0)", QStringLiteral("1.000000"), 4},
        {"count(A1:C4,,len(trim(get(#v)))=0)", QStringLiteral("7.000000"), 4}, // "0" reads empty
        {"sum(A1:A9)", QStringLiteral("3.000000"), 4},
        {"sum(E10:F12)", QStringLiteral("0.000000"), 4},
        {"sum(A1:A2;A1:A2)", QStringLiteral("6.000000"), 4},
        {"get(B1)", QStringLiteral("1,234.50"), 5},
        {"get(B2)", QStringLiteral("1234.5"), 4},
        {"get(B3)", QString(), 4},
        {"get(A2,#d)", QStringLiteral("2"), 4},
        {"page()", QString(QChar(20)), 5},
        {"totalpage()", QString(QChar(21)), 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        QString result;
        int nType = 0;
        ASSERT_TRUE(eval.Evaluate(result, nType, QString::fromUtf8(c.formula)));
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(nType, c.type);
    }
}

TEST_F(BbFunctionsTest, InAMotherReport)
{
    bind(QStringLiteral("3"));
    QString result;
    int nType = 0;
    // A mother's path has one part less than a child's, so a single step up already gives the
    // file.
    ASSERT_TRUE(eval.Evaluate(result, nType, QStringLiteral("dir(1)")));
    EXPECT_EQ(result, db.path());
    ASSERT_TRUE(eval.Evaluate(result, nType, QStringLiteral("dirn()")));
    EXPECT_EQ(result, QStringLiteral("3"));
}

TEST_F(BbFunctionsTest, SumReadsTheLeadingNumberOfEachCell)
{
    // The first four cells read as 2, 1.5, -30 and 0, together -26.5. The last is too long for a
    // double, whose neighbours are 2048 apart at that size: it becomes 12345678901234567168, and
    // adding -26.5 doesn't move it.
    eval.m_defaultRef.SetTable(ref(QStringLiteral("3\\11")), 1, 5,
                               {QStringLiteral(" 2"), QStringLiteral("1.5kg"), QStringLiteral("-3e1"),
                                QStringLiteral("x"), QStringLiteral("12345678901234567890")});
    QString result;
    int nType = 0;
    ASSERT_TRUE(eval.Evaluate(result, nType, QStringLiteral("sum(A1:E1)")));
    EXPECT_EQ(result, QStringLiteral("12345678901234567168.000000"));
    ASSERT_TRUE(eval.Evaluate(result, nType, QStringLiteral("sum(A1:D1)")));
    EXPECT_EQ(result, QStringLiteral("-26.500000"));
}

// Once the fault: a word that begins as "nan" or "inf" does, such as a place
// written in pinyin, made the whole total nan or inf, and "0x" read as hex.
TEST_F(BbFunctionsTest, SumReadsWordsAsNoNumber)
{
    // Only 2, 1 and 3 count, 6 in all. "0x10" gives the 0 before its x; read as hex it would add
    // 16.
    eval.m_defaultRef.SetTable(ref(QStringLiteral("3\\11")), 2, 4,
                               {QStringLiteral("Nanjing"), QStringLiteral("Info"), QStringLiteral("-INF"),
                                QStringLiteral("2"), QStringLiteral("0x10"), QStringLiteral("1"),
                                QStringLiteral(" nan"), QStringLiteral("3")});
    QString result;
    int nType = 0;
    // The second formula adds a condition that holds for every cell, so cells must read the same
    // with a condition as without one.
    for (const char* formula : {"sum(A1:D2)", "sum(A1:D2,,1+0)"}) {
        SCOPED_TRACE(formula);
        ASSERT_TRUE(eval.Evaluate(result, nType, QString::fromUtf8(formula)));
        EXPECT_EQ(result, QStringLiteral("6.000000"));
    }
}

TEST_F(BbFunctionsTest, Failures)
{
    bind(QStringLiteral("3\\11"));
    struct Case
    {
        const char* formula;
        int code;
        const char* message;
    };
    // Each formula breaks one rule, such as a range where get takes a single cell, or an argument
    // too many or too few. The code must match exactly, the text only contain the message.
    const Case cases[] = {
        {"dirn(0,\"D\\xy\")", -14, "数据类型不匹配！"},
        {"char(\"a\")", -14, "数据类型不匹配！"},
        {"get(A1:B2)", -200, "报表区域参数出错！"},
        {"get(A1,#d;#d)", -203, "文件名参数不能多于两个文件！"},
        {"col(1)", -12, "函数参数数目过多！"},
        {"char()", -11, "函数参数数目过少！"},
        {"sum(A1:A3,,\"x\")", -14, "数据类型不匹配！"},
        {"sum(A1:A3,\"/none.QRX\")", -202, "无此报表！"},
        {"bbna(\"/x/a.QRX\")", -202, "无此报表！"},
        {"nofunction(1)", -7, "函数名出错！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        QString result;
        int nType = 0;
        EXPECT_FALSE(eval.Evaluate(result, nType, QString::fromUtf8(c.formula)));
        int nCode = 0;
        QString text;
        int nPos = 0;
        eval.GetError(nCode, text, nPos);
        EXPECT_EQ(nCode, c.code);
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.message))) << text.toStdString();
    }
}

// Regression: a report number the file lacks was summed as zeros; a month
// table not made yet still reads empty.
TEST_F(BbFunctionsTest, AReportNumberTheFileLacksIsNoReport)
{
    bind(QStringLiteral("3"));
    const struct
    {
        QString ref;
        bool bFound;
    } cases[] = {{QStringLiteral("9"), false},
                 {db.path() + QStringLiteral("/9"), false},
                 {db.path() + QStringLiteral("/3/12"), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ref.toStdString());
        QString result;
        int nType = 0;
        EXPECT_EQ(eval.Evaluate(result, nType, QStringLiteral("sum(A1:A3,\"%1\")").arg(c.ref)), c.bFound);
        int nCode = 0;
        QString text;
        int nPos = 0;
        eval.GetError(nCode, text, nPos);
        // A code of 0 after the last case also shows that a successful evaluation doesn't keep the
        // error of the one before.
        EXPECT_EQ(nCode, c.bFound ? 0 : -202) << text.toStdString();
    }
}

// Regression: the name came from the open file whatever file was named.
TEST_F(BbFunctionsTest, CatalogueNameComesFromTheNamedDataFile)
{
    Database other;
    ASSERT_TRUE(CreateReportFile(&other, dir.file("2023.gzd")));
    CQkbbData last = makeReport(1, 1, QStringLiteral("去年表"));
    ASSERT_TRUE(last.SaveToDatabase(3, QString(), false, &other));
    // Closed before the formula runs, so the name has to be read by opening the file named in the
    // path.
    other.close();
    bind(QStringLiteral("3\\11"));
    QString result;
    int nType = 0;
    ASSERT_TRUE(eval.Evaluate(result, nType, QStringLiteral("bbna(\"") + dir.file("2023.gzd") + "\\3\")"));
    EXPECT_EQ(result, QStringLiteral("去年表"));
    // A path that names the child gives the child's own name, while bbna() without an argument
    // gives the mother's.
    ASSERT_TRUE(eval.Evaluate(result, nType, QStringLiteral("bbna(\"") + db.path() + "\\3\\11\")"));
    EXPECT_EQ(result, QStringLiteral("十一月"));
}

// Regression: a formula's query returned the password hashes, and the cells of
// a read-protected report without its password.
TEST_F(BbFunctionsTest, SqlReadsNoPasswordsNorTheCellsOfAReadProtectedReport)
{
    CFormulaHost host = GetFormulaHost();
    // The host is copied, given the module's list of secret columns and set back before any
    // formula runs, so its other functions stay as they were.
    host.secretColumns = [this](Database* pDb, QStringList* pColumns) {
        module.GetSecretColumns(pDb, pColumns);
    };
    SetFormulaHost(host);
    bind(QStringLiteral("3\\11"));
    const auto query = [this](const char* sql) {
        QString result;
        // A refused query is turned into a plain word, so refusals and answers can be compared in
        // the same way.
        int nType = 0;
        if (!eval.Evaluate(result, nType, QStringLiteral("sql(\"%1\",2)").arg(QLatin1String(sql))))
            return QStringLiteral("failed");
        return result;
    };
    // "select *" is refused because it would include the password columns, while naming sNa alone
    // is answered.
    for (const char* sql : {"select sReadPsdHash from bbInfo", "select sWritePsdHash from bbInfo",
                            "select sReadPsd from bbInfo", "select * from bbInfo"}) {
        SCOPED_TRACE(sql);
        EXPECT_EQ(query(sql), "failed");
    }
    EXPECT_EQ(query("select sNa from bbInfo where nNo=3"), "工资汇总表");
    // Cells of the report itself are in bbInfo5, those of its children in bbInfo6. Both queries
    // must work before the password is set; otherwise their failure afterwards would prove
    // nothing.
    const char* mother = "select sValue from bbInfo5 where nNo=3 and nx=1 and ny=2";
    const char* child = "select sValue from bbInfo6 where nNo=3 and nx=1 and ny=2";
    EXPECT_NE(query(mother), "failed");
    EXPECT_NE(query(child), "failed");

    // The read password is set on report 3 alone and closes its child's cells as well.
    db.execute("Update bbInfo Set sReadPsdHash=? Where nNo=3", {QuickStoredPassword("pw")});
    EXPECT_EQ(query(mother), "failed");
    EXPECT_EQ(query(child), "failed");
    // A count gives away no cell's content and is still answered, with the same figure that a
    // direct query finds.
    EXPECT_EQ(query("select count(*) from bbInfo5"),
              QString::number(QueryScalarInt(&db, "select count(*) from bbInfo5")));
}
