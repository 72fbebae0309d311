#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <cstring>
#include <stdexcept>

class BakCipher;
class QIODevice;

// The primitives of the table archive (layout in QkMDBBak.h): 4-byte
// little-endian integers, 8-byte little-endian IEEE 754 doubles and texts of
// GBK bytes after a length prefix.

// A damaged archive: a count, length or value that the bytes left cannot hold.
class BakFormatError : public std::runtime_error
{
public:
    BakFormatError() : std::runtime_error("damaged table archive") {}
};

// Appends archive primitives to a device, or to a byte array, through a
// buffer: bytes reach their target at flush(). A failed device write marks
// the writer failed; the caller checks failed() after flush(). With a cipher
// set, bytes are sealed on their way to the device.
class BakWriter
{
public:
    explicit BakWriter(QIODevice* pDevice);
    explicit BakWriter(QByteArray* pMemory);
    BakWriter(const BakWriter&) = delete;
    BakWriter& operator=(const BakWriter&) = delete;

    void writeInt(qint32 nValue);
    void writeDouble(double dValue);
    void writeText(QByteArrayView gbk);
    void writeBytes(QByteArrayView bytes) { append(bytes.data(), bytes.size()); }
    // A count written before the items it counts: beginCount() leaves room
    // for it and holds every later byte in the buffer until endCount() fills
    // it in. countedBytes() tells how much is held.
    void beginCount();
    void endCount(qint32 nCount);
    qsizetype countedBytes() const { return m_nUsed - m_nCountAt; }
    // Flushes what is buffered, then passes every later byte through
    // pCipher (none: in the clear) before the device.
    void setCipher(BakCipher* pCipher);
    void flush();
    bool failed() const { return m_bFailed; }

private:
    void append(const char* pData, qsizetype nSize)
    {
        if (nSize > m_out.size() - m_nUsed)
            makeRoom(nSize);
        if (nSize > 0)
            std::memcpy(m_pData + m_nUsed, pData, size_t(nSize));
        m_nUsed += nSize;
        if (m_nUsed >= kChunk && m_pDevice && m_nCountAt < 0)
            flush();
    }
    void makeRoom(qsizetype nSize);

    static constexpr qsizetype kChunk = 64 * 1024; // written to the device at a time
    QIODevice* m_pDevice = nullptr;
    QByteArray m_buffer;       // the device's buffer
    QByteArray& m_out;         // m_buffer, or the caller's array
    char* m_pData = nullptr;   // m_out's bytes
    qsizetype m_nUsed = 0;     // bytes of m_out written; the rest is room
    qsizetype m_nCountAt = -1; // where the count being held goes, or -1
    BakCipher* m_pCipher = nullptr;
    bool m_bFailed = false;
};

// Reads archive primitives from a device through a buffer. Every read checks
// its length against the bytes that remain and throws BakFormatError when
// they cannot hold it, so a damaged file never makes it read past its end or
// allocate more than the file holds. A sealed part is opened through a
// cipher as it is read, and proven unchanged at its end.
class BakReader
{
public:
    explicit BakReader(QIODevice* pDevice);
    BakReader(const BakReader&) = delete;
    BakReader& operator=(const BakReader&) = delete;

    qint32 readInt();
    double readDouble();
    QByteArray readText() { return readTextView().toByteArray(); }
    // The text's bytes in the reader's buffer, valid until the next read.
    QByteArrayView readTextView();
    QByteArray readBytes(qsizetype nSize);
    // Up to nMax bytes, fewer when the file is shorter.
    QByteArray readAtMost(qsizetype nMax);
    void skip(qint64 nBytes);
    void skipText();
    qint64 remaining() const { return qint64(m_buffer.size() - m_nPos) + m_nUnread; }
    // Position in the device, and a return to one read before: anywhere
    // outside a sealed part, inside one only back to the kept position.
    qint64 position() const { return m_nBase + m_nPos; }
    void seek(qint64 nPos);
    // Keeps the bytes from nPos (a position read before; -1: none) in the
    // buffer, so that seek() can return to them.
    void keepFrom(qint64 nPos) { m_nKeep = nPos; }

    // The nBytes from nStart are a sealed part, opened through pCipher as
    // they are read, and the reader goes to their start; they end the reader.
    // tag is the cipher's tag for them.
    void openSealed(qint64 nStart, qint64 nBytes, BakCipher* pCipher, const QByteArray& tag);
    // Reads what remains and, in a sealed part, checks the tag: throws
    // BakFormatError unless every byte is as it was sealed.
    void finish();

private:
    const char* take(qsizetype nSize);
    quint64 readUnsigned(int nBytes);
    quint64 readLength();

    QIODevice* m_pDevice;
    QByteArray m_buffer;
    qsizetype m_nPos = 0;
    qint64 m_nBase = 0;   // device position of m_buffer's first byte
    qint64 m_nUnread = 0; // bytes of the device not yet in the buffer
    qint64 m_nKeep = -1;
    BakCipher* m_pCipher = nullptr;
    QByteArray m_tag;
};
