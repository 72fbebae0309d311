/*
 * Runs one AES-256-GCM pass over data that is changed in place. The constructor fixes direction,
 * key, nonce and authenticated data; update then takes the bytes in order, and tag or checkTag
 * ends the pass. A failing library call throws, while a tag that does not match is an ordinary
 * false.
 */
#include "common/BakCipher.h"

#include "platform/Pbkdf2.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <limits>

namespace {
void require(bool bOk)
{
    if (!bOk)
        throw BakCipherError();
}

const unsigned char* bytes(const QByteArray& data)
{
    return reinterpret_cast<const unsigned char*>(data.constData());
}
} // namespace

BakCipher::BakCipher(Direction direction, const QByteArray& key, const QByteArray& nonce,
                     const QByteArray& aad)
    : m_pCtx(EVP_CIPHER_CTX_new()), m_direction(direction)
{
    Q_ASSERT(key.size() == kKeySize && nonce.size() == kNonceSize);
    require(m_pCtx != nullptr);
    const int enc = direction == Direction::Seal ? 1 : 0;
    // The cipher is chosen first without a key, because the nonce length has to be set before the
    // nonce is loaded.
    require(EVP_CipherInit_ex(m_pCtx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr, enc) == 1);
    require(EVP_CIPHER_CTX_ctrl(m_pCtx, EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1);
    require(EVP_CipherInit_ex(m_pCtx, nullptr, nullptr, bytes(key), bytes(nonce), enc) == 1);
    int n = 0;
    // A null output tells OpenSSL that these bytes are authenticated only; they must go in before
    // any data.
    require(EVP_CipherUpdate(m_pCtx, nullptr, &n, bytes(aad), int(aad.size())) == 1);
}

BakCipher::~BakCipher()
{
    EVP_CIPHER_CTX_free(m_pCtx);
}

void BakCipher::update(char* pData, qsizetype nSize)
{
    auto* p = reinterpret_cast<unsigned char*>(pData);
    // GCM is a stream mode: every byte in gives one byte out, at once.
    constexpr qsizetype kPiece = std::numeric_limits<int>::max() / 2;
    // OpenSSL takes an int length, so a large buffer goes in pieces of 1073741823 bytes: 3 GiB
    // takes three full pieces and a fourth of 3 bytes.
    for (qsizetype done = 0; done < nSize; done += kPiece) {
        const int n = int(qMin(kPiece, nSize - done));
        int out = 0;
        require(EVP_CipherUpdate(m_pCtx, p + done, &out, p + done, n) == 1 && out == n);
    }
}

QByteArray BakCipher::tag()
{
    Q_ASSERT(m_direction == Direction::Seal);
    int n = 0;
    // GCM has no bytes left to give here, hence the null output, but the tag can be fetched only
    // after this call.
    require(EVP_CipherFinal_ex(m_pCtx, nullptr, &n) == 1);
    QByteArray tag(kTagSize, '\0');
    require(EVP_CIPHER_CTX_ctrl(m_pCtx, EVP_CTRL_GCM_GET_TAG, kTagSize, tag.data()) == 1);
    return tag;
}

bool BakCipher::checkTag(const QByteArray& tag)
{
    Q_ASSERT(m_direction == Direction::Open);
    if (tag.size() != kTagSize)
        return false;
    // A copy, because the control call wants a writable pointer.
    QByteArray expected = tag;
    require(EVP_CIPHER_CTX_ctrl(m_pCtx, EVP_CTRL_GCM_SET_TAG, kTagSize, expected.data()) == 1);
    int n = 0;
    return EVP_CipherFinal_ex(m_pCtx, nullptr, &n) == 1;
}

QByteArray BakCipher::deriveKey(const QString& strPassword, const QByteArray& salt, qint32 nRounds)
{
    require(nRounds >= 1 && nRounds <= kMaxRounds);
    QByteArray key = Pbkdf2Sha256(strPassword, salt, nRounds, kKeySize);
    require(!key.isEmpty());
    return key;
}

QByteArray BakCipher::randomBytes(int nSize)
{
    QByteArray data(nSize, '\0');
    require(RAND_bytes(reinterpret_cast<unsigned char*>(data.data()), nSize) == 1);
    return data;
}
