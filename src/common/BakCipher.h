#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <stdexcept>

struct evp_cipher_ctx_st;

// The cryptographic library failed (no random bytes, no memory): nothing may
// be sealed then.
class BakCipherError : public std::runtime_error
{
public:
    BakCipherError() : std::runtime_error("archive cipher failed") {}
};

// AES-256-GCM over the sealed part of a table archive (layout in QkMDBBak.h),
// through OpenSSL's libcrypto. Data passes through in place, piece by piece,
// so that an archive of any size is sealed without a second copy.
class BakCipher
{
public:
    static constexpr int kKeySize = 32;
    static constexpr int kSaltSize = 16;
    static constexpr int kNonceSize = 12;
    static constexpr int kTagSize = 16;
    static constexpr qint32 kRounds = 100000; // PBKDF2 rounds a new archive gets
    static constexpr qint32 kMaxRounds =
        1000000; // the most a reader accepts: a hostile count cannot stall it

    enum class Direction
    {
        Seal,
        Open
    };

    // Starts one pass under key and nonce; aad is authenticated, not
    // encrypted. Throws BakCipherError.
    BakCipher(Direction direction, const QByteArray& key, const QByteArray& nonce, const QByteArray& aad);
    ~BakCipher();
    BakCipher(const BakCipher&) = delete;
    BakCipher& operator=(const BakCipher&) = delete;

    // Encrypts (Seal) or decrypts (Open) nSize bytes at pData in place.
    void update(char* pData, qsizetype nSize);
    // Seal: the tag, after the last update.
    QByteArray tag();
    // Open: true when tag proves that key, aad and every byte passed are
    // those sealed; decrypted bytes are not to be used otherwise.
    bool checkTag(const QByteArray& tag);

    // The key of strPassword (UTF-8) and salt by PBKDF2-HMAC-SHA256 with
    // nRounds (1 .. kMaxRounds). Throws BakCipherError.
    static QByteArray deriveKey(const QString& strPassword, const QByteArray& salt, qint32 nRounds);
    // nSize bytes from the system's random source. Throws BakCipherError.
    static QByteArray randomBytes(int nSize);

private:
    evp_cipher_ctx_st* m_pCtx = nullptr;
    Direction m_direction;
};
