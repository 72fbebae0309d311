#include "PayrollFixture.h"
#include "PayrollFunctionHost.h"

#include "common/DbAccess.h"
#include "common/QkNumber.h"
#include "forms/QkDocType.h"
#include "formula/FormulaHost.h"
#include "payroll/GzDataType.h"
#include "payroll/GzEditDoc.h"
#include "payroll/GzTaxRates.h"

#include <map>
#include <set>

namespace {
// Items of the tax table: the five kinds of the law, the tax, a year-end
// bonus and its tax, and the year's income so far.
enum Item
{
    Income = 1,
    TaxFree,
    Special,
    Additional,
    Other,
    Tax,
    Bonus,
    BonusTax,
    IncomeToDate,
    HighMonths, // months with an income above 15,000
    Employed    // months employed this year
};

struct MonthTable
{
    MonthTable(Database* pDb, int nMonth, const QString& strFormat = "1") : type(145, false)
    {
        type.m_arrParams = {GetZeroPaddedText(nMonth, 2), strFormat, "01"};
        type.SaveParams(pDb, 0);
        doc.SetYear(2024);
        EXPECT_TRUE(doc.BeginOpen(&type, CQkDocEntry(), true, false, pDb, pDb));
        doc.FillData();
        for (int r = 0; r < doc.Rows().size(); ++r)
            rows[doc.CellText(r, doc.FindShownColumn(CGzEditDoc::KIND_CODE))] = r;
    }
    double amount(const QString& code, int nItem) const
    {
        return StrToDouble(doc.CellText(rows.at(code), doc.FindShownColumn(nItem)));
    }
    void set(const QString& code, int nItem, double dValue)
    {
        doc.SetCell(rows.at(code), doc.FindShownColumn(nItem), "TEXT", QString::number(dValue, 'f', 2));
    }

    CQkDocType type;
    CGzEditDoc doc;
    std::map<QString, int> rows; // by employee code
};

// One employee's year: what the clerk types in each month he is employed,
// and what must be withheld then, every figure worked out by hand from the
// law (rates on the cumulative taxable amount: 36,000 3 %; 144,000 10 %,
// 2,520; 300,000 20 %, 16,920; 420,000 25 %, 31,920; 660,000 30 %, 52,920;
// 960,000 35 %, 85,920; above 45 %, 181,920; a bonus by bonus / 12 on the
// monthly table: 3,000 3 %; 12,000 10 %, 210; 25,000 20 %, 1,410; 35,000
// 25 %, 2,660; 55,000 30 %, 4,410; 80,000 35 %, 7,160; above 45 %, 15,160).
struct TaxCase
{
    const char* name;
    QList<int> months;    // employed (a GzMen row)
    QList<double> income; // per month employed, or one for every month
    double taxFree = 0, special = 0, additional = 0, other = 0;
    QList<double> tax; // withheld, per month employed
    double bonus = 0;  // paid in his first month
    double bonusTax = 0;
};

QList<TaxCase> january(const char* name, double dTaxable, double dTax)
{
    return {{name, {1}, {dTaxable + 5000}, 0, 0, 0, 0, {dTax}}};
}

QList<TaxCase> bonus(const char* name, double dBonus, double dTax)
{
    return {{name, {1}, {0}, 0, 0, 0, 0, {0}, dBonus, dTax}};
}

QList<TaxCase> taxCases()
{
    QList<TaxCase> cases = {
        // The published example: 30,000 − 4,500 − 2,000 − 5,000 = 18,500 a
        // month. Jan 18,500 × 3 % = 555. Feb 37,000 × 10 % − 2,520 = 1,180,
        // − 555 = 625. Mar 55,500: 3,030 − 1,180 = 1,850; Apr 74,000: 4,880;
        // May 92,500: 6,730; Jun 111,000: 8,580; Jul 129,500: 10,430, each
        // 1,850 more. Aug 148,000 × 20 % − 16,920 = 12,680, − 10,430 =
        // 2,250. Sep 166,500: 16,380 (3,700); Oct 185,000: 20,080; Nov
        // 203,500: 23,780; Dec 222,000: 27,480, each 3,700 more.
        {"published example",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
         {30000},
         0,
         4500,
         2000,
         0,
         {555, 625, 1850, 1850, 1850, 1850, 1850, 2250, 3700, 3700, 3700, 3700}},
        // Every argument in its place: 12,000 − 1,000 − 1,500 − 1,000 − 500 −
        // 5,000 = 3,000 a month, 90; in December 36,000 exactly, still 3 %.
        {"all five kinds",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
         {12000},
         1000,
         1500,
         1000,
         500,
         {90, 90, 90, 90, 90, 90, 90, 90, 90, 90, 90, 90}},
        // Jan 15,000 × 3 % = 450. Feb 20,000 − 10,000 = 10,000: 300 − 450 <
        // 0, nothing. Mar 40,000 − 15,000 = 25,000: 750 − 450 − 0 = 300.
        {"refund month", {1, 2, 3}, {20000, 0, 20000}, 0, 0, 0, 0, {450, 0, 300}},
        // Joins in July: 10,000 − 1,000 − 5,000 × 1 = 4,000, 120; each month
        // 4,000 more, 120 more.
        {"joins in July", {7, 8, 9, 10, 11, 12}, {10000}, 0, 1000, 0, 0, {120, 120, 120, 120, 120, 120}},
        // Away April to June: 5,000 a month employed, 150 while the
        // cumulative stays within 36,000 (7 months, 35,000). Nov (8th month)
        // 40,000 × 10 % − 2,520 = 1,480, − 1,050 = 430. Dec 45,000: 1,980 −
        // 1,480 = 500.
        {"leaves and comes back",
         {1, 2, 3, 7, 8, 9, 10, 11, 12},
         {10000},
         0,
         0,
         0,
         0,
         {150, 150, 150, 150, 150, 150, 150, 430, 500}},
    };
    // Each step's bound, a fen above it (the tables join, so the same tax to
    // the fen) and 100 above it (only the next step's rate gives it):
    // 36,100 × 10 % − 2,520 = 1,090 (3 % would give 1,083).
    for (const QList<TaxCase>& rows : {
             january("36,000", 36000, 1080),                 // × 3 %
             january("36,000.01", 36000.01, 1080),           // 3,600.001 − 2,520
             january("36,100", 36100, 1090),                 //
             january("144,000", 144000, 11880),              // 14,400 − 2,520
             january("144,000.01", 144000.01, 11880),        // 28,800.002 − 16,920
             january("144,100", 144100, 11900),              // 28,820 − 16,920
             january("300,000", 300000, 43080),              // 60,000 − 16,920
             january("300,000.01", 300000.01, 43080),        // 75,000.0025 − 31,920
             january("300,100", 300100, 43105),              // 75,025 − 31,920
             january("420,000", 420000, 73080),              // 105,000 − 31,920
             january("420,000.01", 420000.01, 73080),        // 126,000.003 − 52,920
             january("420,100", 420100, 73110),              // 126,030 − 52,920
             january("660,000", 660000, 145080),             // 198,000 − 52,920
             january("660,000.01", 660000.01, 145080),       // 231,000.0035 − 85,920
             january("660,100", 660100, 145115),             // 231,035 − 85,920
             january("960,000", 960000, 250080),             // 336,000 − 85,920
             january("960,000.01", 960000.01, 250080),       // 432,000.0045 − 181,920
             january("960,100", 960100, 250125),             // 432,045 − 181,920
             january("half a fen up", 1000.5, 30.02),        // 30.015
             january("below half a fen", 1000.16, 30),       // 30.0048
             january("half a fen, 10 %", 36000.05, 1080.01), // 3,600.005 − 2,520
             january("nothing taxable", -100, 0),
             // A bonus / 12 on each bound of the monthly table, and 1 fen
             // a month above it.
             bonus("bonus 36,000", 36000, 1080),              // 3,000: × 3 %
             bonus("bonus 36,000.12", 36000.12, 3390.01),     // 3,600.012 − 210
             bonus("bonus 144,000", 144000, 14190),           // 12,000: 14,400 − 210
             bonus("bonus 144,000.12", 144000.12, 27390.02),  // 28,800.024 − 1,410
             bonus("bonus 300,000", 300000, 58590),           // 25,000: 60,000 − 1,410
             bonus("bonus 300,000.12", 300000.12, 72340.03),  // 75,000.03 − 2,660
             bonus("bonus 420,000", 420000, 102340),          // 35,000: 105,000 − 2,660
             bonus("bonus 420,000.12", 420000.12, 121590.04), // 126,000.036 − 4,410
             bonus("bonus 660,000", 660000, 193590),          // 55,000: 198,000 − 4,410
             bonus("bonus 660,000.12", 660000.12, 223840.04), // 231,000.042 − 7,160
             bonus("bonus 960,000", 960000, 328840),          // 80,000: 336,000 − 7,160
             bonus("bonus 960,000.12", 960000.12, 416840.05), // 432,000.054 − 15,160
         })
        cases += rows;
    return cases;
}
} // namespace

class GzTaxFunctionTest : public PayrollTest
{
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        InstallPayrollFunctions(gz);
        addFormat("1");
        addDept("01");
        addItems("1");
    }
    void TearDown() override { SetFormulaHost({}); }

    void addItems(const QString& strFormat)
    {
        const std::pair<Item, const char*> items[] = {{Income, ""},
                                                      {TaxFree, ""},
                                                      {Special, ""},
                                                      {Additional, ""},
                                                      {Other, ""},
                                                      {Tax, "1:gs(#c1,#c2,#c3,#c4,#c5)"},
                                                      {Bonus, ""},
                                                      {BonusTax, "nzj(#c7)"},
                                                      {IncomeToDate, "lj(#c1)"},
                                                      {HighMonths, "lj(iif(#c1>15000,1,0))"},
                                                      {Employed, "lj(1)"}};
        for (const auto& [nItem, formula] : items) {
            GzColRecord item{GetZeroPaddedText(nItem, 2), "项目", strFormat, formula, "0", 0};
            ASSERT_TRUE(item.Insert(&db));
        }
    }

    CGzDataType gz;
};

// A year of salary tables, month by month as the clerk keeps them: each
// month's table typed, computed (F5) and saved, so that the next month
// reads it back.
TEST_F(GzTaxFunctionTest, WithholdingMonthByMonthFollowsTheLaw)
{
    const QList<TaxCase> cases = taxCases();
    for (qsizetype i = 0; i < cases.size(); ++i)
        for (int nMonth : cases[i].months)
            addEmployee(GetZeroPaddedText(nMonth, 2), GetZeroPaddedText(int(i) + 1, 4), "员工");
    std::vector<double> incomeToDate(size_t(cases.size()), 0.0), highMonths(size_t(cases.size()), 0.0);
    for (int nMonth = 1; nMonth <= 12; ++nMonth) {
        MonthTable table(&db, nMonth);
        for (qsizetype i = 0; i < cases.size(); ++i) {
            const TaxCase& c = cases[i];
            const qsizetype k = c.months.indexOf(nMonth);
            if (k < 0)
                continue;
            const QString code = GetZeroPaddedText(int(i) + 1, 4);
            const double dIncome = c.income.size() == 1 ? c.income[0] : c.income[k];
            incomeToDate[size_t(i)] += dIncome;
            highMonths[size_t(i)] += dIncome > 15000 ? 1 : 0;
            const std::pair<Item, double> typed[] = {{Income, dIncome},    {TaxFree, c.taxFree},
                                                     {Special, c.special}, {Additional, c.additional},
                                                     {Other, c.other},     {Bonus, k == 0 ? c.bonus : 0}};
            for (const auto& [nItem, dValue] : typed)
                table.set(code, nItem, dValue);
        }
        table.doc.CalculateColumns();
        ASSERT_EQ(messages.texts(), QStringList());
        for (qsizetype i = 0; i < cases.size(); ++i) {
            const TaxCase& c = cases[i];
            const qsizetype k = c.months.indexOf(nMonth);
            if (k < 0)
                continue;
            SCOPED_TRACE(QStringLiteral("%1, month %2").arg(c.name).arg(nMonth).toStdString());
            const QString code = GetZeroPaddedText(int(i) + 1, 4);
            EXPECT_DOUBLE_EQ(table.amount(code, Tax), c.tax[k]);
            EXPECT_DOUBLE_EQ(table.amount(code, BonusTax), k == 0 ? c.bonusTax : 0);
            EXPECT_NEAR(table.amount(code, IncomeToDate), incomeToDate[size_t(i)], 0.001);
            // Month by month, not on the sums: the refund case's 40,000 in
            // March has two months above 15,000.
            EXPECT_EQ(table.amount(code, HighMonths), highMonths[size_t(i)]);
            EXPECT_EQ(table.amount(code, Employed), k + 1);
        }
        ASSERT_TRUE(table.doc.save());
    }
}

// One who moves to another format in March is taxed there as from March:
// its sums start afresh, and so do the months whose 5,000 comes off them.
// 12,000 − 1,000 − 5,000 = 6,000 a month, 180.
TEST_F(GzTaxFunctionTest, AnotherFormatStartsItsSumsAndItsMonthsAfresh)
{
    addFormat("2");
    addItems("2");
    for (const char* month : {"01", "02"})
        addEmployee(month, "0001", "甲");
    addEmployee("03", "0001", "甲", "01", "2");
    for (const auto& [nMonth, format] : {std::pair(1, "1"), std::pair(2, "1"), std::pair(3, "2")}) {
        SCOPED_TRACE(nMonth);
        MonthTable table(&db, nMonth, format);
        table.set("0001", Income, 12000);
        table.set("0001", Special, 1000);
        table.doc.CalculateColumns();
        const int nInFormat = nMonth == 3 ? 1 : nMonth;
        EXPECT_DOUBLE_EQ(table.amount("0001", Tax), 180);
        EXPECT_DOUBLE_EQ(table.amount("0001", IncomeToDate), 12000 * nInFormat);
        EXPECT_EQ(table.amount("0001", Employed), nInFormat);
        ASSERT_TRUE(table.doc.save());
    }
}

// A year's sum sees each month as that month's table: its month in #y,
// the file's values through gzb and the bonus tax of the year's rates. It
// knows no column totals nor departments of earlier months: those fail
// rather than read as 0 and "".
TEST_F(GzTaxFunctionTest, AYearSumSeesEachMonthAsItsTable)
{
    const int nMonthSum = Employed + 1, nFileSum = Employed + 2, nBonusTaxSum = Employed + 3,
              nAsked = Employed + 4;
    for (const auto& [nItem, formula] :
         {std::pair(nMonthSum, "lj(val(#y))"), std::pair(nFileSum, "lj(gzb(\"01\",1,#y))"),
          std::pair(nBonusTaxSum, "lj(nzj(#c7))"), std::pair(nAsked, "")}) {
        GzColRecord item{GetZeroPaddedText(nItem, 2), "项目", "1", formula, "0", 0};
        ASSERT_TRUE(item.Insert(&db));
    }
    for (const char* month : {"01", "02", "03"})
        addEmployee(month, "0001", "甲");
    for (int nMonth = 1; nMonth <= 3; ++nMonth) {
        SCOPED_TRACE(nMonth);
        MonthTable table(&db, nMonth);
        table.set("0001", Income, 10000);
        table.set("0001", Bonus, nMonth == 1 ? 36000 : 0);
        table.doc.CalculateColumns();
        ASSERT_EQ(messages.texts(), QStringList());
        EXPECT_EQ(table.amount("0001", nMonthSum), nMonth * (nMonth + 1) / 2);
        EXPECT_EQ(table.amount("0001", nFileSum), 10000 * (nMonth - 1)) << "the months saved before";
        EXPECT_EQ(table.amount("0001", nBonusTaxSum), 1080);
        ASSERT_TRUE(table.doc.save());
    }
    for (const char* formula : {"lj(#s1)", "lj(iif(#dw=\"01\",1,0))", "gs(#c1+#s1)"}) {
        SCOPED_TRACE(formula);
        db.execute("Update gzCol Set FLA=? Where KNO=?", {formula, GetZeroPaddedText(nAsked, 2)});
        MonthTable table(&db, 3);
        table.doc.CalculateColumns();
        ASSERT_EQ(messages.texts().size(), 1);
        EXPECT_TRUE(messages.texts()[0].contains("变量名出错！")) << qPrintable(messages.texts()[0]);
        messages.clear();
    }
}

// The rates are the year file's: a changed deduction or step changes the
// tax with no change of formula.
TEST_F(GzTaxFunctionTest, RatesComeFromTheYearFile)
{
    CGzTaxRates rates;
    rates.m_dMonthly = 6000;
    rates.m_cumulative[0].dRate = 5;
    rates.m_bonus[0].dRate = 4;
    ASSERT_EQ(rates.Check(), QString());
    rates.Save(&db);
    addEmployee("01", "0001", "甲");
    MonthTable table(&db, 1);
    table.set("0001", Income, 16000);
    table.set("0001", Bonus, 12000);
    table.doc.CalculateColumns();
    EXPECT_DOUBLE_EQ(table.amount("0001", Tax), 500);      // (16,000 − 6,000) × 5 %
    EXPECT_DOUBLE_EQ(table.amount("0001", BonusTax), 480); // 12,000 × 4 %
}

// Another connection's write, not yet committed, is not read, and the
// computation leaves the writer free to commit: the next F5 reads it. Past
// mid-year the earlier months are read over several connections at once,
// but not while the program's connection has a write of its own pending.
TEST_F(GzTaxFunctionTest, EarlierMonthsAreReadAsCommittedWhileAnotherWrites)
{
    for (int e = 1; e <= 20; ++e) {
        const QString code = GetZeroPaddedText(e, 4);
        for (int nMonth = 1; nMonth <= 7; ++nMonth) {
            addEmployee(GetZeroPaddedText(nMonth, 2), code, "员工");
            if (nMonth < 7)
                addValue(GetZeroPaddedText(nMonth, 2), code, Income, 20000);
        }
    }
    MonthTable table(&db, 7);
    for (const auto& [code, nRow] : table.rows)
        table.set(code, Income, 20000);
    const auto taxes = [&table] {
        table.doc.CalculateColumns();
        std::set<double> found;
        for (const auto& [code, nRow] : table.rows)
            found.insert(table.amount(code, Tax));
        return found;
    };
    Database other;
    ASSERT_TRUE(OpenDatabase(&other, db.path()));
    other.beginTransaction();
    other.execute("UPDATE GzVal SET My=My+100000 WHERE TT='03'");
    // 140,000 − 35,000 = 105,000: × 10 % − 2,520.
    EXPECT_EQ(taxes(), std::set<double>{7980});
    other.commit();
    // 205,000: × 20 % − 16,920.
    EXPECT_EQ(taxes(), std::set<double>{24080});
    // Inside its own transaction the program's connection reads its own
    // change: 305,000, × 25 % − 31,920.
    db.beginTransaction();
    db.execute("UPDATE GzVal SET My=My+100000 WHERE TT='04'");
    EXPECT_EQ(taxes(), std::set<double>{44330});
    db.rollback();
    EXPECT_EQ(messages.texts(), QStringList());
}
