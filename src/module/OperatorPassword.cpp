/*
 * Makes and checks operator password hashes. Each stored text carries its scheme and round count,
 * so a hash made with fewer rounds can still be checked after kIterations is raised, and
 * OperatorHashIsOutdated picks it out for renewal.
 */
#include "module/OperatorPassword.h"

#include "platform/Pbkdf2.h"

#include <QRandomGenerator>
#include <QStringList>

#include <openssl/crypto.h>

namespace {
constexpr int kIterations = 600'000;      // OWASP's figure for PBKDF2-HMAC-SHA256
constexpr int kMaxIterations = 1'200'000; // a stored hash asking more is refused
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;
const QString kScheme = QStringLiteral("pbkdf2-sha256");

// The round count of a stored hash of our scheme; 0 when it is none.
int storedIterations(const QStringList& parts)
{
    // Base64 contains no "$", so a well-formed text splits into exactly four parts. 600000 rounds
    // are accepted, while 0, 1500000 or a non-number gives 0.
    if (parts.size() != 4 || parts[0] != kScheme)
        return 0;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    return ok && iterations >= 1 && iterations <= kMaxIterations ? iterations : 0;
}
} // namespace

// The salt is new on each call, so hashing one password twice gives two different texts.
QString HashOperatorPassword(const QString& strPassword)
{
    QByteArray salt(kSaltBytes, '\0');
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    return QStringLiteral("%1$%2$%3$%4")
        .arg(kScheme, QString::number(kIterations), QString::fromLatin1(salt.toBase64()),
             QString::fromLatin1(Pbkdf2Sha256(strPassword, salt, kIterations, kKeyBytes).toBase64()));
}

bool CheckOperatorPassword(const QString& strPsd, const QString& strPsdHash, const QString& strTyped)
{
    if (!strPsdHash.isEmpty()) {
        const QStringList parts = strPsdHash.split(QLatin1Char('$'));
        const int iterations = storedIterations(parts);
        if (iterations == 0)
            return false;
        const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
        const QByteArray key = QByteArray::fromBase64(parts[3].toLatin1());
        // The comparison below reads kKeyBytes from both keys, so a stored key of another length
        // must be turned away first.
        if (salt.isEmpty() || key.size() != kKeyBytes)
            return false;
        const QByteArray typed = Pbkdf2Sha256(strTyped, salt, iterations, kKeyBytes);
        // CRYPTO_memcmp takes the same time wherever the keys differ.
        return typed.size() == kKeyBytes && CRYPTO_memcmp(typed.constData(), key.constData(), kKeyBytes) == 0;
    }
    if (strPsd == strTyped)
        return true;
    return strPsd.startsWith(QChar(8)) && strPsd.mid(1) == strTyped;
}

bool OperatorHashIsOutdated(const QString& strPsdHash)
{
    const int iterations = storedIterations(strPsdHash.split(QLatin1Char('$')));
    // An unusable hash counts 0 rounds and is not reported as outdated.
    return iterations > 0 && iterations < kIterations;
}
