/*
 * Checks the evaluator part by part: cell addresses, month and code lists turned into SQL
 * conditions, variables, calls handed to host modules, error texts and the report cache. A failing
 * call returns false and leaves its reason in m_nError, from which GetError makes the message.
 * Conditions are compared as text and also run against real rows, so one that looks right but
 * selects the wrong rows still fails. The host functions and the report loader outlive a single
 * evaluator, so the tests that set them put empty ones back when they are done.
 */
#include "YearFile.h"

#include "common/QkData.h"
#include "common/QkDbset.h"
#include "formula/CaculateChild.h"

namespace {
struct Outcome
{
    bool ok;
    QString text;
    int type;
    int error;
};

// error is 0 after a success whatever m_nError still holds, so several formulas can run on one
// evaluator.
Outcome evaluate(CCaculateChild& calc, const QString& formula)
{
    Outcome out{};
    out.ok = calc.Evaluate(out.text, out.type, formula);
    out.error = out.ok ? 0 : calc.m_nError;
    return out;
}

// Gives the message for the code now in m_nError, so it must be called before another failing
// formula replaces that code.
QString errorText(CCaculateChild& calc)
{
    int code = 0;
    int pos = 0;
    QString text;
    calc.GetError(code, text, pos);
    return text;
}

// The bound values of a clause, blank-separated.
QString paramText(const QkSqlClause& clause)
{
    QStringList values;
    for (const QVariant& value : clause.params)
        values << value.toString();
    return values.join(' ');
}

// The values of one column of the rows a condition selects, in order.
QStringList selected(Database& db, const QString& column, const QString& table, const QkSqlClause& condition)
{
    QK_Dbset rs(0, 0, 1, &db);
    rs.m_aTextName = {column};
    // Names and condition text are pasted into the statement while the values travel as
    // parameters. One arg call with all three texts fills the places in a single pass, so a
    // percent sign inside an inserted text is not taken for a place.
    rs.Open(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %1").arg(column, table, condition.strText),
            condition.params);
    QStringList values;
    for (; !rs.IsEOF(); rs.MoveNext())
        values.append(rs.m_aText[0]);
    return values;
}
} // namespace

TEST(CaculateChildCells, ParseCellRef)
{
    struct Case
    {
        const char* ref;
        int col;
        int row;
    };
    // Columns and rows count from 0. Letters work like digits of base 26 with A as 1: AB is 1*26 +
    // 2 = 28, less one is 27, and row 12 becomes 11.
    const Case good[] = {{"A1", 0, 0}, {"AB12", 27, 11}, {"Z1", 25, 0}, {"AA1", 26, 0}, {"B999", 1, 998}};
    CCaculateChild calc;
    for (const Case& c : good) {
        SCOPED_TRACE(c.ref);
        QPoint cell;
        EXPECT_TRUE(calc.ParseCellRef(c.ref, cell));
        // The column is the x of the point and the row its y.
        EXPECT_EQ(cell, QPoint(c.col, c.row));
    }
    // Refused are lower case, row 0, a third letter, a row above 999, a sign and a missing letter
    // or number.
    for (const char* bad : {"a1", "A0", "ABC1", "A1000", "", "1", "A", "A-1"}) {
        SCOPED_TRACE(bad);
        QPoint cell;
        calc.m_nError = 0;
        EXPECT_FALSE(calc.ParseCellRef(bad, cell));
        EXPECT_EQ(calc.m_nError, -200);
        EXPECT_EQ(errorText(calc), "报表区域参数出错！");
    }
}

TEST(CaculateChildCells, ParseArea)
{
    CCaculateChild calc;
    QPoint first;
    QPoint last;
    ASSERT_TRUE(calc.ParseArea("B2:C10", first, last));
    EXPECT_EQ(first, QPoint(1, 1));
    EXPECT_EQ(last, QPoint(2, 9));
    // A single cell is an area whose two corners are the same.
    ASSERT_TRUE(calc.ParseArea("D4", first, last));
    EXPECT_EQ(first, QPoint(3, 3));
    EXPECT_EQ(last, QPoint(3, 3));
    // One bad corner, here the lower-case c3, fails the whole area.
    EXPECT_FALSE(calc.ParseArea("B2:c3", first, last));
    EXPECT_EQ(calc.m_nError, -200);
}

TEST(CaculateChildConditions, ParseMonthList)
{
    struct Case
    {
        const char* text;
        int first;
        int last;
        bool ok;
    };
    // A span written backwards is turned round, so 5:3 gives 3 and 5, and blanks or a line break
    // around it are ignored. Month 13 is accepted. Both ends must be there as plain numbers: a
    // variable inside a span is not looked up.
    const Case cases[] = {
        {"3", 3, 3, true},       {" 3:5\n", 3, 5, true}, {"5:3", 3, 5, true},
        {"12:13", 12, 13, true}, {":5", 0, 0, false},    {"5:", 0, 0, false},
        {"1:#y", 0, 0, false},   {"a", 0, 0, false},     {"1:2:3", 0, 0, false},
    };
    CCaculateChild calc;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int first = 0;
        int last = 0;
        EXPECT_EQ(calc.ParseMonthList(c.text, first, last), c.ok);
        if (c.ok) {
            EXPECT_EQ(first, c.first);
            EXPECT_EQ(last, c.last);
        } else {
            EXPECT_EQ(calc.m_nError, -207);
        }
    }
}

TEST_F(YearFileTest, MonthConditionsSelectTheirMonths)
{
    struct Case
    {
        const char* list;
        // Mode 0 takes the listed months, mode 1 the months before a single one, mode 2 those up
        // to and including it.
        int mode;
        const char* column2;
        const char* condition; // empty: fails with error
        const char* params;
        int error;
        const char* months; // selected from 01..12 (and TT of months 02 and 04 empty)
    };
    // With a second column, mode 0 drops rows where it is empty, so 1:4 loses 02 and 04. Mode 1
    // instead adds the month itself where it is empty, so 4 also selects 04. Mode 2 gives the same
    // condition as without it. A boundary must be one month: a span fails with -208 in modes 1 and
    // 2, and a list in mode 2 with -209. A quoted item is evaluated first, so "1:"+str(1+2)
    // becomes 1:3.
    const Case cases[] = {
        {"1;3:5", 0, "", "(COL=? OR (COL>=? AND COL<=?))", "01 03 05", 0, "01 03 04 05"},
        {"5:3", 0, "", "((COL>=? AND COL<=?))", "03 05", 0, "03 04 05"},
        {"\"1:\"+str(1+2)", 0, "", "((COL>=? AND COL<=?))", "01 03", 0, "01 02 03"},
        {"1:4", 0, "TT", "(((COL>=? AND COL<=?)) AND TT<>'')", "01 04", 0, "01 03"},
        {"4", 1, "", "(COL<?)", "04", 0, "01 02 03"},
        {"4", 1, "TT", "(COL<? OR (COL=? AND TT=''))", "04 04", 0, "01 02 03 04"},
        {"4", 2, "TT", "(COL<=?)", "04", 0, "01 02 03 04"},
        {"1:5", 1, "", "", "", -208, ""},
        {"1:5", 2, "", "", "", -208, ""},
        {"1;2", 2, "", "", "", -209, ""},
        {"1:#y", 0, "", "", "", -207, ""},
    };
    db.execute("CREATE TABLE M(COL CHAR(2),TT CHAR(2))");
    // Months are stored with two digits because the conditions compare text: as text 10 comes
    // before 9, but after 09.
    for (int m = 1; m <= 12; ++m)
        db.execute("INSERT INTO M VALUES(?, ?)", {QString::asprintf("%02d", m), m == 2 || m == 4 ? "" : "x"});
    CCaculateChild calc;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        QkSqlClause clause;
        calc.m_nError = 0;
        const bool ok = calc.BuildMonthCondition(QString::fromUtf8(c.list), c.mode, "COL", c.column2, clause);
        if (c.error != 0) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(calc.m_nError, c.error);
            // A failed call leaves no clause worth comparing or running.
            continue;
        }
        ASSERT_TRUE(ok) << calc.m_nError;
        EXPECT_EQ(clause.strText, QString::fromUtf8(c.condition));
        EXPECT_EQ(paramText(clause), c.params);
        EXPECT_EQ(selected(db, "COL", "M", clause).join(' '), c.months);
    }
}

TEST_F(YearFileTest, CodeConditionsSelectExactlyTheirCodes)
{
    db.execute("INSERT INTO GzDw VALUES('3''', 'quote')");
    // In Jet's LIKE a bare # stands for any digit, so an unbracketed 1#* would also select 10 and
    // 101.
    db.execute("INSERT INTO GzDw VALUES('1#', 'hash')");
    struct Case
    {
        const char* list;
        // Goes only into the prefix pattern: code 10 with suffix 1 selects 10 itself and whatever
        // starts with 101, but not 102.
        const char* suffix;
        const char* condition;
        const char* params;
        const char* codes;
    };
    const char* const kOneCode = "(KNo=? Or KNo Like ?)";
    // A plain code gives an equality and a prefix pattern. A code with * or ? gives two patterns
    // instead, one tried on the trimmed column and one with a further * added, so 10? finds 101
    // and 102 but also 1011.
    const Case cases[] = {
        {"101;2*", "", "(KNo=? Or KNo Like ? OR Rtrim(KNo) Like ? Or KNo Like ?)", "101 101* 2* 2**",
         "101 1011 2 201 2A"},
        {"10?", "", "(Rtrim(KNo) Like ? Or KNo Like ?)", "10? 10?*", "101 1011 102"},
        {"10", "1", kOneCode, "10 101*", "10 101 1011"},
        // An expression is evaluated; what it gives is a value, never SQL.
        {"\"20\"+\"1\"", "", kOneCode, "201 201*", "201"},
        {"\"3\"+\"'\"", "", kOneCode, "3' 3'*", "3'"},
        {"\"2\";3", "", "(KNo=? Or KNo Like ? OR KNo=? Or KNo Like ?)", "2 2* 3 3*", "2 201 2A 3 3'"},
        // A plain code is a prefix: Jet's other wildcards in it are literal.
        {"\"1#\"", "", kOneCode, "1# 1[#]*", "1#"},
    };
    CCaculateChild calc;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        QkSqlClause clause;
        ASSERT_TRUE(calc.BuildCodeCondition(QString::fromUtf8(c.list), "KNo", c.suffix, clause))
            << calc.m_nError;
        EXPECT_EQ(clause.strText, QString::fromUtf8(c.condition));
        EXPECT_EQ(paramText(clause), QString::fromUtf8(c.params));
        EXPECT_EQ(selected(db, "KNo", "GzDw", clause).join(' '), QString::fromUtf8(c.codes));
    }
}

TEST(CaculateChildVariables, TypesLabelsAndMissingNames)
{
    CCaculateChild calc;
    // The declared type is checked against the result, not converted to: #s promises text but
    // gives the number 3, and #t is the reverse, so both fail with -14. TYPE_AUTO takes either.
    calc.m_varList.Add(CQkVar("#s", "1+2", CQkVar::TYPE_STRING, ""));
    calc.m_varList.Add(CQkVar("#n", "1+2", CQkVar::TYPE_NUMBER, ""));
    calc.m_varList.Add(CQkVar("#t", "\"x\"", CQkVar::TYPE_NUMBER, ""));
    calc.m_varList.Add(CQkVar("#a", "\"x\"", CQkVar::TYPE_AUTO, ""));
    // The leading 1: and the braces are labels outside the calculation, which leaves 2*3.
    calc.m_varList.Add(CQkVar("#l", "1: 2*3 {积}", CQkVar::TYPE_AUTO, ""));
    calc.m_varList.Add(CQkVar("#c", "#n*#l", CQkVar::TYPE_NUMBER, ""));

    Outcome out = evaluate(calc, "#s");
    EXPECT_EQ(out.error, -14);
    EXPECT_EQ(errorText(calc), "#s：数据类型不匹配！");
    EXPECT_EQ(evaluate(calc, "#t").error, -14);
    // With text on one side, plus joins: x and 3 give x3, of the text type.
    out = evaluate(calc, "#a+#n");
    EXPECT_EQ(out.text, "x3");
    EXPECT_EQ(out.type, 5);
    out = evaluate(calc, "#l");
    EXPECT_EQ(out.text, "6");
    EXPECT_EQ(out.type, 4);
    // A variable enters as its finished value, 3 * 6 = 18; pasting its formula in would give 1+2*6
    // = 13.
    EXPECT_EQ(evaluate(calc, "#c").text, "18");
    out = evaluate(calc, "#Z");
    EXPECT_EQ(out.error, -6);
    EXPECT_EQ(errorText(calc), "#Z：变量名出错！");
}

TEST(CaculateChildVariables, SelfReferenceFailsInsteadOfRecursing)
{
    CCaculateChild calc;
    // #a refers to itself directly, while #b and #c refer to each other, once from inside a
    // function argument.
    calc.m_varList.Add(CQkVar("#a", "#a+1", CQkVar::TYPE_AUTO, ""));
    calc.m_varList.Add(CQkVar("#b", "abs(#c)", CQkVar::TYPE_AUTO, ""));
    calc.m_varList.Add(CQkVar("#c", "#b", CQkVar::TYPE_AUTO, ""));
    calc.m_varList.Add(CQkVar("#ok", "#c1", CQkVar::TYPE_AUTO, ""));
    // A long but finite chain still works.
    for (int i = 1; i < 20; ++i)
        calc.m_varList.Add(
            CQkVar(QString("#c%1").arg(i), QString("#c%1+1").arg(i + 1), CQkVar::TYPE_AUTO, ""));
    calc.m_varList.Add(CQkVar("#c20", "1", CQkVar::TYPE_AUTO, ""));
    for (const char* formula : {"#a", "#b", "1+#c"}) {
        SCOPED_TRACE(formula);
        const Outcome out = evaluate(calc, formula);
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.error, CCaculateChild::ERR_VARIABLE_LOOP);
    }
    // Run again because the message names the variable in the loop and the last formula tried
    // above was another one.
    evaluate(calc, "#a");
    EXPECT_EQ(errorText(calc), "#a：变量循环引用！");
    EXPECT_EQ(evaluate(calc, "#ok").text, "20");
}

TEST(CaculateChildModules, UnknownFunctionsGoToTheModules)
{
    CFormulaHost host;
    QStringList calls;
    // The return value tells the evaluator what happened: 1 means result and type are filled in,
    // -1 means failure with the code already in m_nError, and 0 means the name is not known, which
    // becomes -7. The arguments arrive as written, quotes included, not evaluated.
    host.callFunction = [&](CCaculate* pEval, const QString& name, const QString& args, QString* pResult,
                            int* pType) {
        calls.append(name + "(" + args + ")");
        if (name == "gzb") {
            *pResult = "42";
            *pType = 4;
            return 1;
        }
        if (name == "gzz") {
            pEval->m_nError = -201;
            return -1;
        }
        return 0;
    };
    SetFormulaHost(host);
    CCaculateChild calc;
    EXPECT_EQ(evaluate(calc, "gzb(1,\"a\")+1").text, "43");
    const Outcome out = evaluate(calc, "1+gzz()");
    EXPECT_EQ(out.error, -201);
    EXPECT_EQ(errorText(calc), "未设置默认报表！");
    EXPECT_EQ(evaluate(calc, "nosuch(1)").error, -7);
    // The evaluator's own functions never reach the modules.
    evaluate(calc, "zw()");
    EXPECT_EQ(calls, QStringList({"gzb(1,\"a\")", "gzz()", "nosuch(1)"}));
    // The function refers to the local call list, so it has to be taken out before the test
    // returns.
    SetFormulaHost({});
}

TEST(CaculateChildErrors, OwnCodesShowTheirTextAlone)
{
    struct Case
    {
        int code;
        const char* text;
    };
    // A code with an empty message, -204, still makes GetError return true.
    const Case cases[] = {
        {-200, "报表区域参数出错！"},
        {-201, "未设置默认报表！"},
        {-202, "无此报表！"},
        {-203, "文件名参数不能多于两个文件！"},
        {-204, ""},
        {-206, "打开数据库失败！"},
        {-207, "月参数出错！"},
        {-208, "不能使用块参数！"},
        {-209, "不能使用并列参数！"},
        {-210, "同类分录出错！"},
        {-211, "默认表名出错！"},
        {-212, "默认账务文件名出错！"},
        {-213, "查询语句出错！"},
        {-16, "取月末日函数据的年参数出错！"},
    };
    CCaculateChild calc;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Set by hand, since only the step from code to message is tested here.
        calc.m_nError = c.code;
        int code = 0;
        int pos = 0;
        QString text;
        EXPECT_TRUE(calc.GetError(code, text, pos));
        EXPECT_EQ(text, QString::fromUtf8(c.text));
    }
}

// Regression: going back to the default report dropped the other report, so
// it was loaded again for every formula that named it.
TEST(CaculateChildReports, OtherReportsStayCachedAcrossTheDefault)
{
    QStringList loads;
    // Answers any name with a single cell holding that name, so the cell shows which report is in
    // use, and notes each load.
    CBbTableRef::SetLoader(
        [&loads](const QString& strRef, Database*, int& nRows, int& nCols, QStringList& cells) {
            loads << strRef;
            nRows = nCols = 1;
            cells = {strRef};
            return true;
        });
    CCaculateChild calc;
    // Bound directly, without the loader. Its cell is d and not its path, so a default that had
    // been loaded instead would show.
    calc.m_defaultRef.SetTable(QStringLiteral("/r/d.qrx"), 1, 1, {QStringLiteral("d")});
    for (const char* ref :
         {"/r/a.qrx", "/r/d.qrx", "/r/b.qrx", "/r/d.qrx", "/r/a.qrx", "/r/b.qrx", "/r/d.qrx"}) {
        SCOPED_TRACE(ref);
        ASSERT_TRUE(calc.SelectReport(QString::fromLatin1(ref)));
        EXPECT_EQ(calc.m_currentRef.m_aCell.value(0),
                  ref == QByteArray("/r/d.qrx") ? QStringLiteral("d") : QString::fromLatin1(ref));
    }
    // The loader refers to the local list and must not outlive it.
    CBbTableRef::SetLoader({});
    // Seven selections cause two loads: a and b once each, in the order of first use, and the
    // default none.
    EXPECT_EQ(loads, (QStringList{QStringLiteral("/r/a.qrx"), QStringLiteral("/r/b.qrx")}));
}
