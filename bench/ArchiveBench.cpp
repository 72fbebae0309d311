// Backup and restore of a year file holding 1,000,000 salary-value rows
// through the table archive, against a plain copy of the same file in the
// same run: prints the time of each and its ratio to the copy.
#include "common/DbAccess.h"
#include "common/QkMDBBak.h"
#include "platform/Message.h"
#include "platform/Statement.h"
#include "platform/Transaction.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

namespace {
constexpr int kRows = 1'000'000;
std::map<std::string, double> g_seconds;

void createTables(Database* pDb)
{
    pDb->execute(QStringLiteral("CREATE TABLE SYSTAB(NA CHAR(40),AN CHAR(10),PY LONG)"));
    pDb->execute(
        QStringLiteral("CREATE TABLE GzVal(TT CHAR(2),KNO CHAR(8),DW CHAR(4),FMT LONG,COL LONG,My DOUBLE)"));
}

void fill(Database& db)
{
    createTables(&db);
    db.execute(QStringLiteral("INSERT INTO SYSTAB VALUES ('××单位', '', 2024)"));
    Transaction trans(db);
    Statement insert = db.prepare(QStringLiteral("INSERT INTO GzVal VALUES (?,?,?,?,?,?)"));
    for (int i = 0; i < kRows; ++i) {
        insert.bind(1, QStringLiteral("%1").arg(i % 12 + 1, 2, 10, QLatin1Char('0')));
        insert.bind(2, QString::number(100000 + i / 40));
        insert.bind(3, QStringLiteral("0101"));
        insert.bind(4, 1);
        insert.bind(5, i % 40 + 1);
        insert.bind(6, i * 0.37);
        insert.exec();
        insert.reset();
    }
    trans.commit();
}

template <typename F> double timed(F f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void backupAndRestore(benchmark::State& state)
{
    SetMessageHandler(
        [](const QString&, unsigned flags, const QString&) { return DefaultMessageAnswer(flags); });
    for (auto _ : state) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("2024.gzd"));
        Database db;
        CreateDatabase(&db, path);
        fill(db);
        const QkBakIdentity identity{13, 2024, QStringLiteral("××单位"), QStringLiteral("管理员"),
                                     QStringLiteral("101")};
        g_seconds["copy"] = timed([&] { QFile::copy(path, dir.filePath(QStringLiteral("copy.gzd"))); });
        g_seconds["backup"] = timed(
            [&] { CQkMDBBak(&db, identity).SaveArchive(dir.filePath(QStringLiteral("2024_gzd.bak"))); });
        g_seconds["restore"] = timed([&] {
            CQkMDBBak(&db, identity, createTables)
                .LoadArchive(dir.filePath(QStringLiteral("2024_gzd.bak")), BAK_MODE_RESTORE);
        });
        OpenDatabase(&db, path);
        state.counters["rows"] = QueryScalarInt(&db, QStringLiteral("Select Count(*) From GzVal"));
    }
}
} // namespace

BENCHMARK(backupAndRestore)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double copy = g_seconds["copy"];
    for (const char* what : {"backup", "restore"})
        std::printf("%-8s %8.3f s   plain copy %6.3f s   ratio %.1f\n", what, g_seconds[what], copy,
                    copy > 0 ? g_seconds[what] / copy : 0.0);
    return 0;
}
