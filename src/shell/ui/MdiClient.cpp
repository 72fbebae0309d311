#include "shell/ui/MdiClient.h"

#include <QImage>
#include <QMdiArea>

bool CMdiClient::SetBitmap(int nID)
{
    return Show(QPixmap(QStringLiteral(":/bitmaps/%1.bmp").arg(nID), "BMP"));
}

bool CMdiClient::SetPicture(const QString& strPath)
{
    return Show(QPixmap(strPath, "BMP"));
}

bool CMdiClient::Show(const QPixmap& picture)
{
    if (picture.isNull() || !m_pArea)
        return false;
    m_picture = picture;
    m_pArea->setBackground(QBrush(m_picture));
    return true;
}
