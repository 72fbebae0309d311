#include "platform/Pbkdf2.h"

// The low-level hash interface is what lets a keyed state be copied as a value.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>

#include <QtEndian>

#include <array>
#include <cstring>
#include <future>
#include <memory>
#include <vector>

namespace {
// Each hash also gives its one-block compression and its state's words: a
// round compresses two prepared blocks and nothing else. Through the update
// and final calls every round also copied its message with the C library
// and cleared the state, which in the program (whose memcpy is then an
// AVX-512 one, slow beside the hash instructions) took three times as long
// as the hashing.
struct Sha1
{
    using Context = SHA_CTX;
    using Word = SHA_LONG;
    static constexpr int kBlock = SHA_CBLOCK;
    static constexpr int kOut = SHA_DIGEST_LENGTH;
    static void init(Context* c) { SHA1_Init(c); }
    static void update(Context* c, const unsigned char* p, size_t n) { SHA1_Update(c, p, n); }
    static void final(unsigned char* out, Context* c) { SHA1_Final(out, c); }
    static void transform(Context* c, const unsigned char* block) { SHA1_Transform(c, block); }
    static std::array<Word, kOut / sizeof(Word)> state(const Context& c)
    {
        return {c.h0, c.h1, c.h2, c.h3, c.h4};
    }
};

struct Sha256
{
    using Context = SHA256_CTX;
    using Word = SHA_LONG;
    static constexpr int kBlock = SHA256_CBLOCK;
    static constexpr int kOut = SHA256_DIGEST_LENGTH;
    static void init(Context* c) { SHA256_Init(c); }
    static void update(Context* c, const unsigned char* p, size_t n) { SHA256_Update(c, p, n); }
    static void final(unsigned char* out, Context* c) { SHA256_Final(out, c); }
    static void transform(Context* c, const unsigned char* block) { SHA256_Transform(c, block); }
    static std::array<Word, kOut / sizeof(Word)> state(const Context& c) { return std::to_array(c.h); }
};

struct Sha512
{
    using Context = SHA512_CTX;
    using Word = SHA_LONG64;
    static constexpr int kBlock = SHA512_CBLOCK;
    static constexpr int kOut = SHA512_DIGEST_LENGTH;
    static void init(Context* c) { SHA512_Init(c); }
    static void update(Context* c, const unsigned char* p, size_t n) { SHA512_Update(c, p, n); }
    static void final(unsigned char* out, Context* c) { SHA512_Final(out, c); }
    static void transform(Context* c, const unsigned char* block) { SHA512_Transform(c, block); }
    static std::array<Word, kOut / sizeof(Word)> state(const Context& c) { return std::to_array(c.h); }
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

    // The HMAC of a message of one hash's length, held at the head of block
    // (as padded by PaddedBlock), written over it.
    void macInPlace(unsigned char* block) const
    {
        typename H::Context c = m_inner;
        H::transform(&c, block);
        putState(c, block);
        c = m_outer;
        H::transform(&c, block);
        putState(c, block);
    }

    // A block that holds a message of one hash's length after a keyed pad:
    // the message's room, the end mark and the length in bits.
    static std::array<unsigned char, H::kBlock> PaddedBlock()
    {
        std::array<unsigned char, H::kBlock> block{};
        block[H::kOut] = 0x80;
        const quint32 nBits = (H::kBlock + H::kOut) * 8;
        for (int i = 0; i < 4; ++i)
            block[H::kBlock - 1 - i] = static_cast<unsigned char>(nBits >> (8 * i));
        return block;
    }

private:
    // A word at a time: written byte by byte, the next compression's loads
    // of the block wait on the small stores, a third of a round's time.
    static void putState(const typename H::Context& c, unsigned char* out)
    {
        for (const typename H::Word word : H::state(c)) {
            const typename H::Word big = qToBigEndian(word);
            std::memcpy(out, &big, sizeof big);
            out += sizeof big;
        }
    }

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
    std::array<unsigned char, H::kBlock> u = KeyedHmac<H>::PaddedBlock();
    unsigned char t[H::kOut];
    hmac.mac(bytes(first), size_t(first.size()), u.data());
    std::memcpy(t, u.data(), H::kOut);
    for (int n = 1; n < nRounds; ++n) {
        hmac.macInPlace(u.data());
        for (int i = 0; i < H::kOut; ++i)
            t[i] ^= u[i];
    }
    return QByteArray(reinterpret_cast<const char*>(t), H::kOut);
}

// The derived blocks in order, cut to the key's length.
QByteArray joined(std::vector<std::future<QByteArray>>& blocks, QByteArray key, int nKeyBytes)
{
    for (std::future<QByteArray>& block : blocks)
        key += block.get();
    key.truncate(nKeyBytes);
    return key;
}

quint32 blockCount(int nKeyBytes, int nOut)
{
    return quint32((nKeyBytes + nOut - 1) / nOut);
}

// The blocks do not depend on each other: all but the first are derived on
// threads of their own meanwhile (a database key of SHA-1 is two blocks),
// or here after the first when no thread can be had.
template <typename H>
QByteArray derive(const QByteArray& password, const QByteArray& salt, int nRounds, int nKeyBytes)
{
    const KeyedHmac<H> hmac(password);
    std::vector<std::future<QByteArray>> others;
    for (quint32 nBlock = 2; nBlock <= blockCount(nKeyBytes, H::kOut); ++nBlock)
        others.push_back(
            std::async(std::launch::async | std::launch::deferred,
                       [&hmac, &salt, nBlock, nRounds] { return deriveBlock(hmac, salt, nBlock, nRounds); }));
    return joined(others, deriveBlock(hmac, salt, 1, nRounds), nKeyBytes);
}

// Every block on a thread of its own, each started from the calling thread:
// a thread that a busy thread starts is put beside it, and two blocks would
// then share one core until the system moves one of them.
template <typename H>
std::future<QByteArray> deriveAside(const QByteArray& password, const QByteArray& salt, int nRounds,
                                    int nKeyBytes)
{
    const auto hmac = std::make_shared<const KeyedHmac<H>>(password);
    std::vector<std::future<QByteArray>> blocks;
    for (quint32 nBlock = 1; nBlock <= blockCount(nKeyBytes, H::kOut); ++nBlock)
        blocks.push_back(
            std::async(std::launch::async | std::launch::deferred,
                       [hmac, salt, nBlock, nRounds] { return deriveBlock(*hmac, salt, nBlock, nRounds); }));
    return std::async(std::launch::deferred, [blocks = std::move(blocks), nKeyBytes]() mutable {
        return joined(blocks, QByteArray(), nKeyBytes);
    });
}
// derive(H()) for the hash's H; Result() for an unknown hash.
template <typename Result, typename F> Result byHash(Pbkdf2Hash hash, F derive)
{
    switch (hash) {
    case Pbkdf2Hash::Sha1:
        return derive(Sha1());
    case Pbkdf2Hash::Sha256:
        return derive(Sha256());
    case Pbkdf2Hash::Sha512:
        return derive(Sha512());
    }
    return Result();
}
} // namespace

QByteArray Pbkdf2(Pbkdf2Hash hash, const QByteArray& password, const QByteArray& salt, int nRounds,
                  int nKeyBytes)
{
    if (nRounds < 1 || nKeyBytes < 1)
        return {};
    return byHash<QByteArray>(
        hash, [&](auto h) { return derive<decltype(h)>(password, salt, nRounds, nKeyBytes); });
}

std::future<QByteArray> Pbkdf2Aside(Pbkdf2Hash hash, const QByteArray& password, const QByteArray& salt,
                                    int nRounds, int nKeyBytes)
{
    std::future<QByteArray> key;
    if (nRounds >= 1 && nKeyBytes >= 1)
        key = byHash<std::future<QByteArray>>(
            hash, [&](auto h) { return deriveAside<decltype(h)>(password, salt, nRounds, nKeyBytes); });
    return key.valid() ? std::move(key) : std::async(std::launch::deferred, [] { return QByteArray(); });
}

QByteArray Pbkdf2Sha256(const QString& strPassword, const QByteArray& salt, int nRounds, int nKeyBytes)
{
    return Pbkdf2(Pbkdf2Hash::Sha256, strPassword.toUtf8(), salt, nRounds, nKeyBytes);
}
