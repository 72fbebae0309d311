#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <stdexcept>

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

// Appends archive primitives to a device through a buffer. A failed device
// write marks the writer failed; the caller checks failed() after flush().
class BakWriter
{
public:
    explicit BakWriter(QIODevice* pDevice);
    BakWriter(const BakWriter&) = delete;
    BakWriter& operator=(const BakWriter&) = delete;

    void writeInt(qint32 nValue);
    void writeDouble(double dValue);
    void writeText(const QByteArray& gbk);
    void flush();
    bool failed() const { return m_bFailed; }

private:
    void append(const char* pData, qsizetype nSize);

    QIODevice* m_pDevice;
    QByteArray m_buffer;
    bool m_bFailed = false;
};

// Reads archive primitives from a device through a buffer. Every read checks
// its length against the bytes that remain and throws BakFormatError when
// they cannot hold it, so a damaged file never makes it read past its end or
// allocate more than the file holds.
class BakReader
{
public:
    explicit BakReader(QIODevice* pDevice);
    BakReader(const BakReader&) = delete;
    BakReader& operator=(const BakReader&) = delete;

    qint32 readInt();
    double readDouble();
    QByteArray readText();
    // Up to nMax bytes, fewer when the file is shorter.
    QByteArray readAtMost(qsizetype nMax);
    void skip(qint64 nBytes);
    void skipText();
    qint64 remaining() const { return qint64(m_buffer.size() - m_nPos) + m_nUnread; }
    // Position in the device, and a return to one read before.
    qint64 position() const;
    void seek(qint64 nPos);

private:
    const char* take(qsizetype nSize);
    quint64 readUnsigned(int nBytes);
    quint64 readLength();

    QIODevice* m_pDevice;
    QByteArray m_buffer;
    qsizetype m_nPos = 0;
    qint64 m_nUnread = 0; // bytes of the device not yet in the buffer
};
