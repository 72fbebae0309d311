// Writes and reads rows of a six-column table (two integers, two doubles, two
// short texts) in one transaction, once through the program's data layer and
// once through the bare SQLCipher C API, in the same run, and prints rows per
// second of each and the ratio of the two. The bare table is declared as the
// layer declares the program's (texts compare without case and are checked
// against their GBK length), and the bare connection is opened and keyed
// before the clock starts, as the layer's is. Each figure is the best of a few
// rounds, in wall time and in CPU time.
#include "common/DbAccess.h"
#include "common/QkDbset.h"
#include "platform/Statement.h"
#include "platform/Transaction.h"

#include "BareGbkLength.h"
#include "BenchRun.h"

#include <sqlite3.h>

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
const int kRows = BenchSize(1'000'000, 2'000);
const int kRounds = BenchSize(3, 1);
const char* const kCreate =
    "CREATE TABLE GzVal (TT Long, KNO Long, My Double, Sy Double, DW CHAR(8), COL CHAR(8))";
// kCreate as the layer declares it.
const char* const kBareCreate =
    "CREATE TABLE GzVal (TT Long, KNO Long, My Double, Sy Double, DW CHAR(8) COLLATE NOCASE "
    "CHECK(gbklen(\"DW\")<=8), COL CHAR(8) COLLATE NOCASE CHECK(gbklen(\"COL\")<=8))";
const char* const kKey = "vl.QTN.ra";

BenchTimes g_times;

void layerWriteRead(const QString& path)
{
    Database db;
    db.create(path, kKey);
    db.execute(kCreate);
    g_times.timed("layer write", [&] {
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
    });
    g_times.timed("layer read", [&] {
        QK_Dbset rs(2, 2, 2, &db);
        rs.m_aLongName = {"TT", "KNO"};
        rs.m_aDoubleName = {"My", "Sy"};
        rs.m_aTextName = {"DW", "COL"};
        double sum = 0;
        for (rs.Open("SELECT TT,KNO,My,Sy,DW,COL FROM GzVal"); !rs.IsEOF(); rs.MoveNext())
            sum += rs.m_aDouble[0] + double(rs.m_aText[1].size());
        benchmark::DoNotOptimize(sum);
    });
}

// The bare API: every failure ends the benchmark.
void check(int rc, sqlite3* db)
{
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE) {
        std::fprintf(stderr, "sqlite: %s\n", db ? sqlite3_errmsg(db) : "no connection");
        std::abort();
    }
}

void bareWriteRead(const QString& path)
{
    sqlite3* db = nullptr;
    check(sqlite3_open(path.toUtf8().constData(), &db), db);
    check(sqlite3_key(db, kKey, int(std::strlen(kKey))), db);
    check(RegisterBareGbkLength(db), db);
    check(sqlite3_exec(db, kBareCreate, nullptr, nullptr, nullptr), db);
    g_times.timed("bare write", [&] {
        check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db);
        sqlite3_stmt* insert = nullptr;
        check(sqlite3_prepare_v2(db, "INSERT INTO GzVal VALUES (?,?,?,?,?,?)", -1, &insert, nullptr), db);
        const char* col = "工资";
        for (int i = 0; i < kRows; ++i) {
            sqlite3_bind_int64(insert, 1, i);
            sqlite3_bind_int64(insert, 2, i % 1000);
            sqlite3_bind_double(insert, 3, i * 0.5);
            sqlite3_bind_double(insert, 4, i * 0.25);
            sqlite3_bind_text(insert, 5, "0101", -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 6, col, -1, SQLITE_TRANSIENT);
            check(sqlite3_step(insert), db);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    });
    g_times.timed("bare read", [&] {
        sqlite3_stmt* select = nullptr;
        check(sqlite3_prepare_v2(db, "SELECT TT,KNO,My,Sy,DW,COL FROM GzVal", -1, &select, nullptr), db);
        // The texts are kept as the program keeps them, in buffers of its own.
        std::string dw, col;
        double sum = 0;
        while (sqlite3_step(select) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_int64(select, 0) + sqlite3_column_int64(select, 1));
            sum += sqlite3_column_double(select, 2) + sqlite3_column_double(select, 3);
            dw.assign(reinterpret_cast<const char*>(sqlite3_column_text(select, 4)),
                      size_t(sqlite3_column_bytes(select, 4)));
            col.assign(reinterpret_cast<const char*>(sqlite3_column_text(select, 5)),
                       size_t(sqlite3_column_bytes(select, 5)));
            benchmark::DoNotOptimize(dw.data());
            sum += double(col.size());
        }
        sqlite3_finalize(select);
        benchmark::DoNotOptimize(sum);
    });
    sqlite3_close(db);
}
} // namespace

int main()
{
    for (int round = 0; round < kRounds; ++round) {
        QTemporaryDir dir;
        bareWriteRead(dir.filePath("bare.gzd"));
        layerWriteRead(dir.filePath("layer.gzd"));
    }
    std::printf("%d rows, best of %d rounds\n", kRows, kRounds);
    for (const char* what : {"write", "read"}) {
        const std::string bare = std::string("bare ") + what, layer = std::string("layer ") + what;
        std::printf("%-5s bare %10.0f rows/s  layer %10.0f rows/s  layer/bare time: wall ratio %.2f  cpu "
                    "ratio %.2f\n",
                    what, kRows / g_times.wall(bare), kRows / g_times.wall(layer),
                    BenchRatio(g_times.wall(layer), g_times.wall(bare)),
                    BenchRatio(g_times.cpu(layer), g_times.cpu(bare)));
    }
    return 0;
}
