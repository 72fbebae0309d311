// A 900 x 60 report with a short text in each of its three layers and a
// non-default alignment in every cell, saved with SaveToDatabase and read
// back with LoadFromDatabase, against the same rows inserted and selected
// through prepared statements in one transaction, in the same run: prints
// the time of each and the ratio. Also the save after one cell changed.
#include "common/DbAccess.h"
#include "platform/Message.h"
#include "platform/Statement.h"
#include "platform/Transaction.h"
#include "report/BbDataType.h"
#include "report/QkbbData.h"

#include "BenchRun.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

namespace {
// At 900 by 60 the grid has 54,000 cells, so baseline inserts 960 rows into bbInfo3, 54,000 into
// bbInfo4 and 162,000 into bbInfo5.
const int kRows = BenchSize(900, 30);
const int kCols = BenchSize(60, 10);
// Filled by saveAndLoad and read by main after the run. Reading a missing key with operator[]
// yields 0.0, so a filter that skips the benchmark gives zeros in the printed lines.
std::map<std::string, double> g_seconds;

// Calls f once on a monotonic clock, so a change of the system time cannot distort the result.
template <typename F> double timed(F f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// n picks the layer and must be 0, 1 or 2. The suffix is the row-major cell index, which makes
// each text in a layer distinct: with 60 columns, r = 2, c = 5, n = 1 gives "sum(A125".
QByteArray layerText(int r, int c, int n)
{
    static const char* const kind[] = {"项目", "sum(A", "B"};
    return QByteArray(kind[n]) + QByteArray::number(r * kCols + c);
}

CQkbbData bigReport()
{
    CQkbbData data;
    data.sNa = data.sTableName = QStringLiteral("大报表");
    data.nRowNum = kRows;
    data.nColNum = kCols;
    data.arrRowHeight.fill(60, kRows);
    data.arrColWidth.fill(200, kCols);
    data.ResetFormats();
    // Has to follow ResetFormats, which would otherwise have the last word on the alignments. fill
    // without a count keeps the array's present length.
    data.arrAlign.fill({2, 0});
    // Appends in row-major order, so cell (r, c) lands at r * kCols + c, the index saveAndLoad
    // relies on. The Chinese prefix of layer 0 is swapped from UTF-8 to its GBK bytes, while
    // baseline binds the same text as a QString.
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            data.arrCellText.append(layerText(r, c, 0).replace("项目", "\xCF\xEE\xC4\xBF") +
                                    CELL_PART_SEPARATOR + layerText(r, c, 1) + CELL_PART_SEPARATOR +
                                    layerText(r, c, 2));
    return data;
}

void createFile(Database& db, const QString& path)
{
    CreateDatabase(&db, path);
    db.execute(QStringLiteral(
        "CREATE TABLE QKVAR(nSoft Long,nNo Long,SVAR CHAR(10),SEXP CHAR(200),SNOTE CHAR(60),NTYPE LONG)"));
    CBbDataType().CreateTables(&db);
}

// The same rows through prepared statements in one transaction, then read.
void baseline(Database& db)
{
    {
        // One transaction spares a commit per insert. The enclosing block ends it and destroys the
        // insert statements before the reads begin.
        Transaction trans(db);
        db.execute(QStringLiteral("Insert into bbInfo(nNo,sNa,nRowNum,nColNum) Values(1,'大报表',-900,-60)"));
        Statement sizes =
            db.prepare(QStringLiteral("Insert into bbInfo3(nNo,sFlg,nxy,nValue) Values(1,?,?,?)"));
        for (int i = 0; i < kRows + kCols; ++i) {
            sizes.bindValues({i < kRows ? QStringLiteral("1") : QStringLiteral("0"), i + 1, 60});
            sizes.exec();
            sizes.reset();
        }
        Statement attrs =
            db.prepare(QStringLiteral("Insert into bbInfo4(nNo,sFlg,nx,ny,sValue) Values(1,'3',?,?,?)"));
        Statement texts =
            db.prepare(QStringLiteral("Insert into bbInfo5(nNo,sFlg,nx,ny,sValue) Values(1,?,?,?,?)"));
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c) {
                // nx holds the column and ny the row, both counted from 1: r = 0, c = 4 is stored
                // as nx 5, ny 1.
                attrs.bindValues({c + 1, r + 1, QStringLiteral("2 0")});
                attrs.exec();
                attrs.reset();
                for (int n = 0; n < 3; ++n) {
                    texts.bindValues(
                        {QString::number(n), c + 1, r + 1, QString::fromUtf8(layerText(r, c, n))});
                    texts.exec();
                    texts.reset();
                }
            }
        trans.commit();
    }
    // Summing the fetched values and passing the total to DoNotOptimize keeps the compiler from
    // discarding the reads.
    qint64 nBytes = 0;
    // Each query has text in column 0 and an integer in column 2, so one loop can read all three.
    for (const char* sql : {"Select rtrim(sFlg),nxy,nValue From bbInfo3 Where nNo=1",
                            "Select rtrim(sFlg),rtrim(sValue),nx,ny From bbInfo4 Where nNo=1 Order By nx,ny",
                            "Select rtrim(sFlg),rtrim(sValue),nx,ny From bbInfo5 Where nNo=1"}) {
        Statement st = db.prepare(QString::fromLatin1(sql));
        while (st.step())
            nBytes += st.textValue(0).size() + st.longValue(2);
    }
    benchmark::DoNotOptimize(nBytes);
}

void saveAndLoad(benchmark::State& state)
{
    // Answers each message with its default, so the run needs no user input.
    SetMessageHandler(
        [](const QString&, unsigned flags, const QString&) { return DefaultMessageAnswer(flags); });
    for (auto _ : state) {
        // Declared before the databases and therefore destroyed after them, so the directory is
        // removed last.
        QTemporaryDir dir;
        Database db, base;
        createFile(db, dir.filePath(QStringLiteral("2024.gzd")));
        createFile(base, dir.filePath(QStringLiteral("base.gzd")));
        // Built outside the timed calls, so only the save itself is measured.
        CQkbbData data = bigReport();
        CQkbbData loaded;
        g_seconds["baseline"] = timed([&] { baseline(base); });
        g_seconds["save"] = timed([&] { data.SaveToDatabase(1, QString(), false, &db); });
        g_seconds["load"] = timed([&] { loaded.LoadFromDatabase(1, QString(), false, &db); });
        // The edit goes into a copy; loaded stays as the old state that SaveChangedToDatabase is
        // given to compare with.
        CQkbbData changed = loaded;
        changed.varList = loaded.varList;
        // At full size this is index 27,000, the first cell of the row with index 450.
        changed.arrCellText[kRows * kCols / 2] = "changed";
        g_seconds["changed"] =
            timed([&] { changed.SaveChangedToDatabase(&loaded, true, 1, QString(), &db); });
        state.counters["cells"] = loaded.CellCount();
        state.counters["rows5"] = QueryScalarInt(&db, QStringLiteral("Select Count(*) From bbInfo5"));
    }
}
} // namespace

// One iteration is enough because g_seconds keeps only the latest times. The library's own figure
// also covers file creation and the baseline, unlike the separate times main prints.
BENCHMARK(saveAndLoad)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double base = g_seconds["baseline"];
    const double report = g_seconds["save"] + g_seconds["load"];
    // The ratio is save plus load over the baseline: 2 s + 1 s against 1.5 s prints 2.00. A zero
    // baseline prints 0.00 instead of dividing by zero.
    std::printf("save %.3f s + load %.3f s = %.3f s   prepared statements %.3f s   ratio %.2f\n",
                g_seconds["save"], g_seconds["load"], report, base, base > 0 ? report / base : 0.0);
    std::printf("save after one changed cell %.3f s\n", g_seconds["changed"]);
    return 0;
}
