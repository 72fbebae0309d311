#include "PayrollFixture.h"
#include "PayrollFunctionHost.h"

#include "common/QkNumber.h"
#include "formula/CaculateChild.h"
#include "formula/FormulaHost.h"
#include "formula/QkVar.h"
#include "forms/ColumnEvaluator.h"
#include "payroll/GzDataType.h"
#include "platform/DatabaseError.h"

#include <QFileInfo>

class GzFunctionTest : public PayrollTest
{
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        InstallPayrollFunctions(gz);
        eval.m_varList.Add(CQkVar("#z", '"' + db.path() + '"', CQkVar::TYPE_STRING, {}));
        eval.m_varList.Add(CQkVar("#y", "\"02\"", CQkVar::TYPE_STRING, {}));
        // Departments 01 to 03 and 10, items 1 to 6, months 01 to 04.
        int n = 0;
        for (const char* dept : {"01", "02", "03", "10"})
            for (int month = 1; month <= 4; ++month)
                for (int item = 1; item <= 6; ++item)
                    addValue(GetZeroPaddedText(month, 2), QStringLiteral("000%1").arg(month), item, ++n,
                             dept);
    }
    void TearDown() override { SetFormulaHost({}); }
    double sqlSum(const QString& where)
    {
        Statement stmt = db.prepare("Select Sum(My) From GzVal Where " + where);
        return stmt.step() ? stmt.doubleValue(0) : 0;
    }
    QString evaluate(const QString& formula, int* pError = nullptr)
    {
        QString result;
        int nType = 0;
        const bool bOk = eval.Evaluate(result, nType, formula);
        if (pError)
            *pError = bOk ? 0 : eval.m_nError;
        return result;
    }

    CGzDataType gz;
    CCaculateChild eval;
};

TEST_F(GzFunctionTest, SumsMatchTheStoredValues)
{
    const struct
    {
        const char* formula;
        const char* where;
    } cases[] = {
        {"gzb(\"01;03\",\"1-5\",\"1-3\")", "(DW='01' Or DW='03') And COL<='05' And TT<='03'"},
        {"gzb(\"01\",5)", "DW='01' And COL='05' And TT='02'"},
        {"gzb(\"02\",\"2;4:6\",\"1;3-4\")",
         "DW='02' And COL In ('02','04','05','06') And TT In ('01','03','04')"},
        {"gzz(\"0003\",\"5\",\"1-12\")", "KNO='0003' And COL='05'"},
        {"gzb(\"0*\",1,4)", "DW<>'10' And COL='01' And TT='04'"},
        // A computed month or item: the engine writes the number 0 as "".
        {"gzb(\"01\",5,(3-1))", "DW='01' And COL='05' And TT='02'"},
        {"gzb(\"01\",5,(2-2))", "TT='00'"},
        {"gzz(\"0003\",(1-1))", "COL='00'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        int nError = 0;
        const QString result = evaluate(c.formula, &nError);
        EXPECT_EQ(nError, 0);
        EXPECT_DOUBLE_EQ(result.toDouble(), sqlSum(c.where));
    }
}

// Once the fault: the file named from next year's as last year's, the way the
// default variable #z1 names it ("2025.gzd\\..\\2024.gzd"), never opened.
TEST_F(GzFunctionTest, AFileNamedBesideAnotherOpens)
{
    const QFileInfo year(db.path());
    const QString file = year.absolutePath() + "/2099.gzd\\..\\" + year.fileName();
    int nError = 0;
    EXPECT_DOUBLE_EQ(evaluate("gzb(\"01\",5,2,\"" + file + "\")", &nError).toDouble(),
                     sqlSum("DW='01' And COL='05' And TT='02'"));
    EXPECT_EQ(nError, 0);
}

TEST_F(GzFunctionTest, ErrorsAndEmptySums)
{
    const struct
    {
        const char* formula;
        int nError;
    } cases[] = {{"gzb(\"01\")", -11},
                 {"gzb(\"01\",1,2,#z,5)", -12},
                 {"gzb(\"01\",\"a\")", -207},
                 {"gzz(\"01\",\"1';drop table GzVal;--\")", -207},
                 // A salary item's "#y-1" joins texts: "02-1" is no range.
                 {"gzb(\"01\",1,\"02\"-1)", -207}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        int nError = 0;
        evaluate(c.formula, &nError);
        EXPECT_EQ(nError, c.nError);
    }
    int nError = 0;
    EXPECT_EQ(evaluate("gzb(\"09\",1)", &nError), "");
    EXPECT_EQ(nError, 0);
    EXPECT_EQ(evaluate("gzb(\"09\",1)+1"), "1");
    EXPECT_EQ(evaluate("gzz(\"0'1\",1)", &nError), "");
    EXPECT_EQ(nError, 0);
}

// Outside a salary table's item formula there is no row to sum the year
// for; a bonus needs no row and takes the rates of the file #z names.
TEST_F(GzFunctionTest, TaxFunctionsOutsideASalaryTable)
{
    int nError = 0;
    for (const char* formula : {"gs(30000)", "lj(#c1)"}) {
        evaluate(formula, &nError);
        EXPECT_EQ(nError, -7) << formula;
    }
    EXPECT_EQ(evaluate("nzj(36000)", &nError), "1080");
    EXPECT_EQ(nError, 0);
    // Once the fault: 1,246,819.595 is held below its half, and a fixed nudge
    // too small for it gave one fen less.
    EXPECT_EQ(evaluate("nzj(2804399.10)", &nError), "1246819.6");
    // Once the fault: the nudge grew with the amount without end, and moved
    // 900,000,000.0045 − 15,160 a fen up and 4.5e14 − 15,160 by 900 yuan.
    EXPECT_EQ(evaluate("nzj(2000000000.01)"), "899984840");
    EXPECT_EQ(evaluate("nzj(10^15)"), "449999999984840");
    evaluate("nzj(1,2)", &nError);
    EXPECT_EQ(nError, -12);

    // A form column's formulas know their columns only; a bonus there takes
    // the rates of the open year file. Once it gave an empty cell.
    CFormulaHost host = GetFormulaHost();
    host.dataFile = [this] { return &db; };
    SetFormulaHost(host);
    CColumnEvaluator column;
    column.SetColumns({true});
    QString result;
    int nType = 0;
    EXPECT_TRUE(column.Evaluate(result, nType, "nzj(36000.12)")) << column.m_nError;
    EXPECT_EQ(result, "3390.01");
}

// The module's table matches names exactly; any other name, and an evaluator
// that is no CCaculateChild, is left to the evaluator.
TEST_F(GzFunctionTest, OnlyTheTablesNamesArePayrollFunctions)
{
    for (const char* name : {"GZB", "Gzz", "gz", "gzbb", ""}) {
        SCOPED_TRACE(name);
        QString result = "unchanged";
        int nType = -1;
        EXPECT_EQ(gz.CallFunction(&eval, name, "\"0002\",1", &result, &nType), 0);
        EXPECT_EQ(result, "unchanged");
        EXPECT_EQ(nType, -1);
    }
    QString result;
    int nType = 0;
    EXPECT_EQ(gz.CallFunction(&eval, "gzz", "\"0002\",1", &result, &nType), 1);
    EXPECT_EQ(nType, 4);
    EXPECT_DOUBLE_EQ(result.toDouble(), sqlSum("KNO='0002' And COL='01' And TT='02'"));
    CCaculate plain;
    EXPECT_EQ(gz.CallFunction(&plain, "gzz", "\"0002\",1", &result, &nType), 0);
}

TEST(GzDataTypeRules, PageDefaultsAndTransferItem)
{
    CGzDataType gz;
    for (int nFlag : {145, 148, 173}) {
        SCOPED_TRACE(nFlag);
        CQkPageSet pageSet;
        pageSet.SetDefaults();
        const CQkPageSet before = pageSet;
        gz.GetDefaultPageSet(nFlag, "0", &pageSet);
        if (nFlag == 173) {
            EXPECT_EQ(pageSet.PageRow, before.PageRow);
            continue;
        }
        EXPECT_EQ(pageSet.PageRow, 22);
        EXPECT_EQ(pageSet.PageWidth, 2100);
        EXPECT_EQ(pageSet.PageLength, 2970);
        EXPECT_EQ(pageSet.PageBottom, 150);
        EXPECT_EQ(pageSet.PageCopies, nFlag == 148 ? before.PageCopies : 0);
        EXPECT_EQ(pageSet.m_lfText.lfHeight, nFlag == 148 ? -10 : -12);
    }
    QList<int> codes;
    QStringList names, tables;
    gz.GetTransferItems(&codes, &names, &tables);
    EXPECT_EQ(names, QStringList{"工资信息"});
}

TEST_F(GzFunctionTest, YearEndTransferCarriesLatestMonth)
{
    Database next;
    ASSERT_TRUE(makeYearFile(&next, dir.file("2025.gzd")));
    addFormat("1");
    addFormat("2", &next);
    addDept("01");
    addDept("05", &next);
    addItem("1", "01", true);
    addItem("1", "02", false);
    addEmployee("10", "0001", "甲");
    addEmployee("11", "0002", "乙");
    addValue("11", "0002", 1, 7.5, "01");
    addValue("11", "0002", 2, 8.5, "01");
    ASSERT_TRUE(gz.TransferItem(0, 0, &db, &next, {}));
    EXPECT_EQ(dump("GzMen", &next), QStringList{"01|0002|01|1|乙|62220002"});
    EXPECT_EQ(count("Select Count(*) From GzVal Where TT='01'", {}, &next), 1);
    EXPECT_EQ(count("Select Count(*) From GzFmt", {}, &next), 2);
    EXPECT_EQ(count("Select Count(*) From gzDw", {}, &next), 2);
}

// Once the fault: after the new year's codes were made longer, a second
// transfer carried every employee again under last year's shorter code,
// and his carried values with him.
TEST_F(GzFunctionTest, ATransferIntoLongerCodesCarriesNobodyTwice)
{
    Database next;
    ASSERT_TRUE(makeYearFile(&next, dir.file("2025.gzd")));
    addFormat("1");
    addDept("01");
    addItem("1", "01", true);
    ASSERT_TRUE(GzMenRecord::ChangeCodeLength(2, &db));
    addEmployee("12", "01", "甲");
    addValue("12", "01", 1, 7.5, "01");
    ASSERT_TRUE(gz.TransferItem(0, 0, &db, &next, {}));
    ASSERT_TRUE(GzMenRecord::ChangeCodeLength(4, &next));
    ASSERT_TRUE(gz.TransferItem(0, 0, &db, &next, {}));
    EXPECT_EQ(dump("GzMen", &next), QStringList{"01|0001|01|1|甲|622201"});
    EXPECT_EQ(count("Select Count(*) From GzVal Where TT='01'", {}, &next), 1);
    EXPECT_EQ(count("Select Sum(My) From GzVal Where TT='01' And KNO='0001'", {}, &next), 7);
    // And shorter again, below last year's length.
    ASSERT_TRUE(GzMenRecord::ChangeCodeLength(4, &db));
    ASSERT_TRUE(GzMenRecord::ChangeCodeLength(1, &next));
    ASSERT_TRUE(gz.TransferItem(0, 0, &db, &next, {}));
    EXPECT_EQ(dump("GzMen", &next), QStringList{"01|1|01|1|甲|622201"});
    EXPECT_EQ(count("Select Count(*) From GzVal Where TT='01'", {}, &next), 1);
}

// Regression: codes longer than the new year's were carried as they were,
// and there the employee dialog could not change them.
TEST_F(GzFunctionTest, ATransferRefusesCodesLongerThanTheNewYearsLength)
{
    Database next;
    ASSERT_TRUE(makeYearFile(&next, dir.file("2025.gzd")));
    addFormat("1");
    addDept("01");
    addItem("1", "01", true);
    ASSERT_TRUE(GzMenRecord::ChangeCodeLength(4, &db));
    ASSERT_TRUE(GzMenRecord::ChangeCodeLength(2, &next));
    addEmployee("12", "0012", "甲");
    addEmployee("12", "0013", "丙");
    addEmployee("12", "1234", "乙");
    addValue("12", "0012", 1, 7.5, "01");
    addValue("12", "1234", 1, 8.5, "01");
    addFormat("1", &next);
    addDept("01", &next);
    addEmployee("01", "13", "丁", "01", "1", &next); // 13 taken there
    ASSERT_TRUE(gz.TransferItem(0, 0, &db, &next, {}));
    EXPECT_TRUE(messages.texts().isEmpty()) << "told once the transfer has ended";
    gz.TransferItemEnded(true);
    EXPECT_TRUE(messages.texts().isEmpty()) << "told once the transfer is logged";
    gz.TransferEnded();
    EXPECT_EQ(dump("GzMen", &next), QStringList({"01|12|01|1|甲|62220012", "01|13|01|1|丁|622213"}));
    EXPECT_EQ(count("Select Count(*) From GzVal Where TT='01'", {}, &next), 1);
    // The code the clerk can mend comes first.
    EXPECT_EQ(messages.last().section(u'\n', 0, 1), "2名员工未结转：\n1234 乙：代码长于2位！");
}

// Regression: a transfer the engine refused (a folder that cannot be written)
// was only false, and the clerk read no reason.
TEST_F(GzFunctionTest, ATransferTheEngineRefusesThrowsItsReason)
{
    Database next;
    ASSERT_TRUE(makeYearFile(&next, dir.file("2025.gzd")));
    addFormat("1");
    next.execute("Create Trigger refuse Before Insert On GzFmt Begin Select Raise(Abort,'refused'); End");
    try {
        gz.TransferItem(0, 0, &db, &next, {});
        ADD_FAILURE() << "no refusal";
    } catch (const DatabaseError& e) {
        EXPECT_FALSE(e.message().isEmpty());
    }
    EXPECT_EQ(count("Select Count(*) From GzFmt", {}, &next), 0);
}

TEST(GzMenRecordCodes, FittedCodesKeepTheirNumber)
{
    const struct
    {
        const char* code;
        int nLength;
        const char* fitted;
    } cases[] = {
        {"01", 4, "0001"}, {"0001", 2, "01"}, {"0", 3, "000"}, {"12345", 2, "12345"}, {"07", 0, "07"}};
    for (const auto& c : cases)
        EXPECT_EQ(GzMenRecord::FitCode(c.code, c.nLength), c.fitted) << c.code << " " << c.nLength;
}
