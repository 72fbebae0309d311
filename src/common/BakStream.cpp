#include "common/BakStream.h"

#include <QIODevice>

#include <cstring>

namespace {
constexpr qsizetype kChunk = 64 * 1024;
constexpr quint32 kByteLimit = 0xFF;    // lengths below it take one byte
constexpr quint32 kWordLimit = 0xFFFE;  // lengths below it take FF and two bytes
constexpr quint32 kWordEscape = 0xFFFF; // FF FFFF: a four-byte length follows
} // namespace

BakWriter::BakWriter(QIODevice* pDevice) : m_pDevice(pDevice)
{
    m_buffer.reserve(kChunk);
}

void BakWriter::append(const char* pData, qsizetype nSize)
{
    m_buffer.append(pData, nSize);
    if (m_buffer.size() >= kChunk)
        flush();
}

void BakWriter::writeInt(qint32 nValue)
{
    const quint32 u = quint32(nValue);
    const char bytes[4] = {char(u & 0xFF), char((u >> 8) & 0xFF), char((u >> 16) & 0xFF), char(u >> 24)};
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

void BakWriter::writeText(const QByteArray& gbk)
{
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
    append(gbk.constData(), gbk.size());
}

void BakWriter::flush()
{
    if (!m_buffer.isEmpty() && !m_bFailed && m_pDevice->write(m_buffer) != m_buffer.size())
        m_bFailed = true;
    m_buffer.clear();
}

BakReader::BakReader(QIODevice* pDevice) : m_pDevice(pDevice)
{
    m_nUnread = qMax<qint64>(0, pDevice->size() - pDevice->pos());
}

qint64 BakReader::position() const
{
    return m_pDevice->pos() - qint64(m_buffer.size() - m_nPos);
}

void BakReader::seek(qint64 nPos)
{
    if (!m_pDevice->seek(nPos))
        throw BakFormatError();
    m_buffer.clear();
    m_nPos = 0;
    m_nUnread = qMax<qint64>(0, m_pDevice->size() - nPos);
}

const char* BakReader::take(qsizetype nSize)
{
    if (nSize < 0 || nSize > remaining())
        throw BakFormatError();
    if (m_buffer.size() - m_nPos < nSize) {
        m_buffer.remove(0, m_nPos);
        m_nPos = 0;
        const qint64 wanted = qMin(m_nUnread, qMax<qint64>(kChunk, nSize - m_buffer.size()));
        const QByteArray more = m_pDevice->read(wanted);
        // The file shrank under us: as damaged as a short file.
        if (more.size() != wanted)
            throw BakFormatError();
        m_buffer.append(more);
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
    if (n > quint64(remaining()))
        throw BakFormatError();
    return n;
}

QByteArray BakReader::readText()
{
    const qsizetype n = qsizetype(readLength());
    return QByteArray(take(n), n);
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
    const qint64 nRest = nBytes - nBuffered;
    if (nRest == 0)
        return;
    if (!m_pDevice->seek(m_pDevice->pos() + nRest))
        throw BakFormatError();
    m_nUnread -= nRest;
}

QByteArray BakReader::readAtMost(qsizetype nMax)
{
    const qsizetype n = qsizetype(qMin<qint64>(nMax, remaining()));
    return QByteArray(take(n), n);
}
