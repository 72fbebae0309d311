/*
 * Runs formulas that reach beyond their own text: into data files, SQL queries, the month calendar
 * and reports. Formulas go through evaluateData as strings, and the tests compare the text, type
 * code or error number that comes back. The database, the scratch directory and the report map
 * come from the base fixture, so expected names and counts rest on what it has stored. Within a
 * test the formulas mostly share one evaluator, whose variables, account file and default report
 * carry over, so the order of the lines matters.
 */
#include "YearFile.h"

#include "common/DbAccess.h"
#include "common/QkData.h"
#include "formula/CaculateChild.h"

#include <QDir>
#include <QFile>

namespace {
struct DataOutcome
{
    QString text;
    // 4 is the code of a numeric result, 5 that of text.
    int type;
    int error;
};

// m_nError is read only after a failed call; on success error keeps the 0 of the value-initialised
// struct, so a code left by an earlier formula does not show up here.
DataOutcome evaluateData(CCaculateChild& calc, const QString& formula)
{
    DataOutcome out{};
    if (!calc.Evaluate(out.text, out.type, formula))
        out.error = calc.m_nError;
    return out;
}

// Makes the path a string literal of the formula language. Nothing is escaped, so the path itself
// must not contain a double quote.
QString quotedPath(const QString& path)
{
    return '"' + path + '"';
}
} // namespace

class CaculateChildData : public YearFileTest
{
protected:
    // A second data file with its own unit.
    QString MakeOtherFile(const QString& name, const QString& unit)
    {
        Database other;
        const QString path = dir.file(name);
        EXPECT_TRUE(CreateDatabase(&other, path));
        // co() takes the unit from NA. KJ and T1 stay empty because these tests ask such a file
        // for its unit alone.
        other.execute("CREATE TABLE SYSTAB(NA CHAR(40),KJ CHAR(8),T1 CHAR(8))");
        other.execute("INSERT INTO SYSTAB VALUES(?, '', '')", {unit});
        return path;
    }

    CCaculateChild calc;
};

TEST_F(CaculateChildData, CoReadsTheUnitOfADataFile)
{
    // co() without a file argument reads the file that #z names, and SetDefaults points #z at the
    // fixture's year file.
    calc.m_varList.SetDefaults();
    EXPECT_EQ(evaluateData(calc, "co()").text, "红星厂");
    EXPECT_EQ(evaluateData(calc, "co(1)").text, "王主管");
    // The fraction is cut off, not rounded: 2.9 picks entry 2, where rounding would give the name
    // of entry 3.
    EXPECT_EQ(evaluateData(calc, "co(2.9)").text, "李法人");
    EXPECT_EQ(evaluateData(calc, "co(3)").text, "张三");
    EXPECT_EQ(evaluateData(calc, "co(3)").type, 5);
    // Any other n gives the unit, one beyond the range of int too.
    EXPECT_EQ(evaluateData(calc, "co(99999999999)").text, "红星厂");
    EXPECT_EQ(evaluateData(calc, "co(-99999999999)").text, "红星厂");
    const QString other = MakeOtherFile("other.gzd", "别的厂");
    EXPECT_EQ(evaluateData(calc, "co(0," + quotedPath(other) + ")").text, "别的厂");
    // A file that is not there fails on opening with -206; one that opens but lacks SYSTAB fails
    // in the query with -213.
    EXPECT_EQ(evaluateData(calc, "co(0," + quotedPath(dir.file("none.gzd")) + ")").error, -206);
    // A file without the unit table fails the call, not the program.
    Database bare;
    ASSERT_TRUE(CreateDatabase(&bare, dir.file("empty.gzd")));
    bare.execute("CREATE TABLE T(A Long)");
    bare.close();
    EXPECT_EQ(evaluateData(calc, "co(0," + quotedPath(dir.file("empty.gzd")) + ")").error, -213);
    EXPECT_EQ(evaluateData(calc, "co(1,2,3)").error, -12);
}

TEST_F(CaculateChildData, AccountFileFollowsTheVariable)
{
    const QString first = MakeOtherFile("2023.gzd", "一厂");
    const QString second = MakeOtherFile("2022.gzd", "二厂");
    // The value of a variable is itself a formula, so the path needs its quotes here as well.
    calc.m_varList.Add(CQkVar("#z", quotedPath(first), CQkVar::TYPE_STRING, ""));
    EXPECT_EQ(evaluateData(calc, "co()").text, "一厂");
    // The same file in other case and with the other separator.
    EXPECT_EQ(evaluateData(calc, "sql(\"select NA from SYSTAB\",2," + quotedPath(first.toUpper()) + ")").text,
              "一厂");
    // The first file is already in use when #z changes, so co() must compare the new value and
    // switch files instead of staying with the one it has.
    calc.m_varList.Clear();
    calc.m_varList.Add(CQkVar("#z", quotedPath(second), CQkVar::TYPE_STRING, ""));
    EXPECT_EQ(evaluateData(calc, "co()").text, "二厂");
    // zw() gives the path of the year file even while #z names another one, so the file argument
    // leads back to the fixture's unit.
    EXPECT_EQ(evaluateData(calc, "co(0,zw())").text, "红星厂");
    // The year data file is read on a connection of the evaluator's own.
    ASSERT_NE(calc.GetQueryDatabase(), nullptr);
    EXPECT_NE(calc.GetQueryDatabase(), &db);
    // Same file but another connection, opened read-only, so a formula's query does not run on the
    // connection the fixture writes through.
    EXPECT_EQ(calc.GetQueryDatabase()->path(), db.path());
    EXPECT_EQ(calc.GetQueryDatabase()->mode(), Database::Mode::ReadOnly);
    // Without #z a file is still opened, as the other file.
    calc.m_varList.Clear();
    EXPECT_EQ(evaluateData(calc, "co(0," + quotedPath(first) + ")").text, "一厂");
    EXPECT_EQ(evaluateData(calc, "co()").error, -6);
    // The file passed below exists, yet the call fails because #z cannot be evaluated. The caller
    // gets -212 for the account file, not the -7 of an unknown function.
    calc.m_varList.Add(CQkVar("#z", "nosuch()", CQkVar::TYPE_STRING, ""));
    EXPECT_FALSE(calc.SelectAccountDatabase(second));
    EXPECT_EQ(calc.m_nError, -212);
}

TEST_F(CaculateChildData, SqlRunsOneReadingQuery)
{
    calc.m_varList.SetDefaults();
    struct Case
    {
        const char* formula;
        const char* text;
        // Compared, like the text, only where error is 0; in failing rows both are filler.
        int type;
        int error;
    };
    const Case cases[] = {
        {"sql(\"select count(*) from OPR\")", "3", 4, 0},
        {"sql(\"select count(*) from OPR\",1)", "3", 4, 0},
        {"sql(\"select count(*) from OPR\",2)", "3", 5, 0},
        {"sql(\"select count(*)*1000 from OPR\",0)", "3000", 4, 0},
        {"sql(\"select 4294967296\")", "4294967296", 4, 0}, // once wrapped round to 0
        {"sql(\"select count(*) from OPR where OPNO='999'\")", "", 4, 0},
        {"sql(\"select NA from OPR where OPNO='\"+\"102\"+\"'\",2)", "张三", 5, 0},
        {"sql(\"with t as (select 7) select * from t\",1-1)", "7", 4, 0},
        {"sql(\"select 2.5\",1)", "2.5", 4, 0},
        {"sql(\"delete from OPR\")", "", 0, -213},
        {"sql(\"with t as (select 1) delete from OPR\")", "", 0, -213},
        {"sql(\"select 1; delete from OPR\")", "", 0, -213},
        {"sql(\"attach 'x.db' as x\")", "", 0, -213},
        {"sql(\"pragma rekey='x'\")", "", 0, -213},
        {"sql(\"begin\")", "", 0, -213},
        {"sql(\"select * from NOPE\")", "", 0, -213},
        {"sql(\"select PSD from OPR\",2)", "", 0, -213},
        {"sql(\"select * from OPR\",2)", "", 0, -213},
        {"sql(\"select count(*) from OPR where psd like '*'\")", "", 0, -213},
        {"sql(\"  \")", "", 0, -213},
        {"sql()", "", 0, -11},
        {"sql(\"select 1\",0,zw(),4)", "", 0, -12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        const DataOutcome out = evaluateData(calc, QString::fromUtf8(c.formula));
        EXPECT_EQ(out.error, c.error);
        if (c.error == 0) {
            EXPECT_EQ(out.text, QString::fromUtf8(c.text));
            EXPECT_EQ(out.type, c.type);
        }
    }
    // Counted on the fixture's own connection: the three rows are still there after the delete
    // statements above.
    EXPECT_EQ(QueryScalarInt(&db, "select count(*) from OPR"), 3);
    const QString other = MakeOtherFile("other.gzd", "别的厂");
    EXPECT_EQ(evaluateData(calc, "sql(\"select NA from SYSTAB\",2," + quotedPath(other) + ")").text,
              "别的厂");
}

// Regression: a query without end hung the program.
TEST_F(CaculateChildData, SqlEndsAQueryThatRunsPastItsTime)
{
    calc.m_varList.SetDefaults();
    // Starts from the current settings and changes one field, so the other hooks of the host stay
    // in place.
    CFormulaHost host = GetFormulaHost();
    host.nQueryTimeLimitMs = 100;
    SetFormulaHost(host);
    // The recursion has no end condition, so count(*) would never return. Only the 100 ms limit
    // stops it, and the formula then fails with the ordinary query error.
    const DataOutcome endless = evaluateData(
        calc, "sql(\"with recursive n as (select 1 union all select 1 from n) select count(*) from n\")");
    EXPECT_EQ(endless.error, -213) << endless.text.toStdString();
    EXPECT_EQ(evaluateData(calc, "sql(\"select count(*) from OPR\")").text, "3") << "the limits are lifted";
    EXPECT_EQ(QueryScalarString(&db, "select PSD from OPR where OPNO='101'"), "");
}

// Regression: statements that kept the program busy for seconds or minutes.
// Each ends at the time limit with the query error, or at once with its
// answer; none may run on.
TEST_F(CaculateChildData, SqlStopsOnHostileStatements)
{
    calc.m_varList.SetDefaults();
    // The text has no b, so a pattern of forty *a and a final *b cannot match. A matcher that
    // backtracks would try an enormous number of splits before it could say so.
    const QString a112 = QString(112, u'a');
    QString stars;
    for (int i = 0; i < 40; ++i)
        stars += "*a";
    // The parenthesis is left open for each case to close. Closed at once, the recursion is
    // endless; with the limit it ends at 100000 rows, but joining them to themselves makes ten
    // billion pairs.
    const QString numbers = "with recursive n(i) as (select 1 union all select i+1 from n";
    struct Case
    {
        QString query;
        int error;
    };
    // The LIKE that is answered without an ESCAPE clause ends in -213 with one. In the instr case
    // the sought text is one letter longer than the text searched, so it cannot be found.
    const Case cases[] = {
        {"select '" + a112 + "' glob '" + stars + "*b'", 0},
        {"select '" + a112 + "' like '" + stars + "*b'", 0},
        {"select '" + a112 + "' like '" + stars + "*b' escape '!'", -213},
        {numbers + ") select count(*) from n", -213},
        {numbers + " limit 100000) select count(*) from n a, n b", -213},
        {numbers + ") select count(*) from n order by random()", -213},
        {"select length(zeroblob(100000))", -213},
        {"select length(trim('" + QString(1000, u'z') + "', '" + QString(1000, u'a') + "z'))", -213},
        {"select instr('" + QString(1900, u'a') + "', '" + QString(1900, u'a') + "b')", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query.left(120).toStdString());
        // Cleared so that a code from the case before cannot pass for this one's.
        calc.m_nError = 0;
        const DataOutcome out = evaluateData(calc, "sql(\"" + c.query + "\")");
        EXPECT_EQ(out.error, c.error);
        if (c.error == 0) {
            // The queries that finish all work out to 0 in SQL, for no match or not found, and
            // that zero comes back as an empty text.
            EXPECT_EQ(out.text, "");
        }
    }
}

TEST_F(CaculateChildData, DefaultMonthVariablesFollowTheCalendar)
{
    WriteCalendar();
    calc.m_varList.SetDefaults();
    struct Case
    {
        int year, month, day;
        const char* y;
    };
    // The month of #y need not be the month of the date: 4 March 2024 still counts as month 2, and
    // month 3 begins on the 5th. Two dates outside 2024 are covered too, giving months 1 and 12.
    const Case cases[] = {
        {2024, 3, 4, "2"}, {2024, 3, 5, "3"}, {2024, 12, 31, "12"}, {2023, 12, 31, "1"}, {2025, 1, 10, "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        calc.m_defaultRef.m_nYear = c.year;
        calc.m_defaultRef.m_nMonth = c.month;
        calc.m_defaultRef.m_nDay = c.day;
        const DataOutcome out = evaluateData(calc, "#y");
        EXPECT_EQ(out.text, c.y);
        EXPECT_EQ(out.type, 4);
        // #y1 is the span from month 1 up to #y, so 4 March 2024 gives 1:2.
        EXPECT_EQ(evaluateData(calc, "#y1").text, QString("1:") + c.y);
    }
    calc.m_defaultRef.m_nYear = 2024;
    calc.m_defaultRef.m_nMonth = 3;
    calc.m_defaultRef.m_nDay = 4;
    QkSqlClause clause;
    // #y1 works out to 1:2, and its ends are bound as two-digit text, 01 and 02, to compare with a
    // character column.
    ASSERT_TRUE(calc.BuildMonthCondition("#y1", 0, "COL", "", clause));
    EXPECT_EQ(clause.strText, "((COL>=? AND COL<=?))");
    EXPECT_EQ(clause.params, QVariantList({"01", "02"}));
    EXPECT_EQ(evaluateData(calc, "pzt(2)").error, -15);
    EXPECT_EQ(evaluateData(calc, "#z").text, db.path());
    // Without a calendar the month of the date.
    db.execute("DELETE FROM SysCsTab");
    // #y is worked out anew for each formula, so the emptied table shows at once: 4 March now
    // gives 3 instead of 2.
    EXPECT_EQ(evaluateData(calc, "#y").text, "3");
}

TEST_F(CaculateChildData, ReportFunctionsSelectAndCacheReports)
{
    // The row count comes first, then the column count, then the cells.
    reports["D:/2024.GZD/5"] = {2, 3, {"a", "b", "c", "d", "e", "f"}};
    reports["D:/2024.GZD/3"] = {4, 1, {"1", "2", "3", "4"}};
    reports["D:/2024.GZD/5/X"] = {1, 1, {"x"}};

    EXPECT_EQ(evaluateData(calc, "bb()").error, -202);
    EXPECT_EQ(evaluateData(calc, "zw(1)").error, -12);
    // Two names joined by a semicolon are one argument and fail with -203, quoted or not. Given as
    // two arguments they fail with -12, one argument too many.
    EXPECT_EQ(evaluateData(calc, "bb(\"a.qrx;b.qrx\")").error, -203);
    EXPECT_EQ(evaluateData(calc, "bb(a.qrx;b.qrx)").error, -203);
    EXPECT_EQ(evaluateData(calc, "bb(\"a.qrx\",\"b.qrx\")").error, -12);
    EXPECT_EQ(evaluateData(calc, "zw()").text, db.path());

    // The first report selected becomes the default.
    loads.clear();
    EXPECT_EQ(evaluateData(calc, "rownum(\"D:/2024.GZD/5\")").text, "2");
    EXPECT_TRUE(calc.m_defaultRef.m_bLoaded);
    EXPECT_EQ(evaluateData(calc, "colnum()").text, "3");
    // Relative references name reports beside the default one, and what
    // was loaded once is taken again without loading.
    EXPECT_EQ(evaluateData(calc, "bb(\"3\")").text, "D:/2024.GZD/3");
    EXPECT_EQ(evaluateData(calc, "rownum(\"3\")").text, "4");
    // The formula holds a single backslash, doubled only for C++, and the name comes back with a
    // forward slash.
    EXPECT_EQ(evaluateData(calc, "bb(\"5\\X\")").text, "D:/2024.GZD/5/X");
    EXPECT_EQ(evaluateData(calc, "rownum(\"3\")+rownum(\"D:/2024.GZD/5\")").text, "6");
    // Each report was loaded once, in the order of first use, although two of them were named
    // again later.
    EXPECT_EQ(loads, QStringList({"D:/2024.GZD/5", "D:/2024.GZD/3", "D:/2024.GZD/5/X"}));
    EXPECT_EQ(evaluateData(calc, "qrx(\"5/X\")").text, "5");
    EXPECT_EQ(evaluateData(calc, "bsj(\"5/X\")").text, "X");
    EXPECT_EQ(evaluateData(calc, "bb(\"D:/2024.GZD/9\")").error, -202);

    // A variable sees the evaluator's reports.
    calc.m_varList.Add(CQkVar("#r", "rownum()*10", CQkVar::TYPE_NUMBER, ""));
    // rownum() without an argument goes back to the default report with its 2 rows, not to 5/X
    // with 1 row, which was selected after it; hence 2*10.
    EXPECT_EQ(evaluateData(calc, "#r").text, "20");
}

TEST_F(CaculateChildData, ReportFilesGiveTheirMotherAndChild)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath("R/月报"));
    // An empty file is enough on disk, as the cells come from the report map.
    QFile(dir.file("R/月报.qrx")).open(QIODevice::WriteOnly);
    const QString mother = dir.file("R/月报.qrx");
    const QString child = dir.file("R/月报/子表.BSJ");
    reports[mother] = {1, 1, {"m"}};
    reports[child] = {1, 1, {"c"}};
    reports[dir.file("R/notes.txt")] = {1, 1, {"t"}};
    EXPECT_EQ(evaluateData(calc, "qrx(" + quotedPath(child) + ")").text, mother);
    // The child was the first report selected and so became the default. bsj() therefore names it,
    // and qrx() further down still finds its mother even after another report was named in
    // between.
    EXPECT_EQ(evaluateData(calc, "bsj()").text, child);
    EXPECT_EQ(evaluateData(calc, "bsj(" + quotedPath(mother) + ")").text, "");
    EXPECT_EQ(evaluateData(calc, "qrx()").text, mother);
    EXPECT_EQ(evaluateData(calc, "qrx(" + quotedPath(dir.file("R/notes.txt")) + ")").error, -212);
}

TEST_F(CaculateChildData, PrepareLoadsTheReportOfD)
{
    reports["D:/2024.GZD/5"] = {2, 2, {"1", "2", "3", "4"}};
    // Without #d there is no report to load, and that counts as success.
    EXPECT_TRUE(calc.Prepare());
    EXPECT_FALSE(calc.m_defaultRef.m_bLoaded);
    // Report 7 is not in the map, so the load fails and Prepare gives -211.
    calc.m_varList.Add(CQkVar("#d", "\"D:/2024.GZD/7\"", CQkVar::TYPE_STRING, ""));
    EXPECT_FALSE(calc.Prepare());
    EXPECT_EQ(calc.m_nError, -211);
    CCaculateChild good;
    good.m_varList.Add(CQkVar("#d", "\"D:/2024.GZD/5\"", CQkVar::TYPE_STRING, ""));
    EXPECT_TRUE(good.Prepare());
    EXPECT_EQ(good.m_defaultRef.m_nRows, 2);
    EXPECT_EQ(evaluateData(good, "bb()").text, "D:/2024.GZD/5");
    // A report the caller bound is kept.
    CCaculateChild bound;
    // The copied #d names a report that would load, so the result below shows that Prepare did not
    // replace the bound one.
    bound.m_varList = good.m_varList;
    bound.m_defaultRef.SetTable("当前表", 1, 1, {"v"});
    EXPECT_TRUE(bound.Prepare());
    EXPECT_EQ(evaluateData(bound, "bb()").text, "当前表");
}
