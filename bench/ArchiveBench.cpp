// Backup and restore of a year file holding 1,000,000 salary-value rows
// through the sealed table archive, against two baselines in the same run: a
// plain copy of the file, and the bare SQLCipher C API doing the least a
// backup and a restore must do: reading every row of the same tables from the
// keyed file, and inserting those rows into the same tables (as the file
// declares them) in a fresh keyed file in one transaction with one prepared
// statement per table. The bare connections are opened and keyed before the
// clock starts. Each figure is the best of five rounds, in wall time and in
// CPU time; prints the times and the ratios.
#include "common/DbAccess.h"
#include "common/DbPasswords.h"
#include "common/QkMDBBak.h"
#include "platform/Message.h"
#include "platform/Statement.h"
#include "platform/Transaction.h"

#include "BareGbkLength.h"
#include "BenchRun.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
const int kRows = BenchSize(1'000'000, 2'000);
const int kRounds = BenchSize(5, 1);
BenchTimes g_times;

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

// The bare API: every failure ends the benchmark.
void check(int rc, sqlite3* db)
{
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE) {
        std::fprintf(stderr, "sqlite: %s\n", db ? sqlite3_errmsg(db) : "no connection");
        std::abort();
    }
}

sqlite3* openKeyed(const std::string& path, int flags)
{
    sqlite3* db = nullptr;
    check(sqlite3_open_v2(path.c_str(), &db, flags, nullptr), db);
    const QByteArray key = GetStandardPassword().toUtf8();
    check(sqlite3_key(db, key.constData(), int(key.size())), db);
    // SQLCipher 3's settings, as the layer gives every file
    check(sqlite3_exec(db, "PRAGMA cipher_compatibility = 3", nullptr, nullptr, nullptr), db);
    return db;
}

// The rows of one table as the baseline read them, value by value.
struct TableRows
{
    std::string name;
    std::string create;
    int nColumns = 0;
    std::vector<char> types;
    std::vector<sqlite3_int64> ints;
    std::vector<double> doubles;
    std::string texts;
    std::vector<size_t> textEnds;
};

std::vector<TableRows> readTables(sqlite3* db)
{
    std::vector<TableRows> tables;
    sqlite3_stmt* list = nullptr;
    check(
        sqlite3_prepare_v2(db, "SELECT name, sql FROM sqlite_master WHERE type='table'", -1, &list, nullptr),
        db);
    while (sqlite3_step(list) == SQLITE_ROW) {
        TableRows& t = tables.emplace_back();
        t.name = reinterpret_cast<const char*>(sqlite3_column_text(list, 0));
        t.create = reinterpret_cast<const char*>(sqlite3_column_text(list, 1));
    }
    sqlite3_finalize(list);
    for (TableRows& t : tables) {
        sqlite3_stmt* rows = nullptr;
        check(sqlite3_prepare_v2(db, ("SELECT * FROM \"" + t.name + "\"").c_str(), -1, &rows, nullptr), db);
        t.nColumns = sqlite3_column_count(rows);
        int rc;
        while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
            for (int i = 0; i < t.nColumns; ++i) {
                const int type = sqlite3_column_type(rows, i);
                t.types.push_back(char(type));
                if (type == SQLITE_INTEGER)
                    t.ints.push_back(sqlite3_column_int64(rows, i));
                else if (type == SQLITE_FLOAT)
                    t.doubles.push_back(sqlite3_column_double(rows, i));
                else if (type == SQLITE_TEXT) {
                    t.texts.append(reinterpret_cast<const char*>(sqlite3_column_text(rows, i)),
                                   size_t(sqlite3_column_bytes(rows, i)));
                    t.textEnds.push_back(t.texts.size());
                }
            }
        }
        check(rc, db);
        sqlite3_finalize(rows);
    }
    return tables;
}

// Every row of every table of the keyed file, kept for the restore baseline.
std::vector<TableRows> keptRows(const std::string& path)
{
    sqlite3* db = openKeyed(path, SQLITE_OPEN_READONLY);
    std::vector<TableRows> tables = readTables(db);
    sqlite3_close(db);
    return tables;
}

// Reads every value of every row of the tables from the keyed file, open
// already as the program's is; returns a sum so that nothing is left out.
size_t baselineBackup(sqlite3* db, const std::vector<TableRows>& tables)
{
    size_t sum = 0;
    for (const TableRows& t : tables) {
        sqlite3_stmt* rows = nullptr;
        check(sqlite3_prepare_v2(db, ("SELECT * FROM \"" + t.name + "\"").c_str(), -1, &rows, nullptr), db);
        while (sqlite3_step(rows) == SQLITE_ROW) {
            for (int i = 0; i < t.nColumns; ++i) {
                switch (sqlite3_column_type(rows, i)) {
                case SQLITE_INTEGER:
                    sum += size_t(sqlite3_column_int64(rows, i));
                    break;
                case SQLITE_FLOAT:
                    sum += size_t(sqlite3_column_double(rows, i));
                    break;
                case SQLITE_TEXT:
                    sum += size_t(sqlite3_column_text(rows, i)[0]) + size_t(sqlite3_column_bytes(rows, i));
                    break;
                }
            }
        }
        sqlite3_finalize(rows);
    }
    return sum;
}

// A fresh keyed file, its key derived and its header written as the layer
// writes a new file's.
sqlite3* createKeyed(const std::string& path)
{
    sqlite3* db = openKeyed(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    check(RegisterBareGbkLength(db), db);
    check(sqlite3_exec(db, "PRAGMA application_id=1448043625", nullptr, nullptr, nullptr), db);
    return db;
}

// Inserts the rows into the fresh keyed file db with the same tables (their
// checks call gbklen): one transaction, one prepared statement per table.
void baselineRestore(sqlite3* db, const std::vector<TableRows>& tables)
{
    check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db);
    for (const TableRows& t : tables) {
        check(sqlite3_exec(db, t.create.c_str(), nullptr, nullptr, nullptr), db);
        std::string marks = "?";
        for (int i = 1; i < t.nColumns; ++i)
            marks += ",?";
        sqlite3_stmt* insert = nullptr;
        check(sqlite3_prepare_v2(db, ("INSERT INTO \"" + t.name + "\" VALUES(" + marks + ")").c_str(), -1,
                                 &insert, nullptr),
              db);
        size_t nInt = 0, nDouble = 0, nText = 0, textStart = 0;
        for (size_t v = 0; v < t.types.size();) {
            for (int i = 1; i <= t.nColumns; ++i, ++v) {
                if (t.types[v] == SQLITE_INTEGER)
                    sqlite3_bind_int64(insert, i, t.ints[nInt++]);
                else if (t.types[v] == SQLITE_FLOAT)
                    sqlite3_bind_double(insert, i, t.doubles[nDouble++]);
                else if (t.types[v] == SQLITE_TEXT) {
                    const size_t end = t.textEnds[nText++];
                    sqlite3_bind_text(insert, i, t.texts.data() + textStart, int(end - textStart),
                                      SQLITE_STATIC);
                    textStart = end;
                } else
                    sqlite3_bind_null(insert, i);
            }
            check(sqlite3_step(insert), db);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
    }
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
}

void backupAndRestore(benchmark::State& state)
{
    SetMessageHandler(
        [](const QString&, unsigned flags, const QString&) { return DefaultMessageAnswer(flags); });
    QStringList passwords;
    GetDatabasePasswords(passwords);
    for (auto _ : state) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("2024.gzd"));
        const QString archive = dir.filePath(QStringLiteral("2024_gzd.bak"));
        Database db;
        CreateDatabase(&db, path);
        fill(db);
        const QkBakIdentity identity{13, 2024, QStringLiteral("××单位"), QStringLiteral("管理员"),
                                     QStringLiteral("101")};
        for (int round = 0; round < kRounds; ++round) {
            const QString copy = dir.filePath(QStringLiteral("copy.gzd"));
            QFile::remove(copy);
            g_times.timed("copy", [&] { QFile::copy(path, copy); });
            const std::string source = QFile::encodeName(path).toStdString();
            const std::vector<TableRows> rows = keptRows(source);
            sqlite3* bare = openKeyed(source, SQLITE_OPEN_READONLY);
            g_times.timed("bare read", [&] { benchmark::DoNotOptimize(baselineBackup(bare, rows)); });
            sqlite3_close(bare);
            g_times.timed("backup", [&] {
                CQkMDBBak bak(&db, identity);
                bak.SetPasswords(passwords);
                bak.SaveArchive(archive);
            });
            const QString fresh = dir.filePath(QStringLiteral("fresh.gzd"));
            QFile::remove(fresh);
            sqlite3* freshDb = createKeyed(QFile::encodeName(fresh).toStdString());
            g_times.timed("bare insert", [&] { baselineRestore(freshDb, rows); });
            sqlite3_close(freshDb);
            g_times.timed("restore", [&] {
                CQkMDBBak bak(&db, identity, createTables);
                bak.SetPasswords(passwords);
                bak.LoadArchive(archive, BAK_MODE_RESTORE);
            });
            OpenDatabase(&db, path);
        }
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
    const double copy = g_times.wall("copy");
    const struct
    {
        const char* what;
        const char* baseline;
    } pairs[] = {{"backup", "bare read"}, {"restore", "bare insert"}};
    std::printf("%d rows, best of %d rounds\n", kRows, kRounds);
    for (const auto& p : pairs) {
        std::printf("%-8s wall %6.3f s  %-11s %6.3f s  ratio %.2f | cpu %6.3f s  %6.3f s  ratio %.2f | "
                    "plain copy %5.3f s  ratio %.1f\n",
                    p.what, g_times.wall(p.what), p.baseline, g_times.wall(p.baseline),
                    BenchRatio(g_times.wall(p.what), g_times.wall(p.baseline)), g_times.cpu(p.what),
                    g_times.cpu(p.baseline), BenchRatio(g_times.cpu(p.what), g_times.cpu(p.baseline)), copy,
                    BenchRatio(g_times.wall(p.what), copy));
    }
    return 0;
}
