/*
 * Turns folder numbers into Linux paths, names the default data folder and passes the file
 * association on to WriteXdgFileAssociation.
 */
#include "common/QkShell.h"

#include "platform/XdgAssociation.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString GetSystemFolder(int nFolder)
{
    QString path;
    switch (nFolder) {
    case 0:
        path = QStringLiteral("/usr");
        break;
    case 1:
        path = QStringLiteral("/usr/lib");
        break;
    case 2:
        path = QStringLiteral("/opt");
        break;
    case 3:
        path = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        break;
    case 4:
    case 5:
        path = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
        break;
    case 6:
        path = QDir::tempPath();
        break;
    case 7:
        path = QDir::currentPath();
        break;
    case 8:
        path = QStringLiteral("/usr/share");
        break;
    default:
        return QString();
    }
    // The standard locations can be empty or name a folder not yet created, so existence is tested
    // here once for all numbers.
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return QString();
    return QDir::cleanPath(QDir(path).absolutePath());
}

QString GetDefaultDataFolder()
{
    // Only builds the path; the folder is neither created nor checked.
    return QDir::homePath() + QStringLiteral("/泓岳丰数据");
}

bool RegisterFileType(const QString& strExt, const QString& strDescription, const QString& strProgram,
                      const QString& strMode, const QString& strIconFile)
{
    // The first test is exact and the second looks at one character: "3.50" goes on to write,
    // "server" does not.
    if (strMode == QStringLiteral("3.5") || strMode.startsWith(u'S', Qt::CaseInsensitive))
        return true;
    return WriteXdgFileAssociation(strExt, strDescription, strProgram, strIconFile);
}
