#include "shell/ui/MdiClient.h"

#include "common/ui/Dib.h"

#include <QImage>
#include <QMdiArea>

bool CMdiClient::SetBitmap(int nID)
{
    return Show(QPixmap(QStringLiteral(":/bitmaps/%1.bmp").arg(nID), "BMP"));
}

// Read as the picture chooser checks it: a one-bit picture black on white.
// The chooser tells what is wrong with a picture; one damaged since leaves
// the plain background without a word at every start.
bool CMdiClient::SetPicture(const QString& strPath)
{
    CDib dib;
    return dib.ReadFile(strPath, false) && Show(QPixmap::fromImage(dib.CreateImage(nullptr)));
}

bool CMdiClient::Show(const QPixmap& picture)
{
    if (picture.isNull() || !m_pArea)
        return false;
    m_picture = picture;
    m_pArea->setBackground(QBrush(m_picture));
    return true;
}
