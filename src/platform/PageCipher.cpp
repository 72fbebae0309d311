#include "platform/PageCipher.h"

#include "platform/KeyedHmac.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <pthread.h>
#include <sqlite3.h>

#include <array>
#include <atomic>
#include <cstring>
#include <memory>
#include <new>
#include <mutex>
#include <string>

namespace {
// SQLCipher 4.6's table of a crypto provider, in its order. The library
// installs no header of it.
struct Provider
{
    int (*activate)(void* ctx);
    int (*deactivate)(void* ctx);
    const char* (*get_provider_name)(void* ctx);
    int (*add_random)(void* ctx, void* buffer, int length);
    int (*random)(void* ctx, void* buffer, int length);
    int (*hmac)(void* ctx, int algorithm, unsigned char* hmac_key, int key_sz, unsigned char* in, int in_sz,
                unsigned char* in2, int in2_sz, unsigned char* out);
    int (*kdf)(void* ctx, int algorithm, const unsigned char* pass, int pass_sz, unsigned char* salt,
               int salt_sz, int workfactor, int key_sz, unsigned char* key);
    int (*cipher)(void* ctx, int mode, unsigned char* key, int key_sz, unsigned char* iv, unsigned char* in,
                  int in_sz, unsigned char* out);
    const char* (*get_cipher)(void* ctx);
    int (*get_key_sz)(void* ctx);
    int (*get_iv_sz)(void* ctx);
    int (*get_block_sz)(void* ctx);
    int (*get_hmac_sz)(void* ctx, int algorithm);
    int (*ctx_init)(void** ctx);
    int (*ctx_free)(void** ctx);
    int (*fips_status)(void* ctx);
    const char* (*get_provider_version)(void* ctx);
};
} // namespace

extern "C" {
void* sqlcipher_malloc(sqlite3_uint64 nBytes);
void sqlcipher_free(void* p, sqlite3_uint64 nBytes);
int sqlcipher_register_provider(Provider* p);
int sqlcipher_openssl_setup(Provider* p);
}

namespace {
constexpr int kHmacSha1 = 0; // SQLCipher's number of the algorithm
constexpr int kKeyBytes = 32;
constexpr int kBlockBytes = 16;

// OpenSSL's own calls, for what the page functions leave to them.
Provider g_openssl{};
EVP_CIPHER* g_aes = nullptr; // AES-256-CBC, looked up once

// What a thread made from a key, for the few keys it meets (a year file's
// and the parameters file's, each read and written): four are kept and the
// least recently used one is made again. Cleared when the thread ends.
template <typename Made> class KeyedSlots
{
public:
    using Pointer = typename Made::pointer;

    KeyedSlots() = default;
    KeyedSlots(const KeyedSlots&) = delete;
    KeyedSlots& operator=(const KeyedSlots&) = delete;
    ~KeyedSlots()
    {
        for (Slot& slot : m_slots)
            drop(slot);
    }

    // What make() made for key and nTag; null when make() fails.
    template <typename Make> Pointer get(const unsigned char* key, int nTag, Make make)
    {
        ++m_nUses;
        Slot* pOldest = &m_slots[0];
        for (Slot& slot : m_slots) {
            if (slot.made && slot.nTag == nTag && std::memcmp(slot.key.data(), key, kKeyBytes) == 0) {
                slot.nLastUse = m_nUses;
                return slot.made.get();
            }
            if (slot.nLastUse < pOldest->nLastUse)
                pOldest = &slot;
        }
        Slot& slot = *pOldest;
        drop(slot);
        slot.made = make();
        if (!slot.made)
            return nullptr;
        std::memcpy(slot.key.data(), key, kKeyBytes);
        slot.nTag = nTag;
        slot.nLastUse = m_nUses;
        return slot.made.get();
    }

    void forget(Pointer p)
    {
        for (Slot& slot : m_slots)
            if (slot.made && slot.made.get() == p)
                drop(slot);
    }

private:
    struct Slot
    {
        Made made;
        std::array<unsigned char, kKeyBytes> key{};
        int nTag = -1;
        unsigned long long nLastUse = 0;
    };

    static void drop(Slot& slot)
    {
        slot.made.reset();
        OPENSSL_cleanse(slot.key.data(), slot.key.size());
        slot.nTag = -1;
        slot.nLastUse = 0;
    }

    std::array<Slot, 4> m_slots;
    unsigned long long m_nUses = 0;
};

using PageHmac = KeyedHmac<Hashes::Sha1>;

// HMAC-SHA1 of in and in2 under key, as SQLCipher's provider gives it; any
// other algorithm is left to that provider. The key's padded states are
// hashed once a thread, not for every page.
int pageHmac(void* ctx, int algorithm, unsigned char* key, int nKey, unsigned char* in, int nIn,
             unsigned char* in2, int nIn2, unsigned char* out)
{
    if (algorithm != kHmacSha1 || !in || nKey < 0 || nIn < 0 || (in2 && nIn2 < 0))
        return g_openssl.hmac(ctx, algorithm, key, nKey, in, nIn, in2, nIn2, out);
    const auto mac = [&](const PageHmac& hmac) {
        hmac.mac(in, size_t(nIn), in2, in2 ? size_t(nIn2) : 0, out);
        return SQLITE_OK;
    };
    thread_local KeyedSlots<std::unique_ptr<PageHmac>> hmacs;
    const PageHmac* pKept = nKey != kKeyBytes ? nullptr : hmacs.get(key, 0, [key] {
        return std::unique_ptr<PageHmac>(new (std::nothrow) PageHmac(key, kKeyBytes));
    });
    return pKept ? mac(*pKept) : mac(PageHmac(key, size_t(nKey)));
}

struct ContextFree
{
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, ContextFree>;

// An AES context keyed with key for mode (1 encrypts): a page then sets its
// IV only. Null when OpenSSL fails to make one.
CipherContext keyedContext(const unsigned char* key, int mode)
{
    CipherContext ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_CipherInit_ex(ctx.get(), g_aes, nullptr, key, nullptr, mode) != 1 ||
        EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1)
        return nullptr;
    return ctx;
}

// AES-256-CBC without padding over whole blocks, as SQLCipher's provider
// gives it; other sizes are left to that provider.
int pageCipher(void* ctx, int mode, unsigned char* key, int nKey, unsigned char* iv, unsigned char* in,
               int nIn, unsigned char* out)
{
    if (nKey != kKeyBytes || nIn <= 0 || nIn % kBlockBytes != 0 || (mode != 0 && mode != 1))
        return g_openssl.cipher(ctx, mode, key, nKey, iv, in, nIn, out);
    thread_local KeyedSlots<CipherContext> contexts;
    EVP_CIPHER_CTX* cipher = contexts.get(key, mode, [key, mode] { return keyedContext(key, mode); });
    int nOut = 0;
    int nLast = 0;
    if (cipher && EVP_CipherInit_ex(cipher, nullptr, nullptr, nullptr, iv, mode) == 1 &&
        EVP_CipherUpdate(cipher, out, &nOut, in, nIn) == 1 &&
        EVP_CipherFinal_ex(cipher, out + nOut, &nLast) == 1 && nOut + nLast == nIn)
        return SQLITE_OK;
    contexts.forget(cipher);
    return SQLITE_ERROR;
}

// Forks of this process so far: a child draws its own random bytes.
std::atomic<unsigned> g_nForks{0};

// Random bytes of OpenSSL's generator drawn a few thousand at a time: each
// page written takes the 48 bytes of its IV and reserve, and a call of the
// generator costs more than its bytes. A thread's bytes are its own and
// given once; a forked process draws afresh.
class RandomReserve
{
public:
    RandomReserve() = default;
    RandomReserve(const RandomReserve&) = delete;
    RandomReserve& operator=(const RandomReserve&) = delete;
    ~RandomReserve() { OPENSSL_cleanse(m_bytes.data(), m_bytes.size()); }

    bool take(unsigned char* out, size_t nBytes)
    {
        if (nBytes > m_bytes.size())
            return RAND_bytes(out, int(nBytes)) == 1;
        const unsigned nForks = g_nForks.load(std::memory_order_relaxed);
        if (m_nForks != nForks || m_bytes.size() - m_nTaken < nBytes) {
            if (RAND_bytes(m_bytes.data(), int(m_bytes.size())) != 1)
                return false;
            m_nForks = nForks;
            m_nTaken = 0;
        }
        std::memcpy(out, m_bytes.data() + m_nTaken, nBytes);
        OPENSSL_cleanse(m_bytes.data() + m_nTaken, nBytes);
        m_nTaken += nBytes;
        return true;
    }

private:
    std::array<unsigned char, 4096> m_bytes{};
    size_t m_nTaken = m_bytes.size(); // none drawn yet
    unsigned m_nForks = 0;
};

int pageRandom(void* ctx, void* buffer, int nBytes)
{
    if (nBytes < 0)
        return g_openssl.random(ctx, buffer, nBytes);
    thread_local RandomReserve reserve;
    return reserve.take(static_cast<unsigned char*>(buffer), size_t(nBytes)) ? SQLITE_OK : SQLITE_ERROR;
}

bool isSqlCipher46(sqlite3* db)
{
    sqlite3_stmt* stmt = nullptr;
    bool bIs = false;
    if (sqlite3_prepare_v2(db, "PRAGMA cipher_version", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        bIs = std::strncmp(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "4.6.", 4) == 0;
    sqlite3_finalize(stmt);
    return bIs;
}

// The library keeps its provider while a keyed connection is open and frees
// it, a registered one too, when the last one closes: a keyed connection of
// its own, open until the program ends, keeps ours registered.
class EngineKeeper
{
public:
    EngineKeeper()
    {
        // Raw key data: nothing to derive.
        static const std::string key = "x'" + std::string(64, '0') + "'";
        if (sqlite3_open(":memory:", &m_db) != SQLITE_OK || !isSqlCipher46(m_db) ||
            sqlite3_key(m_db, key.data(), int(key.size())) != SQLITE_OK) {
            sqlite3_close(m_db);
            m_db = nullptr;
        }
    }
    EngineKeeper(const EngineKeeper&) = delete;
    EngineKeeper& operator=(const EngineKeeper&) = delete;
    ~EngineKeeper() { sqlite3_close(m_db); }

    bool keeps() const { return m_db != nullptr; }

private:
    sqlite3* m_db = nullptr;
};

// OpenSSL's provider as the library makes it, checked to be the table above:
// AES-256-CBC and HMAC-SHA1 of the sizes SQLCipher 3's settings use.
bool readOpenSslProvider()
{
    sqlcipher_openssl_setup(&g_openssl);
    const char* name = g_openssl.get_provider_name(nullptr);
    const char* cipher = g_openssl.get_cipher(nullptr);
    return name && std::strcmp(name, "openssl") == 0 && cipher && std::strcmp(cipher, "AES-256-CBC") == 0 &&
           g_openssl.get_key_sz(nullptr) == kKeyBytes && g_openssl.get_iv_sz(nullptr) == kBlockBytes &&
           g_openssl.get_block_sz(nullptr) == kBlockBytes &&
           g_openssl.get_hmac_sz(nullptr, kHmacSha1) == Hashes::Sha1::kOut;
}

bool install()
{
    if (sqlite3_initialize() != SQLITE_OK)
        return false;
    static const EngineKeeper keeper;
    if (!keeper.keeps() || !readOpenSslProvider() ||
        pthread_atfork(nullptr, nullptr, [] { g_nForks.fetch_add(1, std::memory_order_relaxed); }) != 0)
        return false;
    g_aes = EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr);
    // The library frees a replaced provider with its own allocator.
    auto* pProvider = static_cast<Provider*>(sqlcipher_malloc(sizeof(Provider)));
    if (!g_aes || !pProvider) {
        sqlcipher_free(pProvider, sizeof(Provider));
        return false;
    }
    *pProvider = g_openssl;
    pProvider->hmac = pageHmac;
    pProvider->cipher = pageCipher;
    pProvider->random = pageRandom;
    return sqlcipher_register_provider(pProvider) == SQLITE_OK;
}
} // namespace

bool InstallPageCipher()
{
    static std::once_flag once;
    static bool bInstalled = false;
    std::call_once(once, [] { bInstalled = install(); });
    return bInstalled;
}
