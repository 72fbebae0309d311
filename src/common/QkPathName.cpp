/*
 * Cuts a path by searching its text for the last dot and the last separator, without looking at
 * the disk.
 */
#include "common/QkPathName.h"

#include <algorithm>

namespace {
bool isSeparator(QChar c)
{
    return c == u'/' || c == u'\\';
}

// -1 when there is no separator, so sep + 1 is then the start of the text.
qsizetype lastSeparator(const QString& path)
{
    return std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
}
} // namespace

QString GetPathExt(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    // In "/a.b/c" the dot at 2 lies before the separator at 4: no extension.
    if (dot < 0 || dot < lastSeparator(path))
        return QString();
    return path.mid(dot + 1).toUpper();
}

QString GetPathTitle(const QString& path)
{
    const qsizetype sep = lastSeparator(path);
    const qsizetype dot = path.lastIndexOf(u'.');
    QString title = path.mid(sep + 1);
    if (dot > sep)
        title.truncate(dot - sep - 1);
    return title;
}

QString GetPathFolder(const QString& path)
{
    QString folder = path;
    if (!folder.isEmpty() && isSeparator(folder.back()))
        folder.chop(1);
    // "a/b/" became "a/b" above and gives "a"; "a//b" would give "a/", so it ends empty.
    const qsizetype sep = lastSeparator(folder);
    if (sep < 0 || sep == folder.size() - 1)
        return QString();
    folder.truncate(sep);
    if (!folder.isEmpty() && isSeparator(folder.back()))
        return QString();
    return folder;
}
