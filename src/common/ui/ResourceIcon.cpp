#include "common/ui/ResourceIcon.h"

#include <QFile>

QIcon ResourceIcon(int nId)
{
    const QString strPath = QStringLiteral(":/icons/%1.png").arg(nId);
    return QFile::exists(strPath) ? QIcon(strPath) : QIcon();
}
