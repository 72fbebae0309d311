// Writes and reads 1,000,000 rows of a six-column table (two integers, two
// doubles, two short texts) in one transaction, once through the program's
// data layer and once through the bare SQLCipher C API, in the same run, and
// prints rows per second of each and the ratio of the two.
#include "common/DbAccess.h"
#include "common/QkDbset.h"
#include "platform/Statement.h"
#include "platform/Transaction.h"

#include <sqlite3.h>

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {
constexpr int kRows = 1'000'000;
const char* const kCreate =
    "CREATE TABLE GzVal (TT Long, KNO Long, My Double, Sy Double, DW CHAR(8), COL CHAR(8))";
const char* const kKey = "vl.QTN.ra";

std::map<std::string, double> g_rowsPerSecond;

void record(benchmark::State& state, const char* name, double seconds)
{
    const double rate = kRows / seconds;
    g_rowsPerSecond[name] = rate;
    state.counters["rows/s"] = rate;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void layerWriteRead(benchmark::State& state)
{
    for (auto _ : state) {
        QTemporaryDir dir;
        Database db;
        db.create(dir.filePath("layer.gzd"), kKey);
        db.execute(kCreate);
        auto start = std::chrono::steady_clock::now();
        {
            Transaction trans(db);
            Statement insert = db.prepare("INSERT INTO GzVal VALUES (?,?,?,?,?,?)");
            const QString dw = QStringLiteral("0101"), col = QStringLiteral("工资");
            for (int i = 0; i < kRows; ++i) {
                insert.bind(1, i);
                insert.bind(2, i % 1000);
                insert.bind(3, i * 0.5);
                insert.bind(4, i * 0.25);
                insert.bind(5, dw);
                insert.bind(6, col);
                insert.exec();
                insert.reset();
            }
            trans.commit();
        }
        record(state, "layer write", secondsSince(start));

        start = std::chrono::steady_clock::now();
        QK_Dbset rs(2, 2, 2, &db);
        rs.m_aLongName = {"TT", "KNO"};
        rs.m_aDoubleName = {"My", "Sy"};
        rs.m_aTextName = {"DW", "COL"};
        double sum = 0;
        for (rs.Open("SELECT TT,KNO,My,Sy,DW,COL FROM GzVal"); !rs.IsEOF(); rs.MoveNext())
            sum += rs.m_aDouble[0] + double(rs.m_aText[1].size());
        benchmark::DoNotOptimize(sum);
        record(state, "layer read", secondsSince(start));
    }
}

void bareWriteRead(benchmark::State& state)
{
    for (auto _ : state) {
        QTemporaryDir dir;
        sqlite3* db = nullptr;
        sqlite3_open(dir.filePath("bare.gzd").toUtf8().constData(), &db);
        sqlite3_key(db, kKey, int(std::strlen(kKey)));
        sqlite3_exec(db, kCreate, nullptr, nullptr, nullptr);
        auto start = std::chrono::steady_clock::now();
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO GzVal VALUES (?,?,?,?,?,?)", -1, &insert, nullptr);
        const char* col = "工资";
        for (int i = 0; i < kRows; ++i) {
            sqlite3_bind_int64(insert, 1, i);
            sqlite3_bind_int64(insert, 2, i % 1000);
            sqlite3_bind_double(insert, 3, i * 0.5);
            sqlite3_bind_double(insert, 4, i * 0.25);
            sqlite3_bind_text(insert, 5, "0101", -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 6, col, -1, SQLITE_TRANSIENT);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        record(state, "bare write", secondsSince(start));

        start = std::chrono::steady_clock::now();
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, "SELECT TT,KNO,My,Sy,DW,COL FROM GzVal", -1, &select, nullptr);
        double sum = 0;
        while (sqlite3_step(select) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_int64(select, 0) + sqlite3_column_int64(select, 1));
            sum += sqlite3_column_double(select, 2) + sqlite3_column_double(select, 3);
            benchmark::DoNotOptimize(sqlite3_column_text(select, 4));
            sum += double(sqlite3_column_bytes(select, 5));
        }
        sqlite3_finalize(select);
        benchmark::DoNotOptimize(sum);
        record(state, "bare read", secondsSince(start));
        sqlite3_close(db);
    }
}
} // namespace

BENCHMARK(bareWriteRead)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(layerWriteRead)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const char* what : {"write", "read"}) {
        const double bare = g_rowsPerSecond[std::string("bare ") + what];
        const double layer = g_rowsPerSecond[std::string("layer ") + what];
        std::printf("%-5s bare %10.0f rows/s  layer %10.0f rows/s  bare/layer %.2f\n", what, bare, layer,
                    layer > 0 ? bare / layer : 0.0);
    }
    return 0;
}
