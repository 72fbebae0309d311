#include "platform/Pbkdf2.h"

// The low-level hash interface is what lets a keyed state be copied as a value.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>

#include <cstring>
#include <future>
#include <vector>

namespace {
struct Sha1
{
    using Context = SHA_CTX;
    static constexpr int kBlock = SHA_CBLOCK;
    static constexpr int kOut = SHA_DIGEST_LENGTH;
    static void init(Context* c) { SHA1_Init(c); }
    static void update(Context* c, const unsigned char* p, size_t n) { SHA1_Update(c, p, n); }
    static void final(unsigned char* out, Context* c) { SHA1_Final(out, c); }
};

struct Sha256
{
    using Context = SHA256_CTX;
    static constexpr int kBlock = SHA256_CBLOCK;
    static constexpr int kOut = SHA256_DIGEST_LENGTH;
    static void init(Context* c) { SHA256_Init(c); }
    static void update(Context* c, const unsigned char* p, size_t n) { SHA256_Update(c, p, n); }
    static void final(unsigned char* out, Context* c) { SHA256_Final(out, c); }
};

struct Sha512
{
    using Context = SHA512_CTX;
    static constexpr int kBlock = SHA512_CBLOCK;
    static constexpr int kOut = SHA512_DIGEST_LENGTH;
    static void init(Context* c) { SHA512_Init(c); }
    static void update(Context* c, const unsigned char* p, size_t n) { SHA512_Update(c, p, n); }
    static void final(unsigned char* out, Context* c) { SHA512_Final(out, c); }
};

const unsigned char* bytes(const QByteArray& data)
{
    return reinterpret_cast<const unsigned char*>(data.constData());
}

// HMAC with the inner and outer pads hashed once.
template <typename H> class KeyedHmac
{
public:
    explicit KeyedHmac(const QByteArray& key)
    {
        unsigned char block[H::kBlock] = {};
        if (key.size() > H::kBlock) {
            typename H::Context c;
            H::init(&c);
            H::update(&c, bytes(key), size_t(key.size()));
            H::final(block, &c);
        } else {
            std::memcpy(block, key.constData(), size_t(key.size()));
        }
        m_inner = padded(block, 0x36);
        m_outer = padded(block, 0x5c);
    }

    // out may be message itself.
    void mac(const unsigned char* message, size_t size, unsigned char* out) const
    {
        unsigned char inner[H::kOut];
        typename H::Context c = m_inner;
        H::update(&c, message, size);
        H::final(inner, &c);
        c = m_outer;
        H::update(&c, inner, H::kOut);
        H::final(out, &c);
    }

private:
    static typename H::Context padded(const unsigned char* block, unsigned char pad)
    {
        unsigned char padBlock[H::kBlock];
        for (int i = 0; i < H::kBlock; ++i)
            padBlock[i] = block[i] ^ pad;
        typename H::Context c;
        H::init(&c);
        H::update(&c, padBlock, H::kBlock);
        return c;
    }

    typename H::Context m_inner;
    typename H::Context m_outer;
};

// Block nBlock (from 1) of the key: the rounds over the salt and the block's number.
template <typename H>
QByteArray deriveBlock(const KeyedHmac<H>& hmac, const QByteArray& salt, quint32 nBlock, int nRounds)
{
    QByteArray first = salt;
    for (int shift = 24; shift >= 0; shift -= 8)
        first.append(char((nBlock >> shift) & 0xff));
    unsigned char u[H::kOut];
    unsigned char t[H::kOut];
    hmac.mac(bytes(first), size_t(first.size()), u);
    std::memcpy(t, u, H::kOut);
    for (int n = 1; n < nRounds; ++n) {
        hmac.mac(u, H::kOut, u);
        for (int i = 0; i < H::kOut; ++i)
            t[i] ^= u[i];
    }
    return QByteArray(reinterpret_cast<const char*>(t), H::kOut);
}

// The blocks do not depend on each other: all but the first are derived on
// threads of their own meanwhile (a database key of SHA-1 is two blocks),
// or here after the first when no thread can be had.
template <typename H>
QByteArray derive(const QByteArray& password, const QByteArray& salt, int nRounds, int nKeyBytes)
{
    const KeyedHmac<H> hmac(password);
    const quint32 nBlocks = quint32((nKeyBytes + H::kOut - 1) / H::kOut);
    std::vector<std::future<QByteArray>> others;
    for (quint32 nBlock = 2; nBlock <= nBlocks; ++nBlock)
        others.push_back(
            std::async(std::launch::async | std::launch::deferred,
                       [&hmac, &salt, nBlock, nRounds] { return deriveBlock(hmac, salt, nBlock, nRounds); }));
    QByteArray key = deriveBlock(hmac, salt, 1, nRounds);
    for (std::future<QByteArray>& block : others)
        key += block.get();
    key.truncate(nKeyBytes);
    return key;
}
} // namespace

QByteArray Pbkdf2(Pbkdf2Hash hash, const QByteArray& password, const QByteArray& salt, int nRounds,
                  int nKeyBytes)
{
    if (nRounds < 1 || nKeyBytes < 1)
        return {};
    switch (hash) {
    case Pbkdf2Hash::Sha1:
        return derive<Sha1>(password, salt, nRounds, nKeyBytes);
    case Pbkdf2Hash::Sha256:
        return derive<Sha256>(password, salt, nRounds, nKeyBytes);
    case Pbkdf2Hash::Sha512:
        return derive<Sha512>(password, salt, nRounds, nKeyBytes);
    }
    return {};
}

QByteArray Pbkdf2Sha256(const QString& strPassword, const QByteArray& salt, int nRounds, int nKeyBytes)
{
    return Pbkdf2(Pbkdf2Hash::Sha256, strPassword.toUtf8(), salt, nRounds, nKeyBytes);
}
