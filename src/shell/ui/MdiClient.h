#pragma once

#include <QPixmap>

class QMdiArea;

// The background of the main window's document area: a picture tiled from
// the top-left corner, so that after a resize the tiles start there again.
// Without a picture the area keeps its plain background.
class CMdiClient
{
public:
    // The area whose background this is; may be called again.
    void Attach(QMdiArea* pArea) { m_pArea = pArea; }
    bool IsAttached() const { return m_pArea != nullptr; }

    // The program's bitmap resource nID (":/bitmaps/<nID>.bmp"); false when
    // there is none.
    bool SetBitmap(int nID);
    // A .bmp file; false, leaving the old background, when it cannot be read.
    bool SetPicture(const QString& strPath);
    const QPixmap& Picture() const { return m_picture; }

private:
    bool Show(const QPixmap& picture);

    QMdiArea* m_pArea = nullptr;
    QPixmap m_picture;
};
