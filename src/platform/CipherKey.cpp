#include "platform/CipherKey.h"

#include "platform/Pbkdf2.h"

#include <QFile>
#include <QRandomGenerator>

#include <sqlite3.h>

#include <array>
#include <optional>

namespace {
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32; // AES-256

struct Derivation
{
    Pbkdf2Hash hash;
    int nRounds;
};

QByteArray pragmaText(sqlite3* db, const char* pragma)
{
    sqlite3_stmt* stmt = nullptr;
    QByteArray text;
    if (sqlite3_prepare_v2(db, pragma, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    return text;
}

// Asked of the library once: a keyed scratch connection reports its defaults.
// SQLCipher 3 knows no algorithm pragma and derives with SHA-1.
std::optional<Derivation> askLibrary()
{
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK || sqlite3_key(db, "probe", 5) != SQLITE_OK) {
        sqlite3_close(db);
        return std::nullopt;
    }
    const int nRounds = pragmaText(db, "PRAGMA kdf_iter").toInt();
    const QByteArray algorithm = pragmaText(db, "PRAGMA cipher_kdf_algorithm");
    sqlite3_close(db);
    if (nRounds < 1)
        return std::nullopt;
    if (algorithm.isEmpty() || algorithm == "PBKDF2_HMAC_SHA1")
        return Derivation{Pbkdf2Hash::Sha1, nRounds};
    if (algorithm == "PBKDF2_HMAC_SHA256")
        return Derivation{Pbkdf2Hash::Sha256, nRounds};
    if (algorithm == "PBKDF2_HMAC_SHA512")
        return Derivation{Pbkdf2Hash::Sha512, nRounds};
    return std::nullopt;
}

const std::optional<Derivation>& libraryDerivation()
{
    static const std::optional<Derivation> derivation = askLibrary();
    return derivation;
}
} // namespace

QByteArray CipherKeyText(const QString& strPath, const QString& strPassword)
{
    const QByteArray password = strPassword.toUtf8();
    const std::optional<Derivation>& derivation = libraryDerivation();
    if (!derivation)
        return password;
    QFile file(strPath);
    const bool bFresh = file.size() == 0;
    QByteArray salt;
    if (bFresh) {
        std::array<quint32, kSaltBytes / 4> words;
        QRandomGenerator::system()->fillRange(words.data(), qsizetype(words.size()));
        salt = QByteArray(reinterpret_cast<const char*>(words.data()), kSaltBytes);
    } else if (file.open(QIODevice::ReadOnly)) {
        salt = file.read(kSaltBytes);
    }
    if (salt.size() != kSaltBytes)
        return password;
    const QByteArray key = Pbkdf2(derivation->hash, password, salt, derivation->nRounds, kKeyBytes);
    return "x'" + key.toHex() + (bFresh ? salt.toHex() : QByteArray()) + "'";
}
