#pragma once

// The low-level hash interface is what lets a keyed state be copied as a value.
#ifndef OPENSSL_SUPPRESS_DEPRECATED
#define OPENSSL_SUPPRESS_DEPRECATED
#endif
#include <openssl/crypto.h>
#include <openssl/sha.h>

#include <QByteArray>
#include <QtEndian>

#include <array>
#include <cstring>

namespace Hashes {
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
} // namespace Hashes

// HMAC (RFC 2104) with the inner and outer pads hashed once: PBKDF2's
// rounds and the data files' page check. Its keyed states are cleared with it.
template <typename H> class KeyedHmac
{
public:
    KeyedHmac(const unsigned char* key, size_t nKey)
    {
        unsigned char block[H::kBlock] = {};
        if (nKey > size_t(H::kBlock)) {
            typename H::Context c;
            H::init(&c);
            H::update(&c, key, nKey);
            H::final(block, &c);
        } else if (nKey > 0) {
            std::memcpy(block, key, nKey);
        }
        m_inner = padded(block, 0x36);
        m_outer = padded(block, 0x5c);
        OPENSSL_cleanse(block, sizeof block);
    }
    explicit KeyedHmac(const QByteArray& key)
        : KeyedHmac(reinterpret_cast<const unsigned char*>(key.constData()), size_t(key.size()))
    {
    }
    KeyedHmac(const KeyedHmac&) = delete;
    KeyedHmac& operator=(const KeyedHmac&) = delete;
    ~KeyedHmac()
    {
        OPENSSL_cleanse(&m_inner, sizeof m_inner);
        OPENSSL_cleanse(&m_outer, sizeof m_outer);
    }

    // out may be message itself.
    void mac(const unsigned char* message, size_t size, unsigned char* out) const
    {
        mac(message, size, nullptr, 0, out);
    }

    // The HMAC of the message given in two parts, one after the other.
    void mac(const unsigned char* first, size_t nFirst, const unsigned char* second, size_t nSecond,
             unsigned char* out) const
    {
        unsigned char inner[H::kOut];
        typename H::Context c = m_inner;
        H::update(&c, first, nFirst);
        if (second)
            H::update(&c, second, nSecond);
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
