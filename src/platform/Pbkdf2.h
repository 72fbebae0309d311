#pragma once

#include <QByteArray>
#include <QString>

#include <future>

// PBKDF2-HMAC (RFC 8018) over OpenSSL's hash functions: nKeyBytes of key from
// password and salt over nRounds; empty when nRounds or nKeyBytes is below 1.
// The one key derivation of the program: archive keys, operator password
// hashes and the keys of the database files.
//
// The rounds run on copies of the hash states keyed once, without allocating:
// OpenSSL's own PBKDF2 allocates a context every round, which costs more than
// the hashing itself under the address sanitizer.
enum class Pbkdf2Hash
{
    Sha1,
    Sha256,
    Sha512
};

QByteArray Pbkdf2(Pbkdf2Hash hash, const QByteArray& password, const QByteArray& salt, int nRounds,
                  int nKeyBytes);

// Pbkdf2 begun on other threads, one for each block of the key, started
// here: the future's get() gives the key once they are done.
std::future<QByteArray> Pbkdf2Aside(Pbkdf2Hash hash, const QByteArray& password, const QByteArray& salt,
                                    int nRounds, int nKeyBytes);

// PBKDF2-HMAC-SHA256 of strPassword's UTF-8 bytes.
QByteArray Pbkdf2Sha256(const QString& strPassword, const QByteArray& salt, int nRounds, int nKeyBytes);
