/*
 * Walks folder trees for year data files and reports the folders that hold one. isYearFile is the
 * single test behind both ListYears, which looks at one folder, and Search, which descends through
 * searchFolder. SearchRoots only proposes starting points; the caller passes them to Search one at
 * a time.
 */
#include "shell/AccountSetSearch.h"

#include "module/QkEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

// The tests on name and attributes come first, since opening the file is the costly one.
bool CAccountSetSearch::isYearFile(const QString& strPath) const
{
    const QFileInfo info(strPath);
    if (!info.isFile() || info.isSymLink() || info.isHidden() ||
        !info.permissions().testFlag(QFileDevice::WriteOwner))
        return false;
    // The base name runs up to the last dot, so 2003.old plus the extension has eight characters
    // and is refused.
    if (info.completeBaseName().size() != 4 || info.suffix().compare(m_strExt, Qt::CaseInsensitive) != 0)
        return false;
    CQkEnvironment env;
    // A file another instance is writing is there all the same.
    return env.Open(strPath, QStringLiteral("101"), false, m_strExt) ||
           env.LastError() == CQkEnvironment::kErrorBusy;
}

QStringList CAccountSetSearch::ListYears(const QString& strFolder) const
{
    QStringList years;
    const QDir dir(strFolder);
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : files) {
        const QString year = QFileInfo(name).completeBaseName();
        // The extension is compared without case, so two files may carry the same year; it is
        // listed once, and the second is not opened.
        if (!years.contains(year) && isYearFile(dir.filePath(name)))
            years.append(year);
    }
    return years;
}

// False means that onFolder asked to stop, not that nothing was found; it passes up through every
// level and ends the search.
bool CAccountSetSearch::searchFolder(const QString& strFolder,
                                     const std::function<bool(const QString&)>& onFolder,
                                     const std::function<void(const QString&)>& onFound,
                                     QStringList& found) const
{
    const QDir dir(strFolder);
    bool accepted = false;
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        // Linked folders are not entered, which keeps a link to a parent from making the descent
        // endless. They reach the other branch, where isYearFile refuses them.
        if (entry.isDir() && !entry.isSymLink()) {
            if (onFolder && !onFolder(entry.absoluteFilePath()))
                return false;
            if (!searchFolder(entry.absoluteFilePath(), onFolder, onFound, found))
                return false;
        } else if (!accepted && isYearFile(entry.absoluteFilePath())) {
            // One file is enough: the rest of this folder's files are not opened, but its
            // subfolders are still searched.
            accepted = true;
            if (!found.contains(dir.absolutePath())) {
                found.append(dir.absolutePath());
                if (onFound)
                    onFound(dir.absolutePath());
            }
        }
    }
    return true;
}

QStringList CAccountSetSearch::Search(const QString& strRoot,
                                      const std::function<bool(const QString&)>& onFolder,
                                      const std::function<void(const QString&)>& onFound) const
{
    QStringList found;
    QString root = strRoot;
    // Stops at one character, so "/data//" becomes "/data" and "/" stays the root.
    while (root.size() > 1 && (root.endsWith(QLatin1Char('/')) || root.endsWith(QLatin1Char('\\'))))
        root.chop(1);
    // The answer is not needed: after a stop, found holds the folders met so far.
    searchFolder(root, onFolder, onFound, found);
    return found;
}

QStringList CAccountSetSearch::SearchRoots()
{
    static const QStringList skipped = {
        QStringLiteral("proc"),       QStringLiteral("sysfs"),   QStringLiteral("devtmpfs"),
        QStringLiteral("devpts"),     QStringLiteral("tmpfs"),   QStringLiteral("cgroup"),
        QStringLiteral("cgroup2"),    QStringLiteral("overlay"), QStringLiteral("squashfs"),
        QStringLiteral("iso9660"),    QStringLiteral("udf"),     QStringLiteral("autofs"),
        QStringLiteral("securityfs"), QStringLiteral("debugfs")};
    // The home folder comes first and is offered even when no volume qualifies.
    QStringList roots{QDir::homePath()};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString path = volume.rootPath();
        const bool media = path.startsWith(QLatin1String("/media/")) ||
                           path.startsWith(QLatin1String("/mnt/")) ||
                           path.startsWith(QLatin1String("/run/media/"));
        // The list of paths is checked too, so a mount point reported twice is searched once.
        if (media && volume.isValid() && volume.isReady() &&
            !skipped.contains(QString::fromLatin1(volume.fileSystemType())) && QFileInfo(path).isReadable() &&
            !roots.contains(path))
            roots.append(path);
    }
    return roots;
}
