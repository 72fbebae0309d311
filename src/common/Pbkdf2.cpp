/*
 * Derives a key of the requested length from a password and a salt through OpenSSL.
 */
#include "common/Pbkdf2.h"

#include <openssl/evp.h>

QByteArray Pbkdf2Sha256(const QString& strPassword, const QByteArray& salt, int nRounds, int nKeyBytes)
{
    const QByteArray password = strPassword.toUtf8();
    QByteArray key(nKeyBytes, '\0');
    // OpenSSL returns 1 for success. The lengths are passed explicitly, so zero bytes in the salt
    // count.
    if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()), nRounds,
                          EVP_sha256(), nKeyBytes, reinterpret_cast<unsigned char*>(key.data())) != 1)
        return {};
    return key;
}
