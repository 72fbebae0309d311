#pragma once

#include <QByteArray>
#include <QString>

#include <openssl/evp.h>

// A password in the program's stored form, "pbkdf2-sha256$<rounds>$<salt>$<key>",
// derived through OpenSSL's own PBKDF2, so that a check of it also checks the
// program's derivation.
inline QString StoredPasswordWithRounds(const QString& strPassword, int nRounds)
{
    const QByteArray salt(16, 's');
    const QByteArray text = strPassword.toUtf8();
    QByteArray key(32, '\0');
    PKCS5_PBKDF2_HMAC(text.constData(), int(text.size()),
                      reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()), nRounds,
                      EVP_sha256(), int(key.size()), reinterpret_cast<unsigned char*>(key.data()));
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(QString::number(nRounds), QString::fromLatin1(salt.toBase64()),
             QString::fromLatin1(key.toBase64()));
}

// A set password in the stored form of few rounds, which the checks accept as
// they accept an older version's: a test that only needs a password set
// checks it in a millisecond rather than half a second. Empty for none.
inline QString QuickStoredPassword(const QString& strPassword)
{
    return strPassword.isEmpty() ? QString() : StoredPasswordWithRounds(strPassword, 1000);
}
