// Report calculation of a month child table of 100 rows x 20 columns kept in a
// year data file, every cell with a fetch formula from a fixed mix (its own
// cells, a sum over a row, a later pass summing a column, and a cell of
// another child table of the same file), run through the calculation core:
// areas, passes, binding, formatting and the write-back, no dialog. In the
// same run a baseline: as many plain arithmetic formulas of similar length
// evaluated by the evaluator alone. Prints cells per second of both, their
// ratio, and how often the other child table was loaded (once per run).
#include "common/DbAccess.h"
#include "formula/Caculate.h"
#include "formula/FormulaHost.h"
#include "platform/Database.h"
#include "platform/Message.h"
#include "report/BbCalcRun.h"
#include "report/BbDataType.h"
#include "report/BbTableRefOps.h"
#include "report/QkbbDoc.h"
#include "report/ReportText.h"

#include "formula/BbTableRef.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include "BenchRun.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {
constexpr int kRows = 100;
constexpr int kCols = 20;
constexpr int kCells = kRows * kCols;
constexpr int kReport = 3;
constexpr int kOther = 7;
const int kIterations = BenchSize(5, 1);

const char* const kMix[] = {
    "get(B3)*2", "sum(A1:T1)", "round(get(C5)/3,2)", "2:sum(A1:A100)", "get(C5,#z+\"\\7\\1\")",
};
// Plain arithmetic of the same lengths.
const char* const kArithmetic[] = {
    "17.5*2+1", "(3+4)*(5-2)", "round(1000/3,2)", "2.5*4-7.25+1", "(12.25+7.75)/4*3-1",
};

struct Figures
{
    double calcSeconds = 0;
    double baseSeconds = 0;
    double loadSeconds = 0; // of calcSeconds, loading the other child table
    int nLoads = 0;
    int nRuns = 0;
} g_figures;

int g_nLoads = 0;
double g_loadSeconds = 0;

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

CQkbbData childTable(const QList<QByteArray>& cells)
{
    CQkbbData data;
    data.sNa = data.sTableName = QStringLiteral("月报");
    data.nRowNum = kRows;
    data.nColNum = kCols;
    data.arrRowHeight.fill(60, kRows);
    data.arrColWidth.fill(200, kCols);
    data.ResetFormats();
    data.arrCellText = cells;
    return data;
}

// The year data file with the table to calculate and the other child table.
bool makeFile(Database& db, const QString& path)
{
    if (!CreateDatabase(&db, path))
        return false;
    db.execute(QStringLiteral(
        "CREATE TABLE QKVAR(nSoft Long,nNo Long,SVAR CHAR(10),SEXP CHAR(200),SNOTE CHAR(60),NTYPE LONG)"));
    CBbDataType().CreateTables(&db);
    QList<QByteArray> formulas, values;
    for (int i = 0; i < kCells; ++i) {
        const QByteArray number = QByteArray::number(i % 97 + 1);
        formulas.append(QByteArray("\x01") + kMix[i % std::size(kMix)] + "\x01\x01" + number);
        values.append(QByteArray("\x01\x01\x01") + number);
    }
    return childTable(formulas).SaveToDatabase(kReport, QStringLiteral("1"), false, &db) &&
           childTable(values).SaveToDatabase(kOther, QStringLiteral("1"), false, &db);
}

void calculate(benchmark::State& state)
{
    QTemporaryDir dir;
    Database db;
    if (!makeFile(db, dir.filePath(QStringLiteral("2024.gzd")))) {
        state.SkipWithError("cannot make the year data file");
        return;
    }
    CBbDataType module;
    CFormulaHost host;
    host.dataFile = [&db] { return &db; };
    host.callFunction = [&module](CCaculate* pEval, const QString& strName, const QString& strArgs,
                                  QString* pResult, int* pType) {
        return module.CallFunction(pEval, strName, strArgs, pResult, pType);
    };
    host.defaultVariables = [&db](int, CQkVarList* pList) { CBbDataType::AddDefaultVariables(pList, &db); };
    SetFormulaHost(host);
    CBbTableRef::SetLoader(
        [](const QString& strRef, Database* pYearFile, int& nRows, int& nCols, QStringList& cells) {
            ++g_nLoads;
            const auto start = std::chrono::steady_clock::now();
            const bool bOk = LoadReportTable(strRef, pYearFile, nRows, nCols, cells);
            g_loadSeconds += secondsSince(start);
            return bOk;
        });
    for (auto _ : state) {
        CQkbbDoc doc;
        doc.SetSource(&db, 1, kReport, QStringLiteral("1"), false);
        if (!doc.onOpenDocument(QString())) {
            state.SkipWithError("cannot load the child table");
            return;
        }
        doc.SetEditMode(EDIT_MODE_FETCH_FORMULA);
        g_nLoads = 0;
        g_loadSeconds = 0;
        const auto start = std::chrono::steady_clock::now();
        CBbCalcRun run(&doc, BbCompute::ReferenceText(doc, db.path()));
        run.Bind();
        run.Run(false);
        run.Apply();
        g_figures.calcSeconds += secondsSince(start);
        g_figures.nLoads += g_nLoads;
        g_figures.loadSeconds += g_loadSeconds;
        ++g_figures.nRuns;
        state.counters["A1"] = run.Values().value(0).toDouble();
    }
    SetFormulaHost({});
    CBbTableRef::SetLoader({});
}

void baseline(benchmark::State& state)
{
    QStringList texts;
    for (int i = 0; i < kCells; ++i)
        texts.append(QString::fromLatin1(kArithmetic[i % std::size(kArithmetic)]));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        CCaculate eval;
        eval.m_bCommentMode = true;
        QString result;
        int nType = 0;
        for (const QString& text : texts) {
            eval.Evaluate(result, nType, text);
            benchmark::DoNotOptimize(result);
        }
        g_figures.baseSeconds += secondsSince(start);
    }
}
} // namespace

BENCHMARK(calculate)->Iterations(kIterations)->Unit(benchmark::kMillisecond);
BENCHMARK(baseline)->Iterations(kIterations)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    SetMessageHandler(
        [](const QString&, unsigned flags, const QString&) { return DefaultMessageAnswer(flags); });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const int nRuns = qMax(1, g_figures.nRuns);
    const double calc = g_figures.calcSeconds > 0 ? kCells * nRuns / g_figures.calcSeconds : 0;
    const double base = g_figures.baseSeconds > 0 ? kCells * kIterations / g_figures.baseSeconds : 0;
    std::printf(
        "report calculation %.0f cells/s   evaluator alone %.0f formulas/s   ratio %.1f (aim: 20 or less)\n",
        calc, base, calc > 0 ? base / calc : 0.0);
    std::printf("other child table loaded %.1f times per run, %.3f s of %.3f s per run\n",
                double(g_figures.nLoads) / nRuns, g_figures.loadSeconds / nRuns,
                g_figures.calcSeconds / nRuns);
    return 0;
}
