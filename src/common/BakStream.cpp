/*
 * Writes and reads an archive's integers, doubles and length-prefixed texts through a memory
 * buffer, low byte first on any machine. The writer gathers bytes until flush, which enciphers
 * them if a cipher is set and passes them to the device. The reader refills its buffer in take,
 * deciphering bytes as they arrive, and nearly every other read goes through take. What is read
 * from a sealed body is proved only when finish has checked the tag.
 */
#include "common/BakStream.h"

#include "common/BakCipher.h"
#include "platform/FileReplace.h"

#include <QIODevice>

#include <cstring>

namespace {
constexpr qsizetype kChunk = 64 * 1024;
constexpr quint32 kByteLimit = 0xFF;    // lengths below it take one byte
constexpr quint32 kWordLimit = 0xFFFE;  // lengths below it take FF and two bytes
constexpr quint32 kWordEscape = 0xFFFF; // FF FFFF: a four-byte length follows

void putInt(char* p, qint32 nValue)
{
    const quint32 u = quint32(nValue);
    for (int i = 0; i < 4; ++i)
        p[i] = char((u >> (8 * i)) & 0xFF);
}
} // namespace

BakWriter::BakWriter(QIODevice* pDevice) : m_pDevice(pDevice), m_out(m_buffer)
{
    makeRoom(2 * kChunk);
}

BakWriter::BakWriter(QByteArray* pMemory) : m_out(*pMemory), m_nUsed(pMemory->size())
{
    // New bytes go behind what the array already holds.
    m_pData = m_out.data();
}

void BakWriter::makeRoom(qsizetype nSize)
{
    // At least doubling keeps repeated appends cheap. The array is then longer than its content,
    // so m_nUsed, not its size, marks the end, and m_pData is fetched again because resizing may
    // move the bytes.
    m_out.resize(qMax(m_nUsed + nSize, 2 * m_out.size()));
    m_pData = m_out.data();
}

void BakWriter::writeInt(qint32 nValue)
{
    char bytes[4];
    putInt(bytes, nValue);
    append(bytes, 4);
}

void BakWriter::writeDouble(double dValue)
{
    quint64 u = 0;
    std::memcpy(&u, &dValue, sizeof u);
    char bytes[8];
    for (int i = 0; i < 8; ++i)
        bytes[i] = char((u >> (8 * i)) & 0xFF);
    append(bytes, 8);
}

void BakWriter::writeText(QByteArrayView gbk)
{
    // A length of 254 is the byte FE, 300 is FF 2C 01, and 65534 is FF FF FF and four more bytes.
    // The two-byte form stops at 65533 because readLength refuses FFFE there.
    const quint32 n = quint32(gbk.size());
    if (n < kByteLimit) {
        const char b = char(n);
        append(&b, 1);
    } else if (n < kWordLimit) {
        const char bytes[3] = {char(0xFF), char(n & 0xFF), char(n >> 8)};
        append(bytes, 3);
    } else {
        const char bytes[3] = {char(0xFF), char(0xFF), char(0xFF)};
        append(bytes, 3);
        writeInt(qint32(n));
    }
    append(gbk.data(), gbk.size());
}

void BakWriter::beginCount()
{
    Q_ASSERT(m_nCountAt < 0);
    // The place is kept as an offset, since the buffer may move before endCount fills in the
    // number.
    const qsizetype at = m_nUsed;
    writeInt(0);
    m_nCountAt = at;
}

void BakWriter::endCount(qint32 nCount)
{
    Q_ASSERT(m_nCountAt >= 0);
    putInt(m_pData + m_nCountAt, nCount);
    m_nCountAt = -1;
    // A flush has to wait until the count is filled in, because a placeholder already sent to the
    // device could not be patched.
    if (m_nUsed >= kChunk && m_pDevice)
        flush();
}

void BakWriter::setCipher(BakCipher* pCipher)
{
    Q_ASSERT(m_pDevice);
    // Bytes gathered so far still go out under the previous setting, so the change applies exactly
    // from here.
    flush();
    m_pCipher = pCipher;
}

void BakWriter::flush()
{
    Q_ASSERT(m_nCountAt < 0);
    if (!m_pDevice) {
        // A memory target has no device to write to; flushing cuts off the spare room so that the
        // array ends at its last byte.
        m_out.resize(m_nUsed);
        m_pData = m_out.data();
        return;
    }
    if (m_nUsed == 0)
        return;
    if (m_pCipher)
        m_pCipher->update(m_pData, m_nUsed);
    // A failure sticks: later buffers are dropped rather than written behind a gap.
    if (!m_bFailed && !WriteWhole(*m_pDevice, QByteArrayView(m_pData, m_nUsed)))
        m_bFailed = true;
    m_nUsed = 0;
}

BakReader::BakReader(QIODevice* pDevice) : m_pDevice(pDevice)
{
    m_nBase = pDevice->pos();
    m_nUnread = qMax<qint64>(0, pDevice->size() - m_nBase);
}

void BakReader::seek(qint64 nPos)
{
    // A place still in the buffer, its end included, needs no device access.
    if (nPos >= m_nBase && nPos - m_nBase <= m_buffer.size()) {
        m_nPos = qsizetype(nPos - m_nBase);
        return;
    }
    // Sealed bytes are opened in order: no jumping about in them.
    if (m_pCipher || !m_pDevice->seek(nPos))
        throw BakFormatError();
    m_buffer.clear();
    m_nPos = 0;
    m_nBase = nPos;
    m_nUnread = qMax<qint64>(0, m_pDevice->size() - nPos);
}

void BakReader::openSealed(qint64 nStart, qint64 nBytes, BakCipher* pCipher, const QByteArray& tag)
{
    if (nStart < 0 || nBytes < 0 || nStart + nBytes > m_pDevice->size() || !m_pDevice->seek(nStart))
        throw BakFormatError();
    m_buffer.clear();
    m_nPos = 0;
    m_nBase = nStart;
    // Reading stops at the end of the sealed bytes, not at the end of the file.
    m_nUnread = nBytes;
    m_nKeep = -1;
    m_pCipher = pCipher;
    m_tag = tag;
}

void BakReader::finish()
{
    // The rest is read through even if nobody wants it, because the tag covers every sealed byte.
    while (remaining() > 0)
        skip(qMin<qint64>(remaining(), kChunk));
    if (m_pCipher && !m_pCipher->checkTag(m_tag))
        throw BakFormatError();
}

// The pointer leads into the buffer and holds only until a later call refills or clears it.
const char* BakReader::take(qsizetype nSize)
{
    if (nSize < 0 || nSize > remaining())
        throw BakFormatError();
    if (m_buffer.size() - m_nPos < nSize) {
        qsizetype drop = m_nPos;
        // Bytes from m_nKeep on survive the refill. With base 0, position 1000 and m_nKeep 400,
        // only 400 bytes are dropped; the base becomes 400 and the position 600, the same place in
        // the file.
        if (m_nKeep >= m_nBase)
            drop = qMin(drop, qsizetype(m_nKeep - m_nBase));
        m_buffer.remove(0, drop);
        m_nBase += drop;
        m_nPos -= drop;
        // Loads a full chunk, or more if the request needs it, but never past m_nUnread.
        const qint64 wanted = qMin(m_nUnread, qMax<qint64>(kChunk, nSize - (m_buffer.size() - m_nPos)));
        const qsizetype old = m_buffer.size();
        m_buffer.resize(old + qsizetype(wanted));
        // The file shrank under us: as damaged as a short file.
        if (m_pDevice->read(m_buffer.data() + old, wanted) != wanted)
            throw BakFormatError();
        // Only the new bytes are deciphered; those before them are already plain, and a second
        // pass would spoil them and the tag.
        if (m_pCipher)
            m_pCipher->update(m_buffer.data() + old, qsizetype(wanted));
        m_nUnread -= wanted;
    }
    const char* p = m_buffer.constData() + m_nPos;
    m_nPos += nSize;
    return p;
}

quint64 BakReader::readUnsigned(int nBytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(take(nBytes));
    quint64 u = 0;
    // Starts from the last byte, the highest: 2C 01 gives 0x012C, which is 300.
    for (int i = nBytes - 1; i >= 0; --i)
        u = (u << 8) | p[i];
    return u;
}

qint32 BakReader::readInt()
{
    return qint32(quint32(readUnsigned(4)));
}

double BakReader::readDouble()
{
    const quint64 u = readUnsigned(8);
    double d = 0;
    std::memcpy(&d, &u, sizeof d);
    return d;
}

quint64 BakReader::readLength()
{
    quint64 n = readUnsigned(1);
    if (n == kByteLimit) {
        n = readUnsigned(2);
        if (n == kWordEscape)
            n = readUnsigned(4);
        else if (n == kWordLimit) // a wide-character mark, which no archive carries
            throw BakFormatError();
    }
    // Checked before the length is narrowed or used, so a false one cannot cause a huge read.
    if (n > quint64(remaining()))
        throw BakFormatError();
    return n;
}

QByteArrayView BakReader::readTextView()
{
    // The view borrows the buffer, so copy it before reading on; readBytes gives a copy of its
    // own.
    const qsizetype n = qsizetype(readLength());
    return QByteArrayView(take(n), n);
}

QByteArray BakReader::readBytes(qsizetype nSize)
{
    return QByteArray(take(nSize), nSize);
}

void BakReader::skipText()
{
    skip(qint64(readLength()));
}

void BakReader::skip(qint64 nBytes)
{
    if (nBytes < 0 || nBytes > remaining())
        throw BakFormatError();
    const qint64 nBuffered = qMin<qint64>(nBytes, m_buffer.size() - m_nPos);
    m_nPos += qsizetype(nBuffered);
    qint64 nRest = nBytes - nBuffered;
    if (m_pCipher) {
        // Every sealed byte passes the cipher, for the tag.
        for (; nRest > 0; nRest -= qMin<qint64>(nRest, kChunk))
            take(qsizetype(qMin<qint64>(nRest, kChunk)));
        return;
    }
    if (nRest == 0)
        return;
    // The device stands just behind the buffered bytes, which are used up by now, so only the rest
    // is jumped over.
    if (!m_pDevice->seek(m_pDevice->pos() + nRest))
        throw BakFormatError();
    m_nUnread -= nRest;
    m_buffer.clear();
    m_nPos = 0;
    m_nBase = m_pDevice->pos();
}

QByteArray BakReader::readAtMost(qsizetype nMax)
{
    // A short remainder is no error here: the result is simply shorter, and empty at the end.
    const qsizetype n = qsizetype(qMin<qint64>(nMax, remaining()));
    return QByteArray(take(n), n);
}
