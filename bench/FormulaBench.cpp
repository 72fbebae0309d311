// Evaluates ten salary formulas one million times each, the way the salary
// table computes its formula items: comment mode on, items referred to as
// #c1..#c20, each variable's value an expression evaluated by a nested
// evaluator (as the extended evaluator does). Each formula runs three times
// in the same process: as the table runs it (the same text on every row, so
// its parsed form is reused), in a run in which every evaluation meets a text
// it has not seen (a different note each time), so that every one is parsed
// anew (100,000 of those suffice for its rate), and as the same formula
// written in C++ over doubles, the bare baseline. Prints evaluations per
// second and the ratios.
//
// Then the salary table's real F5 on a year file of N employees (default
// 10,000) with 20 amount items and 40 formula items (the ten, four times),
// against the forty formulas in C++ over the same amounts.
//
//   FormulaBench [benchmark options]
//   VODI_BENCH_SMALL=1 FormulaBench    (a five-hundredth of the evaluations, 100 employees)
#include "forms/QkDocType.h"
#include "forms/QkPageSet.h"
#include "formula/Caculate.h"
#include "payroll/GzColRecord.h"
#include "payroll/GzDwRecord.h"
#include "payroll/GzEditDoc.h"
#include "payroll/GzFmtRecord.h"
#include "payroll/GzMenRecord.h"
#include "payroll/GzTables.h"
#include "payroll/GzValRecord.h"
#include "platform/Database.h"
#include "platform/Message.h"
#include "platform/Transaction.h"
#include "shell/QkApp.h"

#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {
// The three sizes are variables because main lowers them for a small run. The benchmarks and
// buildTable read them when they run, so a change must come before that.
int kEvaluations = 1'000'000;
int kBaselineEvaluations = 100'000;
int g_nEmployees = 10'000;
// Counts wrong results, setup errors and messages from the program; main turns any count above
// zero into exit status 1.
int g_nFailures = 0;
// More distinct texts than the parse cache keeps, so the baseline never hits.
constexpr int kDistinctTexts = 8192;

using Items = std::array<double, 21>; // #c1..#c20 at 1..20

// Halves go away from zero, as std::round does: 763.264 becomes 76326.4, then 76326, then 763.26.
// The C++ formulas use it where the text formula says round(...,2).
double round2(double d)
{
    return std::round(d * 100) / 100;
}

// caseif: the rates applied band by band above each threshold.
double progressive(double x, std::initializer_list<double> thresholds, std::initializer_list<double> rates)
{
    // The thresholds must ascend and each needs a rate at the same position. For x = 17000 with
    // the seven tax bands: 3000 * 0.03 + 9000 * 0.1 + 5000 * 0.2 = 90 + 900 + 1000 = 1990.
    const double* t = thresholds.begin();
    const double* r = rates.begin();
    const size_t n = thresholds.size();
    double y = 0;
    for (size_t k = 0; k < n; ++k) {
        // x lies beyond this band, so the whole width of the band counts and the next one is
        // looked at. The last band has no upper end and never comes here.
        if (k + 1 < n && x > t[k + 1]) {
            y += (t[k + 1] - t[k]) * r[k];
            continue;
        }
        // The band in which x ends counts only up to x. At or below the first threshold nothing is
        // added and the result is 0.
        if (x > t[k])
            y += (x - t[k]) * r[k];
        break;
    }
    return y;
}

// caseone: the rate of the highest threshold reached.
double step(double x, std::initializer_list<double> thresholds, std::initializer_list<double> rates)
{
    // Stays 0 when x is below the first threshold. A later match overwrites an earlier one, so the
    // thresholds must ascend: 92 against 0, 60, 80, 90 passes 0, 0.5 and 1 and ends at 1.2.
    // Reaching a threshold exactly is enough.
    double y = 0;
    for (size_t k = 0; k < thresholds.size(); ++k)
        if (x >= thresholds.begin()[k])
            y = rates.begin()[k];
    return y;
}

// One formula in two forms that must stay equal: the text for the evaluator and the same
// arithmetic in C++. Both are checked against expected before they are timed.
struct SalaryFormula
{
    const char* name;
    const char* text;
    // The evaluator's result as text, compared character by character, so the number of decimals
    // matters: "1990.000000" and "1780.00" are not interchangeable with shorter forms. The C++
    // form is compared as a number, within 0.005.
    const char* expected;
    double (*bare)(const Items& c);
};

// The expected values follow from kItems, so a changed item means new expected texts. For example,
// #c3 = 18 misses 22 but reaches 15, which gives 1300 * 0.8 = 1040. The table's F5 picks formulas
// with % 10 in buildTable and runTable, so adding or removing an entry means changing those too.
const SalaryFormula kFormulas[] = {
    {"progressive tax",
     "caseif(#c10-5000,0,3000,12000,25000,35000,55000,80000,0.03,0.1,0.2,0.25,0.3,0.35,0.45)", "1990.000000",
     [](const Items& c) {
         return progressive(c[10] - 5000, {0, 3000, 12000, 25000, 35000, 55000, 80000},
                            {0.03, 0.1, 0.2, 0.25, 0.3, 0.35, 0.45});
     }},
    {"tax less deduction", "round(caseif(#c10-5000,0,3000,12000,0.03,0.1,0.2)-iif(#c10>8000,210,0),2)",
     "1780.00",
     [](const Items& c) {
         return round2(progressive(c[10] - 5000, {0, 3000, 12000}, {0.03, 0.1, 0.2}) -
                       (c[10] > 8000 ? 210 : 0));
     }},
    {"attendance iif chain", "iif(#c3>=22,#c2,iif(#c3>=15,#c2*0.8,iif(#c3>=10,#c2*0.5,0)))", "1040",
     [](const Items& c) {
         return c[3] >= 22 ? c[2] : c[3] >= 15 ? c[2] * 0.8 : c[3] >= 10 ? c[2] * 0.5 : 0;
     }},
    {"pension rounding", "round(#c1*0.08,2)", "664.04", [](const Items& c) { return round2(c[1] * 0.08); }},
    {"sum of twenty items",
     "#c1+#c2+#c3+#c4+#c5+#c6+#c7+#c8+#c9+#c10+#c11+#c12+#c13+#c14+#c15+#c16+#c17+#c18+#c19+#c20", "41316.75",
     [](const Items& c) {
         double s = 0;
         for (int i = 1; i <= 20; ++i)
             s += c[size_t(i)];
         return s;
     }},
    {"overtime pay", "round(#c1/21.75/8*#c4*1.5,2)", "1073.34",
     [](const Items& c) { return round2(c[1] / 21.75 / 8 * c[4] * 1.5); }},
    {"social insurance", "round(#c1*0.08,2)+round(#c1*0.02,2)+round(#c1*0.005,2)+round(#c1*0.12,0)",
     "1867.55",
     [](const Items& c) {
         return round2(c[1] * 0.08) + round2(c[1] * 0.02) + round2(c[1] * 0.005) + std::round(c[1] * 0.12);
     }},
    {"absence deduction", "iif(#c5>0,round(#c1/21.75*#c5,2),0)", "763.26",
     [](const Items& c) { return c[5] > 0 ? round2(c[1] / 21.75 * c[5]) : 0; }},
    {"net pay", "#c10-#c11-#c12-#c13-#c14", "15825.2",
     [](const Items& c) { return c[10] - c[11] - c[12] - c[13] - c[14]; }},
    {"bonus by grade", "caseone(#c6,0,60,80,90,0,0.5,1,1.2)*#c8+iif(#c6>=90&&#c7>=1,200,0)", "2600",
     [](const Items& c) {
         return step(c[6], {0, 60, 80, 90}, {0, 0.5, 1, 1.2}) * c[8] + (c[6] >= 90 && c[7] >= 1 ? 200 : 0);
     }},
};

// Item values of one employee.
const char* const kItems[] = {"8300.5", "1300",   "18",    "15",   "2",    "92",  "1",
                              "2000",   "450",    "22000", "1660", "1200", "415", "2899.8",
                              "600",    "123.45", "88.5",  "66",   "50",   "35.5"};

// The extended evaluator's way with variables, on a fixed list.
class CSalaryCaculate : public CCaculate
{
public:
    CSalaryCaculate()
    {
        for (const char* item : kItems)
            m_items.append(QString::fromLatin1(item));
    }

    // Answers #c1 to #c20 by evaluating the item's text in a nested evaluator, so each variable in
    // a formula costs an evaluation of its own. Other names go to the base class.
    bool GetVariable(const QString& strName, QString& strValue, int& nType) override
    {
        int n = 0;
        // Reads the digits after the two-character prefix: "#c12" gives 1, then 1 * 10 + 2 = 12. A
        // name with no digit there leaves n at 0, which the range check below turns away.
        for (qsizetype i = 2; i < strName.size() && strName.at(i).isDigit(); ++i)
            n = n * 10 + strName.at(i).digitValue();
        if (!strName.startsWith(u"#c") || n < 1 || n > m_items.size())
            return CCaculate::GetVariable(strName, strValue, nType);
        CCaculate* pNested = GetNested();
        if (!pNested)
            return false;
        // The nested evaluator is a separate object, so the mode set on the outer one has to be
        // set on it as well.
        pNested->m_bCommentMode = true;
        if (pNested->Evaluate(strValue, nType, m_items.at(n - 1)))
            return true;
        // The caller sees only this evaluator, so the nested one's error has to be carried over
        // before the failure is returned.
        CopyErrorFrom(pNested);
        return false;
    }

protected:
    // Creates the same class, so that a nested expression could itself refer to #c items.
    std::unique_ptr<CCaculate> CreateNested() const override { return std::make_unique<CSalaryCaculate>(); }

private:
    QStringList m_items;
};

// Evaluations per second under "once ", "each " or "bare " plus the formula's name. The benchmarks
// fill it and main reads it with the same prefixes, so the two must agree.
std::map<std::string, double> g_rate;

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Times one formula through the evaluator, with one text for all evaluations or with
// kDistinctTexts texts taken in turn. The texts are built before the clock starts, so their
// construction is not in the rate.
void evaluate(benchmark::State& state, const SalaryFormula& formula, bool bSameText)
{
    std::vector<QString> texts;
    if (bSameText) {
        texts.push_back(QString::fromLatin1(formula.text));
    } else {
        // The appended note, such as {row 17}, makes each text different while comment mode keeps
        // the result the same.
        for (int i = 0; i < kDistinctTexts; ++i)
            texts.push_back(QString::fromLatin1(formula.text) + QStringLiteral("{row %1}").arg(i));
    }
    for (auto _ : state) {
        CSalaryCaculate calc;
        calc.m_bCommentMode = true;
        QString result;
        int type = 0;
        // One evaluation outside the timing proves the result first; a formula that fails or gives
        // another text is skipped and leaves no rate behind.
        if (!calc.Evaluate(result, type, texts[0]) || result != QLatin1String(formula.expected)) {
            state.SkipWithError(("unexpected result " + result.toStdString()).c_str());
            ++g_nFailures;
            return;
        }
        const int nCount = bSameText ? kEvaluations : kBaselineEvaluations;
        const auto start = std::chrono::steady_clock::now();
        // The modulo walks the texts in order and starts over at the end: 100,000 evaluations go
        // through the 8,192 texts about twelve times, so a text comes back only after all the
        // others. With a single text the index is always 0.
        for (int i = 0; i < nCount; ++i) {
            calc.Evaluate(result, type, texts[size_t(i) % texts.size()]);
            benchmark::DoNotOptimize(result);
        }
        const double rate = nCount / secondsSince(start);
        g_rate[std::string(bSameText ? "once " : "each ") + formula.name] = rate;
        state.counters["evaluations/s"] = rate;
    }
}

// Shifts the items by one so that c[1] is #c1, matching the numbering in the formulas; c[0] stays
// 0 and is not used.
Items oneEmployee()
{
    Items c{};
    for (size_t i = 0; i < std::size(kItems); ++i)
        c[i + 1] = std::atof(kItems[i]);
    return c;
}

// The formula in C++: the bare baseline.
void evaluateBare(benchmark::State& state, const SalaryFormula& formula)
{
    for (auto _ : state) {
        Items c = oneEmployee();
        if (std::fabs(formula.bare(c) - std::atof(formula.expected)) > 0.005) {
            state.SkipWithError("the C++ formula disagrees");
            ++g_nFailures;
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kEvaluations; ++i) {
            c[20] = i; // a value the loop cannot hoist
            benchmark::DoNotOptimize(formula.bare(c));
        }
        const double rate = kEvaluations / secondsSince(start);
        g_rate[std::string("bare ") + formula.name] = rate;
        state.counters["evaluations/s"] = rate;
    }
}

// -- The salary table's F5 ------------------------------------------------------
// Items 1 to 20 amounts (the employee's above, a little more per employee),
// items 21 to 60 the ten formulas four times over.
constexpr int kInputs = 20;
// Must stay a multiple of the ten formulas if each is to appear equally often.
constexpr int kFormulaItems = 40;

// Pads to two digits, 7 to "07", for the item codes and names.
QString two(int n)
{
    return QString::number(n).rightJustified(2, u'0');
}

void buildTable(Database& db, CQkApp& app, const QString& path)
{
    db.create(path, QStringLiteral("bench"));
    app.SetPageSetHooks(CQkPageSet::AppHooks());
    app.CreateSystemTables(&db);
    GzTables::CreateTables(&db);
    Transaction trans(db);
    // bOk carries through the && chains below: after the first failed insert the later ones are
    // not tried, and the failure is reported once at the end.
    bool bOk = (GzFmtRecord{"1", "format"}).Insert(&db) && (GzDwRecord{"01", "dept"}).Insert(&db);
    for (int n = 1; n <= kInputs + kFormulaItems; ++n) {
        const QString formula =
            n > kInputs ? QString::fromLatin1(kFormulas[(n - kInputs - 1) % 10].text) : QString();
        // Items 1 to 20 get an empty formula. From 21 on the ten repeat: items 21, 31, 41 and 51
        // all take formula 0, and item 60 takes (60 - 20 - 1) % 10 = 9.
        bOk = bOk && (GzColRecord{two(n), "item" + two(n), "1", formula, "0", 0}).Insert(&db);
    }
    GzValRecordArray values;
    for (int e = 0; e < g_nEmployees; ++e) {
        const QString code = QString::number(e).rightJustified(4, u'0');
        bOk = bOk && (GzMenRecord{code, "01", "1", "employee", {}, "01"}).Insert(&db);
        // The e % 10 makes employees differ enough to take different branches: #c3 is 18 for
        // employee 0 but 22 for employee 4, which moves the attendance formula from 80% to full
        // pay.
        for (int n = 1; n <= kInputs; ++n)
            values.append({code, "01", n, std::atof(kItems[n - 1]) + (e % 10), {}});
    }
    GzValRecord::InsertAll("01", "1", values, &db);
    trans.commit();
    if (!bOk) {
        std::fprintf(stderr, "the salary table's year file could not be built\n");
        ++g_nFailures;
    }
}

struct TableRun
{
    double layer = 0, bare = 0;
    // Stays -1 when the run ends before the comparison, which tells that case from 0 differing
    // cells.
    int nDiffering = -1;
};

// Builds the year file, opens it as a salary document and times the document's calculation against
// the C++ formulas on the same amounts. Locals are destroyed in reverse order, so dir, declared
// first, removes the directory only after doc and db are gone.
TableRun runTable()
{
    TableRun run;
    QTemporaryDir dir;
    CQkApp app;
    Database db;
    buildTable(db, app, dir.filePath("table.gzd"));
    CQkDocType type(145, false);
    type.m_arrParams = {"01", "1", "01"};
    type.SaveParams(&db, 0);
    CGzEditDoc doc;
    doc.SetYear(2024);
    if (!doc.BeginOpen(&type, CQkDocEntry(), true, false, &db, &db)) {
        ++g_nFailures;
        return run;
    }
    doc.FillData();
    QList<int> cols;
    // cols[n - 1] is the shown column of item n, so amounts are at 0 to 19 and formula k at
    // kInputs + k.
    for (int n = 1; n <= kInputs + kFormulaItems; ++n)
        cols.append(doc.FindShownColumn(n));
    // The amounts are copied out before the clock starts, so the C++ side's time holds arithmetic
    // only and both sides start from what the document holds.
    std::vector<Items> rows(size_t(doc.Rows().size()));
    for (int r = 0; r < doc.Rows().size(); ++r)
        for (int n = 1; n <= kInputs; ++n)
            rows[size_t(r)][size_t(n)] = doc.CellNumber(r, cols[n - 1]);
    std::vector<std::array<double, kFormulaItems>> results(rows.size());

    auto start = std::chrono::steady_clock::now();
    doc.CalculateColumns();
    run.layer = secondsSince(start);
    start = std::chrono::steady_clock::now();
    for (size_t r = 0; r < rows.size(); ++r)
        for (int k = 0; k < kFormulaItems; ++k)
            results[r][size_t(k)] = kFormulas[k % 10].bare(rows[r]);
    // Inside the timed part, so that the compiler cannot drop the loop whose results it would
    // otherwise see used only later.
    benchmark::DoNotOptimize(results.data());
    run.bare = secondsSince(start);

    run.nDiffering = 0;
    // Each comparison adds 0 or 1. The C++ results are rounded to two decimals first, since not
    // every formula rounds its own.
    for (size_t r = 0; r < rows.size(); ++r)
        for (int k = 0; k < kFormulaItems; ++k)
            run.nDiffering +=
                std::fabs(doc.CellNumber(int(r), cols[kInputs + k]) - round2(results[r][size_t(k)])) > 0.005;
    if (run.nDiffering != 0)
        ++g_nFailures;
    return run;
}
} // namespace

int main(int argc, char** argv)
{
    // Only the exact value "1" selects the small run; 1,000,000 / 500 = 2,000 and 100,000 / 500 =
    // 200.
    if (qEnvironmentVariable("VODI_BENCH_SMALL") == QLatin1String("1")) {
        kEvaluations = 2'000;
        kBaselineEvaluations = 200;
        g_nEmployees = 100;
    }
    // A message from the program is printed and counted as a failure, and answered with OK so that
    // the run goes on unattended.
    SetMessageHandler([](const QString& text, unsigned, const QString&) {
        std::fprintf(stderr, "message: %s\n", text.toUtf8().constData());
        ++g_nFailures;
        return int(Msg::IdOk);
    });
    for (const SalaryFormula& formula : kFormulas) {
        // One iteration is enough, because evaluate and evaluateBare repeat the formula in their
        // own loops and work out the rate themselves.
        benchmark::RegisterBenchmark((std::string("parsed once/") + formula.name).c_str(), evaluate, formula,
                                     true)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("parsed each time/") + formula.name).c_str(), evaluate,
                                     formula, false)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("bare/") + formula.name).c_str(), evaluateBare, formula)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\n%-22s %14s %14s %14s %8s %8s\n", "formula", "parsed once/s", "parsed each/s", "bare/s",
                "once/each", "bare/once");
    for (const SalaryFormula& formula : kFormulas) {
        // A benchmark that was skipped or filtered out on the command line has no entry;
        // operator[] then gives 0, and the ratios below test for it before dividing.
        const double once = g_rate[std::string("once ") + formula.name];
        const double each = g_rate[std::string("each ") + formula.name];
        const double bare = g_rate[std::string("bare ") + formula.name];
        std::printf("%-22s %14.0f %14.0f %14.0f %8.2f %8.1f\n", formula.name, once, each, bare,
                    each > 0 ? once / each : 0.0, once > 0 ? bare / once : 0.0);
    }
    const TableRun run = runTable();
    std::printf(
        "\nF5 of %d employees x %d formula items: %.3f s; the same formulas in C++: %.4f s; ratio %.0f\n",
        g_nEmployees, kFormulaItems, run.layer, run.bare, run.bare > 0 ? run.layer / run.bare : 0.0);
    std::printf("formula cells where F5 and C++ differ: %d\n", run.nDiffering);
    return g_nFailures == 0 ? 0 : 1;
}
