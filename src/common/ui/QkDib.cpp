/*
 * Checks a bitmap's headers by hand, then leaves the decoding to QImage. Load only opens the file
 * and passes it to Read, which drops the previous picture first, so a failure at any step leaves
 * the object empty.
 */
#include "common/ui/QkDib.h"

#include <QFile>
#include <QtEndian>

namespace {
constexpr qsizetype kFileHeader = 14;
constexpr quint32 kInfoHeader = 40;
} // namespace

bool CQkDib::Load(const QString& strPath)
{
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly)) {
        m_image = QImage();
        m_nBitCount = 0;
        return false;
    }
    return Read(&file);
}

bool CQkDib::Read(QIODevice* pFile)
{
    m_image = QImage();
    m_nBitCount = 0;
    const QByteArray data = pFile->readAll();
    // At least 14 + 40 = 54 bytes must be present, which keeps the fixed-offset reads below, up to
    // byte 29, inside the data.
    if (data.size() < kFileHeader + qsizetype(kInfoHeader) || !data.startsWith("BM"))
        return false;
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    const quint32 nFileSize = qFromLittleEndian<quint32>(p + 2);
    const quint32 nBitsAt = qFromLittleEndian<quint32>(p + 10);
    // Older and newer header kinds are not taken, nor a file whose header
    // promises no pixel data.
    if (qFromLittleEndian<quint32>(p + kFileHeader) != kInfoHeader || nFileSize <= nBitsAt)
        return false;
    QImage image;
    if (!image.loadFromData(data, "BMP"))
        return false;
    m_image = image;
    // Taken from the header because the decoded image may use another depth.
    m_nBitCount = qFromLittleEndian<quint16>(p + 28);
    return true;
}
