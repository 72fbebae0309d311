#pragma once

#include <QFile>
#include <QString>

#include <sys/stat.h>

// The permission bits of a file (e.g. 0600), -1 when it is missing.
inline int FileMode(const QString& path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}
