/*
 * Turns a typed password into a salted PBKDF2 text and checks a typed password against what is
 * stored. The text has four parts split by $ (scheme, rounds, salt, key), so a check can repeat
 * the derivation exactly as it was first made. Hashes with fewer rounds therefore keep working,
 * and their round count shows that they are due for replacement.
 */
#include "shell/OperatorPassword.h"

#include <QRandomGenerator>
#include <QStringList>

#include <openssl/evp.h>

namespace {
constexpr int kIterations = 600'000;      // OWASP's figure for PBKDF2-HMAC-SHA256
constexpr int kMaxIterations = 1'200'000; // a stored hash asking more is refused
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;
const QString kScheme = QStringLiteral("pbkdf2-sha256");

QByteArray deriveKey(const QString& password, const QByteArray& salt, int iterations)
{
    const QByteArray text = password.toUtf8();
    QByteArray key(kKeyBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(text.constData(), int(text.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()),
                          iterations, EVP_sha256(), kKeyBytes,
                          reinterpret_cast<unsigned char*>(key.data())) != 1)
        return {};
    return key;
}

// The round count of a stored hash of our scheme; 0 when it is none.
int storedIterations(const QStringList& parts)
{
    // Base64 has no $, so a well-formed text splits into exactly four parts; an empty text gives
    // one part and so 0.
    if (parts.size() != 4 || parts[0] != kScheme)
        return 0;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    // The range is checked before any derivation: 0 or 2,000,000 rounds both give 0, so neither is
    // ever run.
    return ok && iterations >= 1 && iterations <= kMaxIterations ? iterations : 0;
}

// Compares in time that does not depend on where the texts differ.
bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}
} // namespace

QString HashOperatorPassword(const QString& strPassword)
{
    QByteArray salt(kSaltBytes, '\0');
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    return QStringLiteral("%1$%2$%3$%4")
        .arg(kScheme)
        .arg(kIterations)
        .arg(QString::fromLatin1(salt.toBase64()),
             QString::fromLatin1(deriveKey(strPassword, salt, kIterations).toBase64()));
}

bool CheckOperatorPassword(const QString& strPsd, const QString& strPsdHash, const QString& strTyped)
{
    // A hash that is present decides alone: a malformed one refuses the password without falling
    // back to the legacy form.
    if (!strPsdHash.isEmpty()) {
        const QStringList parts = strPsdHash.split(QLatin1Char('$'));
        const int iterations = storedIterations(parts);
        if (iterations == 0)
            return false;
        const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
        const QByteArray key = QByteArray::fromBase64(parts[3].toLatin1());
        // A failed derivation returns an empty key, which cannot match because the stored key is
        // not empty here.
        return !salt.isEmpty() && !key.isEmpty() && sameBytes(deriveKey(strTyped, salt, iterations), key);
    }
    if (strPsd == strTyped)
        return true;
    return strPsd.startsWith(QChar(8)) && strPsd.mid(1) == strTyped;
}

bool OperatorHashIsOutdated(const QString& strPsdHash)
{
    // An empty or unusable text counts as 0 rounds and is not reported as outdated.
    const int iterations = storedIterations(strPsdHash.split(QLatin1Char('$')));
    return iterations > 0 && iterations < kIterations;
}
