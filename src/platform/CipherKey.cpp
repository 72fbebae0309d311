#include "platform/CipherKey.h"

#include "platform/Pbkdf2.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <sqlite3.h>

#include <array>
#include <future>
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

// Asked of the library once: a keyed scratch connection with the files'
// settings reports them. SQLCipher 3 knows no algorithm pragma and derives
// with SHA-1.
std::optional<Derivation> askLibrary()
{
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK || sqlite3_key(db, "probe", 5) != SQLITE_OK ||
        UseFileCipherSettings(db) != SQLITE_OK) {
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

// A key of raw key data, "x'" and 64 hexadecimal digits (and 32 more of a
// salt) and "'", is taken by the library as it is.
bool isRawKey(const QString& strKey)
{
    static const QRegularExpression raw(QStringLiteral("^x'[0-9A-Fa-f]{64}([0-9A-Fa-f]{32})?'$"));
    return raw.match(strKey).hasMatch();
}

// The keys derived in this run, by salt and password: a file opened again
// (the login's year file is opened three times over) costs no second
// derivation, and one prepared ahead is derived on other threads, a block of
// it on each, while the program does other things. Held in memory only, as
// the passwords are.
class DerivedKeys
{
public:
    QByteArray key(const Derivation& how, const QByteArray& salt, const QByteArray& password)
    {
        return entry(how, salt, password, false).get();
    }
    void prepare(const Derivation& how, const QByteArray& salt, const QByteArray& password)
    {
        entry(how, salt, password, true);
    }

private:
    std::shared_future<QByteArray> entry(const Derivation& how, const QByteArray& salt,
                                         const QByteArray& password, bool bAside)
    {
        const QMutexLocker lock(&m_mutex);
        const QByteArray id = salt + password;
        if (const auto it = m_keys.constFind(id); it != m_keys.cend())
            return *it;
        if (m_keys.size() >= kMostKept)
            m_keys.clear();
        const std::shared_future<QByteArray> key =
            (bAside ? Pbkdf2Aside(how.hash, password, salt, how.nRounds, kKeyBytes)
                    : std::async(std::launch::deferred,
                                 [how, salt, password] {
                                     return Pbkdf2(how.hash, password, salt, how.nRounds, kKeyBytes);
                                 }))
                .share();
        m_keys.insert(id, key);
        return key;
    }

    static constexpr qsizetype kMostKept = 64;
    QMutex m_mutex;
    QHash<QByteArray, std::shared_future<QByteArray>> m_keys;
};

DerivedKeys& derivedKeys()
{
    static DerivedKeys keys;
    return keys;
}

// The salt at the head of a keyed file; empty when it cannot be read.
// Only a file is read: opening a named pipe would wait for a writer for good.
QByteArray fileSalt(QFile& file)
{
    if (!QFileInfo(file).isFile())
        return {};
    if (!file.isOpen() && !file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray salt = file.read(kSaltBytes);
    return salt.size() == kSaltBytes ? salt : QByteArray();
}
} // namespace

int UseFileCipherSettings(sqlite3* db, const char* schema)
{
    // An engine of SQLCipher 3 knows no such pragma and ignores it: its
    // defaults are these settings.
    const QByteArray sql = QByteArray("PRAGMA \"") + schema + "\".cipher_compatibility = 3";
    return sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
}

QByteArray CipherKeyText(const QString& strPath, const QString& strPassword)
{
    const QByteArray password = strPassword.toUtf8();
    const std::optional<Derivation>& derivation = libraryDerivation();
    if (!derivation || isRawKey(strPassword))
        return password;
    QFile file(strPath);
    const bool bFresh = file.size() == 0;
    QByteArray salt;
    if (bFresh) {
        std::array<quint32, kSaltBytes / 4> words;
        QRandomGenerator::system()->fillRange(words.data(), qsizetype(words.size()));
        salt = QByteArray(reinterpret_cast<const char*>(words.data()), kSaltBytes);
    } else {
        salt = fileSalt(file);
    }
    if (salt.isEmpty())
        return password;
    const QByteArray key = derivedKeys().key(*derivation, salt, password);
    return "x'" + key.toHex() + (bFresh ? salt.toHex() : QByteArray()) + "'";
}

void PrepareCipherKey(const QString& strPath, const QString& strPassword)
{
    const std::optional<Derivation>& derivation = libraryDerivation();
    if (!derivation || isRawKey(strPassword))
        return;
    QFile file(strPath);
    if (const QByteArray salt = fileSalt(file); !salt.isEmpty())
        derivedKeys().prepare(*derivation, salt, strPassword.toUtf8());
}
