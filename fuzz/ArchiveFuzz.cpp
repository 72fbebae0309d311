// libFuzzer target for the table-archive reader: any bytes, read as a backup
// archive in every mode into a real year data file, must give a clear failure
// or a complete restore, never a crash or a half-restored file. The bytes are
// read as they are, and also as the body of a sealed archive under the
// fixture's password, so that the reader behind the cipher is fuzzed too.
//
// Build with clang: cmake -S . -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang
//   -DCMAKE_CXX_COMPILER=clang++ -DVODI_FUZZ=ON -DVODI_TESTS=OFF -DVODI_BENCH=OFF
// Run: build-fuzz/fuzz/ArchiveFuzz -max_total_time=600 corpus/
#include "common/BakCipher.h"
#include "common/BakStream.h"
#include "common/DbAccess.h"
#include "common/QkMDBBak.h"
#include "platform/Message.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace {
const QStringList kPasswords{QStringLiteral("fuzz-password")};
// Sealed inputs take one round: the key is not what is fuzzed.
constexpr qint32 kFuzzRounds = 1;

struct Fixture
{
    QTemporaryDir dir;
    Database db;
    QkBakIdentity identity{13, 2024, QStringLiteral("××单位"), QStringLiteral("管理员"),
                           QStringLiteral("101")};

    static void createTables(Database* pDb)
    {
        pDb->execute(QStringLiteral("CREATE TABLE SYSTAB(NA CHAR(40),AN CHAR(10),PY LONG)"));
        pDb->execute(
            QStringLiteral("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(200))"));
        pDb->execute(QStringLiteral("CREATE TABLE GzVal(TT LONG,KNO CHAR(8),My DOUBLE)"));
    }

    Fixture()
    {
        // The reader's questions are answered Yes so that restores go as far as they can.
        SetMessageHandler([](const QString&, unsigned flags, const QString&) {
            return (flags & 0xF) == Msg::YesNo ? int(Msg::IdYes) : DefaultMessageAnswer(flags);
        });
        if (!CreateDatabase(&db, path()))
            std::abort();
        createTables(&db);
        db.execute(QStringLiteral("INSERT INTO SYSTAB VALUES ('××单位', '', 2024)"));
    }
    QString path() const { return dir.filePath(QStringLiteral("2024.gzd")); }

    // The year file must always open whole: the original or a full restore.
    void checkIntact()
    {
        if (!db.isOpen() && !OpenDatabase(&db, path()))
            std::abort();
        if (!TableExists(&db, QStringLiteral("SYSTAB")) ||
            QueryScalarInt(&db, QStringLiteral("Select Count(*) From SYSTAB")) < 0)
            std::abort();
    }
};

Fixture& fixture()
{
    static int argc = 1;
    static char name[] = "ArchiveFuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static Fixture f;
    return f;
}
} // namespace

// With ARCHIVE_FUZZ_SEED set to a file name, a real archive of the fixture's
// year file is written there first, as a seed for the corpus.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fixture& f = fixture();
    if (const char* seed = std::getenv("ARCHIVE_FUZZ_SEED")) {
        f.db.execute(QStringLiteral("INSERT INTO GzVal VALUES (1, '0101', 0.1234567)"));
        f.db.execute(QStringLiteral("INSERT INTO SYSCSTAB VALUES (9133, 1, '0', '7   22')"));
        CQkMDBBak(&f.db, f.identity).SaveArchive(QString::fromLocal8Bit(seed));
        CQkMDBBak sealed(&f.db, f.identity);
        sealed.SetPasswords(kPasswords);
        sealed.SaveArchive(QString::fromLocal8Bit(seed) + QStringLiteral(".sealed"));
    }
    return 0;
}

namespace {
// A header of the fixture's identity and body as the sealed body of an
// archive.
QByteArray sealedArchive(const QByteArray& body)
{
    QByteArray head;
    BakWriter ar(&head);
    ar.writeText(QByteArray("\x02\x03\x06\x04\x08\x1B\x15\x10\x07/"));
    ar.writeText("fuzz");
    ar.writeInt(13);
    ar.writeInt(2024);
    for (const char* text : {"unit", "operator(101)", "time"})
        ar.writeText(text);
    ar.writeInt(-1);
    ar.writeInt(kFuzzRounds);
    const QByteArray salt(BakCipher::kSaltSize, 's');
    const QByteArray nonce(BakCipher::kNonceSize, 'n');
    ar.writeBytes(salt);
    ar.writeBytes(nonce);
    ar.flush();
    QByteArray sealed = body;
    BakCipher cipher(BakCipher::Direction::Seal, BakCipher::deriveKey(kPasswords[0], salt, kFuzzRounds),
                     nonce, head);
    cipher.update(sealed.data(), sealed.size());
    return head + sealed + cipher.tag();
}

void load(Fixture& f, const QString& archive, const QByteArray& bytes)
{
    {
        QFile file(archive);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(bytes);
    }
    for (int mode : {BAK_MODE_SIGNATURE, BAK_MODE_HEADER, BAK_MODE_IMPORT}) {
        CQkMDBBak bak(&f.db, f.identity, &Fixture::createTables);
        bak.SetPasswords(kPasswords);
        bak.LoadArchive(archive, mode);
        f.checkIntact();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fixture& f = fixture();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    load(f, f.dir.filePath(QStringLiteral("input.bak")), bytes);
    load(f, f.dir.filePath(QStringLiteral("sealed.bak")), sealedArchive(bytes));
    return 0;
}
