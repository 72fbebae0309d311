// Writes and reads rows of a six-column table (two integers, two doubles, two
// short texts) in one transaction, through the program's data layer and
// through the bare SQLCipher C API, and prints rows per second of each and
// the ratio of the two.
//
// Both sides do the program's work: the texts are QStrings, encoded to UTF-8
// for the engine and decoded from it, as every text the program stores or
// reads is one. The bare table is declared as the layer declares the
// program's (texts compare without case and are checked against their GBK
// length), and both connections are opened and keyed before the clock starts.
//
// Then a count of the rows whose DW matches a pattern, through the program's
// Like (Jet's wildcards) against the engine's own LIKE, which compares ASCII
// without case as Jet does and gives the same count.
//
// Last, the key of a data file as the program derives it (PBKDF2-HMAC-SHA1,
// 64,000 rounds, 32 bytes: SQLCipher 3's settings) against OpenSSL's own
// derivation of the same key, in wall time.
//
// The rows go in steps, the bare side's step and the layer's in turn, so that
// other load on the machine falls on both alike; see PairedTimes.h for the
// best and typical figures.
#include "common/DbAccess.h"
#include "common/QkDbset.h"
#include "platform/Pbkdf2.h"
#include "platform/Statement.h"
#include "platform/Transaction.h"

#include "BareGbkLength.h"
#include "BenchRun.h"
#include "PairedTimes.h"

#include <openssl/evp.h>
#include <sqlite3.h>

#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace {
const int kRows = BenchSize(1'000'000, 2'000);
const int kSteps = BenchSize(20, 2);
const int kRounds = BenchSize(7, 2);
const int kBare = 0, kLayer = 1;
const char* const kCreate =
    "CREATE TABLE GzVal (TT Long, KNO Long, My Double, Sy Double, DW CHAR(8), COL CHAR(8))";
// kCreate as the layer declares it.
const char* const kBareCreate =
    "CREATE TABLE GzVal (TT Long, KNO Long, My Double, Sy Double, DW CHAR(8) COLLATE NOCASE "
    "CHECK(gbklen(\"DW\")<=8), COL CHAR(8) COLLATE NOCASE CHECK(gbklen(\"COL\")<=8))";
const char* const kInsert = "INSERT INTO GzVal VALUES (?,?,?,?,?,?)";
const char* const kSelect = "SELECT TT,KNO,My,Sy,DW,COL FROM GzVal";
const char* const kCountLike = "SELECT Count(*) FROM GzVal WHERE DW Like '01*'";
const char* const kCountBare = "SELECT Count(*) FROM GzVal WHERE DW LIKE '01%'";
const char* const kKey = "vl.QTN.ra";
const int kKeyRounds = 64'000;
const int kKeyBytes = 32;

// The rows of step nStep: [first, end).
int StepFirst(int nStep)
{
    return int(qint64(kRows) * nStep / kSteps);
}

int StepEnd(int nStep)
{
    return StepFirst(nStep + 1);
}

bool LastStep(int nStep)
{
    return nStep == kSteps - 1;
}

// Every row read must have been written: a side that reads fewer is broken.
void CheckAllRead(const char* side, int nRead)
{
    if (nRead != kRows) {
        std::fprintf(stderr, "%s read %d of %d rows\n", side, nRead, kRows);
        std::abort();
    }
}

class LayerSide
{
public:
    explicit LayerSide(const QString& path)
    {
        m_db.create(path, kKey);
        m_db.execute(kCreate);
    }

    void write(int nStep)
    {
        if (nStep == 0) {
            m_trans = std::make_unique<Transaction>(m_db);
            m_insert.emplace(m_db.prepare(kInsert));
        }
        Statement& insert = *m_insert;
        for (int i = StepFirst(nStep); i < StepEnd(nStep); ++i) {
            insert.bind(1, i);
            insert.bind(2, i % 1000);
            insert.bind(3, i * 0.5);
            insert.bind(4, i * 0.25);
            insert.bind(5, m_dw);
            insert.bind(6, m_col);
            insert.exec();
            insert.reset();
        }
        if (LastStep(nStep)) {
            m_insert.reset();
            m_trans->commit();
            m_trans.reset();
        }
    }

    void read(int nStep)
    {
        if (nStep == 0) {
            m_rs = std::make_unique<QK_Dbset>(2, 2, 2, &m_db);
            m_rs->m_aLongName = {"TT", "KNO"};
            m_rs->m_aDoubleName = {"My", "Sy"};
            m_rs->m_aTextName = {"DW", "COL"};
            m_rs->Open(kSelect);
        }
        QK_Dbset& rs = *m_rs;
        double sum = 0;
        for (int i = StepFirst(nStep); i < StepEnd(nStep) && !rs.IsEOF(); ++i, ++m_nRead, rs.MoveNext())
            sum += double(rs.m_aLong[0] + rs.m_aLong[1]) + rs.m_aDouble[0] + rs.m_aDouble[1] +
                   double(rs.m_aText[0].size() + rs.m_aText[1].size());
        benchmark::DoNotOptimize(sum);
        if (LastStep(nStep)) {
            m_rs.reset();
            CheckAllRead("layer", m_nRead);
        }
    }

    void countMatches()
    {
        if (QueryScalarInt(&m_db, kCountLike) != kRows) {
            std::fprintf(stderr, "layer: Like missed rows\n");
            std::abort();
        }
    }

private:
    Database m_db;
    const QString m_dw = QStringLiteral("0101");
    const QString m_col = QStringLiteral("工资");
    std::unique_ptr<Transaction> m_trans;
    std::optional<Statement> m_insert;
    std::unique_ptr<QK_Dbset> m_rs;
    int m_nRead = 0;
};

// The bare API: every failure ends the benchmark.
void check(int rc, sqlite3* db)
{
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE) {
        std::fprintf(stderr, "sqlite: %s\n", db ? sqlite3_errmsg(db) : "no connection");
        std::abort();
    }
}

class BareSide
{
public:
    explicit BareSide(const QString& path)
    {
        check(sqlite3_open(path.toUtf8().constData(), &m_db), m_db);
        check(sqlite3_key(m_db, kKey, int(std::strlen(kKey))), m_db);
        // SQLCipher 3's settings, as the layer gives every file
        check(sqlite3_exec(m_db, "PRAGMA cipher_compatibility = 3", nullptr, nullptr, nullptr), m_db);
        check(RegisterBareGbkLength(m_db), m_db);
        check(sqlite3_exec(m_db, kBareCreate, nullptr, nullptr, nullptr), m_db);
    }

    ~BareSide() { sqlite3_close(m_db); }
    BareSide(const BareSide&) = delete;
    BareSide& operator=(const BareSide&) = delete;

    void write(int nStep)
    {
        if (nStep == 0) {
            check(sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), m_db);
            check(sqlite3_prepare_v2(m_db, kInsert, -1, &m_stmt, nullptr), m_db);
        }
        for (int i = StepFirst(nStep); i < StepEnd(nStep); ++i) {
            sqlite3_bind_int64(m_stmt, 1, i);
            sqlite3_bind_int64(m_stmt, 2, i % 1000);
            sqlite3_bind_double(m_stmt, 3, i * 0.5);
            sqlite3_bind_double(m_stmt, 4, i * 0.25);
            bindText(5, m_dw);
            bindText(6, m_col);
            check(sqlite3_step(m_stmt), m_db);
            sqlite3_reset(m_stmt);
        }
        if (LastStep(nStep)) {
            sqlite3_finalize(m_stmt);
            m_stmt = nullptr;
            check(sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr), m_db);
        }
    }

    void read(int nStep)
    {
        if (nStep == 0)
            check(sqlite3_prepare_v2(m_db, kSelect, -1, &m_stmt, nullptr), m_db);
        double sum = 0;
        for (int i = StepFirst(nStep); i < StepEnd(nStep) && sqlite3_step(m_stmt) == SQLITE_ROW;
             ++i, ++m_nRead) {
            sum += double(sqlite3_column_int64(m_stmt, 0) + sqlite3_column_int64(m_stmt, 1));
            sum += sqlite3_column_double(m_stmt, 2) + sqlite3_column_double(m_stmt, 3);
            readText(4, m_dwRead);
            readText(5, m_colRead);
            sum += double(m_dwRead.size() + m_colRead.size());
        }
        benchmark::DoNotOptimize(sum);
        if (LastStep(nStep)) {
            sqlite3_finalize(m_stmt);
            m_stmt = nullptr;
            CheckAllRead("bare", m_nRead);
        }
    }

    void countMatches()
    {
        sqlite3_stmt* stmt = nullptr;
        check(sqlite3_prepare_v2(m_db, kCountBare, -1, &stmt, nullptr), m_db);
        check(sqlite3_step(stmt), m_db);
        const int nCount = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
        if (nCount != kRows) {
            std::fprintf(stderr, "bare: LIKE missed rows\n");
            std::abort();
        }
    }

private:
    // The text's UTF-8, terminated, in a buffer on the stack that the engine
    // copies; an ASCII head is copied as it is, the rest encoded.
    void bindText(int nIndex, const QString& text)
    {
        char utf8[64];
        qsizetype i = 0;
        for (; i < text.size() && text[i].unicode() < 0x80; ++i)
            utf8[i] = char(text[i].unicode());
        char* end =
            i == text.size() ? utf8 + i : m_encoder.appendToBuffer(utf8 + i, QStringView(text).mid(i));
        *end = '\0';
        sqlite3_bind_text(m_stmt, nIndex, utf8, -1, SQLITE_TRANSIENT);
    }

    // The column's text into text's own buffer, as a reader of many rows keeps it.
    void readText(int nColumn, QString& text)
    {
        const auto* utf8 = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, nColumn));
        const int nBytes = sqlite3_column_bytes(m_stmt, nColumn);
        text.resize(nBytes);
        const QChar* end = m_decoder.appendToBuffer(text.data(), QByteArrayView(utf8, nBytes));
        text.truncate(end - text.constData());
    }

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    const QString m_dw = QStringLiteral("0101");
    const QString m_col = QStringLiteral("工资");
    QStringEncoder m_encoder{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
    QStringDecoder m_decoder{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
    QString m_dwRead, m_colRead;
    int m_nRead = 0;
};

// Runs step nStep of both sides, the bare side first in every other turn.
template <typename F> void InTurn(PairedTimes& times, int nTurn, int nStep, F step)
{
    const int first = nTurn % 2 == 0 ? kBare : kLayer;
    times.timed(first, nStep, [&] { step(first); });
    times.timed(1 - first, nStep, [&] { step(1 - first); });
}

void PrintFigures(const char* what, const PairedTimes& times)
{
    std::printf("%-5s bare %10.0f rows/s  layer %10.0f rows/s  layer/bare time: best wall ratio %.2f  cpu "
                "ratio %.2f; typical wall ratio %.2f  cpu ratio %.2f\n",
                what, kRows / times.best(kBare, BenchClock::Wall),
                kRows / times.best(kLayer, BenchClock::Wall), times.bestRatio(BenchClock::Wall),
                times.bestRatio(BenchClock::Cpu), times.typicalRatio(BenchClock::Wall),
                times.typicalRatio(BenchClock::Cpu));
}
QByteArray BareKey(const QByteArray& password, const QByteArray& salt)
{
    QByteArray key(kKeyBytes, Qt::Uninitialized);
    PKCS5_PBKDF2_HMAC_SHA1(password.constData(), int(password.size()),
                           reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()),
                           kKeyRounds, int(key.size()), reinterpret_cast<unsigned char*>(key.data()));
    return key;
}

void PrintKeyDerivation()
{
    const QByteArray password(kKey), salt(16, '\x5a');
    PairedTimes times(1);
    QByteArray keys[2];
    for (int round = 0; round < kRounds; ++round) {
        InTurn(times, round, 0, [&](int side) {
            keys[side] = side == kBare ? BareKey(password, salt)
                                       : Pbkdf2(Pbkdf2Hash::Sha1, password, salt, kKeyRounds, kKeyBytes);
        });
        times.endRound();
    }
    if (keys[kBare] != keys[kLayer]) {
        std::fprintf(stderr, "the keys differ\n");
        std::abort();
    }
    std::printf(
        "key   bare %8.1f ms  layer %8.1f ms  layer/bare time: best wall ratio %.2f; typical wall ratio "
        "%.2f\n",
        times.best(kBare, BenchClock::Wall) * 1e3, times.best(kLayer, BenchClock::Wall) * 1e3,
        times.bestRatio(BenchClock::Wall), times.typicalRatio(BenchClock::Wall));
}
} // namespace

int main()
{
    PairedTimes writes(kSteps), reads(kSteps), likes(1);
    for (int round = 0; round < kRounds; ++round) {
        QTemporaryDir dir;
        BareSide bare(dir.filePath("bare.gzd"));
        LayerSide layer(dir.filePath("layer.gzd"));
        for (int step = 0; step < kSteps; ++step)
            InTurn(writes, round + step, step,
                   [&](int side) { side == kBare ? bare.write(step) : layer.write(step); });
        writes.endRound();
        for (int step = 0; step < kSteps; ++step)
            InTurn(reads, round + step, step,
                   [&](int side) { side == kBare ? bare.read(step) : layer.read(step); });
        reads.endRound();
        InTurn(likes, round, 0,
               [&](int side) { side == kBare ? bare.countMatches() : layer.countMatches(); });
        likes.endRound();
    }
    std::printf("%d rows in %d steps, %d rounds\n", kRows, kSteps, kRounds);
    PrintFigures("write", writes);
    PrintFigures("read", reads);
    PrintFigures("like", likes);
    PrintKeyDerivation();
    return 0;
}
