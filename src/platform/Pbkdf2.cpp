#include "platform/Pbkdf2.h"

#include "platform/KeyedHmac.h"

#include <array>
#include <cstring>
#include <future>
#include <memory>
#include <vector>

namespace {
const unsigned char* bytes(const QByteArray& data)
{
    return reinterpret_cast<const unsigned char*>(data.constData());
}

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
        return derive(Hashes::Sha1());
    case Pbkdf2Hash::Sha256:
        return derive(Hashes::Sha256());
    case Pbkdf2Hash::Sha512:
        return derive(Hashes::Sha512());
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
