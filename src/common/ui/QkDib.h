#pragma once

#include <QImage>

class QIODevice;

// A dialog's background picture, read from a .bmp file. Only pictures with
// the 40-byte information header are taken; anything else leaves the object
// empty, and nothing is said: a missing picture is no error.
//
//   offset  size  field
//   0       2     "BM"
//   2       4     file size
//   10      4     offset of the pixel data from the start of the file
//   14      4     size of the information header (40)
//   18      4     width
//   22      4     height
//   28      2     bits per pixel
//   46      4     colours used (0: 2 to the power of the bits per pixel)
//   54            colour table, then (at the offset) the pixel data
class CQkDib
{
public:
    // Reads the file at strPath; false, leaving no picture, when it cannot
    // be opened or is no picture of the kind above.
    bool Load(const QString& strPath);
    bool Read(QIODevice* pFile);

    bool IsEmpty() const { return m_image.isNull(); }
    const QImage& Image() const { return m_image; } // an indexed image carries the colour table
    int Width() const { return m_image.width(); }
    int Height() const { return m_image.height(); }
    int BitCount() const { return m_nBitCount; }

private:
    QImage m_image;
    int m_nBitCount = 0; // bits per pixel as the file gives them
};
