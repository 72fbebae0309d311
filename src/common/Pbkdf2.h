#pragma once

#include <QByteArray>
#include <QString>

// PBKDF2-HMAC-SHA256 (OpenSSL's) of strPassword's UTF-8 bytes and salt over
// nRounds, nKeyBytes long; empty when the library fails. The one key
// derivation of the program: archive keys and operator password hashes.
QByteArray Pbkdf2Sha256(const QString& strPassword, const QByteArray& salt, int nRounds, int nKeyBytes);
