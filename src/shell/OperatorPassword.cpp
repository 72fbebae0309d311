#include "shell/OperatorPassword.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace {
constexpr int kIterations = 20000;
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;
const QString kScheme = QStringLiteral("pbkdf2-sha256");

QByteArray deriveKey(const QString& password, const QByteArray& salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations,
                                              kKeyBytes);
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
    if (!strPsdHash.isEmpty()) {
        const QStringList parts = strPsdHash.split(QLatin1Char('$'));
        if (parts.size() != 4 || parts[0] != kScheme)
            return false;
        bool ok = false;
        const int iterations = parts[1].toInt(&ok);
        if (!ok || iterations < 1 || iterations > 10'000'000)
            return false;
        const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
        const QByteArray key = QByteArray::fromBase64(parts[3].toLatin1());
        return !salt.isEmpty() && sameBytes(deriveKey(strTyped, salt, iterations), key);
    }
    if (strPsd == strTyped)
        return true;
    return strPsd.startsWith(QChar(8)) && strPsd.mid(1) == strTyped;
}
