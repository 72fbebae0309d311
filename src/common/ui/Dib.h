#pragma once

#include "platform/Document.h"

#include <QByteArray>
#include <QImage>

class QIODevice;

// A .bmp file held whole in memory, as a document, turned into an image on
// demand (the picture behind the main window's document area).
//
//   offset  size  field
//   0       2     "BM"
//   2       4     file size
//   10      4     offset of the pixel data from the start of the file
//   14      4     size of the information header
//   18      4     width, 22 4 height (below 0: rows top down)
//   28      2     bits per pixel
//   30      4     compression (0, 3: plain rows), 34 4 size of the pixel data
//   14+hdr        colour table, then (at the offset) the pixel data
class CDib : public Document
{
    Q_OBJECT

public:
    // Reads a .bmp file; false, with a message when bTell, and no picture,
    // when it cannot be opened or is no valid bitmap.
    bool ReadFile(const QString& strPath, bool bTell = true);
    bool onOpenDocument(const QString& strPath) override { return ReadFile(strPath); }

    // Reads the whole of pFile into the document; false (with the message of
    // the failure) leaves no picture.
    bool ReadFromFile(QIODevice* pFile);
    // Writes the picture whole; false after a message when writing fails.
    bool WriteToFile(QIODevice* pFile) const;

    qsizetype Size() const { return m_block.size(); } // 0: no picture
    int BitCount() const { return m_nBitCount; }

    // The picture as an image, its size in *pSize; a null image and (0, 0)
    // without a picture. A one-bit picture comes out black on white whatever
    // its stored colours.
    QImage CreateImage(QSize* pSize) const;

private:
    bool Refuse(const QString& strMessage);
    bool pixelsFit(const uchar* pData, quint32 nBits) const;

    QByteArray m_block;    // the whole file
    int m_nBitCount = 0;   // bits per pixel
    qsizetype m_nBits = 0; // offset of the pixel data in m_block
    bool m_bTell = true;   // a refusal is told
};
