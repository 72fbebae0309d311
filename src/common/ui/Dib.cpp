/*
 * Keeps a bitmap file as one block of bytes and decodes it when an image is asked for. ReadFile
 * opens the path and hands over to ReadFromFile, which fills m_block, tests the header fields
 * against its length and then sets the two derived fields. A failure on the way in ends in Refuse,
 * which empties the block, so a block that is not empty after a read has passed the checks.
 */
#include "common/ui/Dib.h"

#include "platform/Message.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QtEndian>

#include <new>

namespace {

constexpr qsizetype kBitCountAt = 28;
constexpr qsizetype kCompressionAt = 30;
constexpr qsizetype kSizeImageAt = 34;
constexpr quint32 kPlainRows = 0;  // uncompressed
constexpr quint32 kMaskedRows = 3; // uncompressed, with colour masks

// Qt stacks override cursors, so one set needs exactly one restore; the destructor gives it on
// whichever return ends the scope, and a copy would restore twice.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

bool CDib::ReadFile(const QString& strPath, bool bTell)
{
    // Set before the first possible Refuse, which reads it; it also stays in force for a later
    // direct call of ReadFromFile.
    m_bTell = bTell;
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly))
        return Refuse(QStringLiteral("无法打开文件“%1”。").arg(QDir::toNativeSeparators(strPath)));
    WaitCursor wait;
    return ReadFromFile(&file);
}

bool CDib::Refuse(const QString& strMessage)
{
    // A picture loaded earlier goes too, so a failed read cannot leave the old one in place.
    m_block.clear();
    m_nBitCount = 0;
    m_nBits = 0;
    if (m_bTell)
        ShowMessage(strMessage, Msg::Ok);
    return false;
}

bool CDib::ReadFromFile(QIODevice* pFile)
{
    const qint64 nLength = pFile->size();
    try {
        m_block = QByteArray(qsizetype(nLength), '\0');
    } catch (const std::bad_alloc&) {
        return Refuse(QStringLiteral("不能给位图分配内存！"));
    }
    // A short read is a failure, as the rest of the block would still be the zeros it was filled
    // with.
    if (pFile->read(m_block.data(), nLength) != nLength)
        return Refuse(QStringLiteral("读取位图文件时出现错误！"));
    if (!m_block.startsWith("BM"))
        return Refuse(QStringLiteral("不是有效的位图文件！"));

    // Headers that point outside the file are no picture either.
    if (m_block.size() < kBitCountAt + 2)
        return Refuse(QStringLiteral("不是有效的位图文件！"));
    const auto* pData = reinterpret_cast<const uchar*>(m_block.constData());
    const quint32 nBits = qFromLittleEndian<quint32>(pData + 10);
    // The pixels must start behind the bit count field, at 30 or later, and leave at least one
    // byte before the end.
    if (nBits < quint32(kBitCountAt + 2) || nBits >= quint64(m_block.size()))
        return Refuse(QStringLiteral("不是有效的位图文件！"));
    if (!pixelsFit(pData, nBits))
        return Refuse(QStringLiteral("不是有效的位图文件！"));
    m_nBits = qsizetype(nBits);
    m_nBitCount = qFromLittleEndian<quint16>(pData + kBitCountAt);
    return true;
}

// The rows the information header describes lie within the file: a file cut
// short would be drawn with rows it does not hold.
bool CDib::pixelsFit(const uchar* pData, quint32 nBits) const
{
    const qint64 nSpace = m_block.size() - qint64(nBits);
    // The length is tested first, as the fields read below reach up to byte 37.
    if (m_block.size() < kSizeImageAt + 4 || qFromLittleEndian<quint32>(pData + 14) < 40)
        return true; // an older header, which these fields do not describe
    const qint64 nWidth = qFromLittleEndian<qint32>(pData + 18);
    // Widened before qAbs, since the lowest 32-bit value has no positive counterpart in 32 bits.
    const qint64 nHeight = qAbs(qint64(qFromLittleEndian<qint32>(pData + 22)));
    const qint64 nBitCount = qFromLittleEndian<quint16>(pData + kBitCountAt);
    switch (qFromLittleEndian<quint32>(pData + kCompressionAt)) {
    case kPlainRows:
    case kMaskedRows:
        // Rows are padded to 4 bytes: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32 * 4 = 32
        // bytes. Five such rows fit in 160 bytes (160 / 5 = 32) but not in 159 (31). Dividing the
        // space avoids a product that could overflow, and height 0 is let through before the
        // division.
        return nWidth >= 0 && (nHeight == 0 || (nWidth * nBitCount + 31) / 32 * 4 <= nSpace / nHeight);
    default: // run-length and other codings: the stored size of the pixels
        return qFromLittleEndian<quint32>(pData + kSizeImageAt) <= nSpace;
    }
}

bool CDib::WriteToFile(QIODevice* pFile) const
{
    if (pFile->write(m_block) != m_block.size()) {
        // Shown whatever m_bTell says, unlike the refusals of a read.
        ShowMessage(QStringLiteral("写位图文件时出现错误！"), Msg::Ok);
        return false;
    }
    return true;
}

QImage CDib::CreateImage(QSize* pSize) const
{
    QImage image;
    // The colour table is replaced after a successful decode: index 0 becomes black, index 1
    // white.
    if (!m_block.isEmpty() && image.loadFromData(m_block, "BMP") && m_nBitCount == 1)
        image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    if (pSize)
        *pSize = image.size();
    return image;
}
