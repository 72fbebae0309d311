// Evaluates ten salary formulas one million times each, the way the salary
// table computes its formula items: comment mode on, items referred to as
// #c1..#c20, each variable's value an expression evaluated by a nested
// evaluator (as the extended evaluator does). Each formula runs twice in the
// same process: as the table runs it (the same text on every row, so its
// parsed form is reused) and as a baseline in which every evaluation meets a
// text it has not seen (a different note each time), so that every one is
// parsed anew (100,000 of those suffice for its rate). Prints evaluations per
// second of both and their ratio.
#include "formula/Caculate.h"

#include <QStringList>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {
constexpr int kEvaluations = 1'000'000;
constexpr int kBaselineEvaluations = 100'000;
// More distinct texts than the parse cache keeps, so the baseline never hits.
constexpr int kDistinctTexts = 8192;

struct SalaryFormula
{
    const char* name;
    const char* text;
    const char* expected;
};

const SalaryFormula kFormulas[] = {
    {"progressive tax",
     "caseif(#c10-5000,0,3000,12000,25000,35000,55000,80000,0.03,0.1,0.2,0.25,0.3,0.35,0.45)", "1990.000000"},
    {"tax less deduction", "round(caseif(#c10-5000,0,3000,12000,0.03,0.1,0.2)-iif(#c10>8000,210,0),2)",
     "1780.00"},
    {"attendance iif chain", "iif(#c3>=22,#c2,iif(#c3>=15,#c2*0.8,iif(#c3>=10,#c2*0.5,0)))", "1040"},
    {"pension rounding", "round(#c1*0.08,2)", "664.04"},
    {"sum of twenty items",
     "#c1+#c2+#c3+#c4+#c5+#c6+#c7+#c8+#c9+#c10+#c11+#c12+#c13+#c14+#c15+#c16+#c17+#c18+#c19+#c20",
     "41316.75"},
    {"overtime pay", "round(#c1/21.75/8*#c4*1.5,2)", "1073.34"},
    {"social insurance", "round(#c1*0.08,2)+round(#c1*0.02,2)+round(#c1*0.005,2)+round(#c1*0.12,0)",
     "1867.55"},
    {"absence deduction", "iif(#c5>0,round(#c1/21.75*#c5,2),0)", "763.26"},
    {"net pay", "#c10-#c11-#c12-#c13-#c14", "15825.2"},
    {"bonus by grade", "caseone(#c6,0,60,80,90,0,0.5,1,1.2)*#c8+iif(#c6>=90&&#c7>=1,200,0)", "2600"},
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

    bool GetVariable(const QString& strName, QString& strValue, int& nType) override
    {
        int n = 0;
        for (qsizetype i = 2; i < strName.size() && strName.at(i).isDigit(); ++i)
            n = n * 10 + strName.at(i).digitValue();
        if (!strName.startsWith(u"#c") || n < 1 || n > m_items.size())
            return CCaculate::GetVariable(strName, strValue, nType);
        CCaculate* pNested = GetNested();
        if (!pNested)
            return false;
        pNested->m_bCommentMode = true;
        if (pNested->Evaluate(strValue, nType, m_items.at(n - 1)))
            return true;
        CopyErrorFrom(pNested);
        return false;
    }

protected:
    std::unique_ptr<CCaculate> CreateNested() const override { return std::make_unique<CSalaryCaculate>(); }

private:
    QStringList m_items;
};

std::map<std::string, double> g_rate;

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void evaluate(benchmark::State& state, const SalaryFormula& formula, bool bSameText)
{
    std::vector<QString> texts;
    if (bSameText) {
        texts.push_back(QString::fromLatin1(formula.text));
    } else {
        for (int i = 0; i < kDistinctTexts; ++i)
            texts.push_back(QString::fromLatin1(formula.text) + QStringLiteral("{row %1}").arg(i));
    }
    for (auto _ : state) {
        CSalaryCaculate calc;
        calc.m_bCommentMode = true;
        QString result;
        int type = 0;
        if (!calc.Evaluate(result, type, texts[0]) || result != QLatin1String(formula.expected)) {
            state.SkipWithError(("unexpected result " + result.toStdString()).c_str());
            return;
        }
        const int nCount = bSameText ? kEvaluations : kBaselineEvaluations;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < nCount; ++i) {
            calc.Evaluate(result, type, texts[size_t(i) % texts.size()]);
            benchmark::DoNotOptimize(result);
        }
        const double rate = nCount / secondsSince(start);
        g_rate[std::string(bSameText ? "once " : "each ") + formula.name] = rate;
        state.counters["evaluations/s"] = rate;
    }
}
} // namespace

int main(int argc, char** argv)
{
    for (const SalaryFormula& formula : kFormulas) {
        benchmark::RegisterBenchmark((std::string("parsed once/") + formula.name).c_str(), evaluate, formula,
                                     true)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("parsed each time/") + formula.name).c_str(), evaluate,
                                     formula, false)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\n%-22s %16s %16s %8s\n", "formula", "parsed once/s", "parsed each/s", "ratio");
    double totalSeconds = 0;
    for (const SalaryFormula& formula : kFormulas) {
        const double once = g_rate[std::string("once ") + formula.name];
        const double each = g_rate[std::string("each ") + formula.name];
        if (once > 0)
            totalSeconds += 1 / once;
        std::printf("%-22s %16.0f %16.0f %8.2f\n", formula.name, once, each, each > 0 ? once / each : 0.0);
    }
    // The rate at which a mix of one evaluation of each formula runs.
    const double mean = std::size(kFormulas) / totalSeconds;
    std::printf("mix of the ten: %.0f evaluations/s; 10,000 employees x 40 items: %.2f s\n", mean,
                400'000 / mean);
    return 0;
}
