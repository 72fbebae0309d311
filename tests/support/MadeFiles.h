#pragma once

#include <QFile>
#include <QHash>
#include <QString>
#include <QTemporaryDir>

#include <functional>

// Fixtures' data files made once per test executable. A new data file costs a
// key derivation of tens of milliseconds, most of a short test; a copy of a
// file made earlier keeps its salt, whose key the process already holds. The
// first request of each kind makes its file with make, as the program makes
// one; every request copies it to strPath.
inline bool CopyOfMadeFile(const QString& strKind, const QString& strPath,
                           const std::function<bool(const QString&)>& make)
{
    static QTemporaryDir made;
    static QHash<QString, QString> files;
    auto it = files.constFind(strKind);
    if (it == files.cend()) {
        const QString path = made.filePath(QString::number(files.size()) + QStringLiteral(".gzd"));
        if (!make(path))
            return false;
        it = files.insert(strKind, path);
    }
    return QFile::copy(*it, strPath);
}
