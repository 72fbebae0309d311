#include "common/DatabaseEngineCheck.h"

#include "common/DbAccess.h"
#include "common/DbPasswords.h"
#include "platform/FileUse.h"

#include <QDir>
#include <QFile>

namespace {
bool looksPlain(const QString& path)
{
    QFile file(path);
    return !file.open(QIODevice::ReadOnly) || file.read(16) == QByteArray("SQLite format 3\0", 16);
}

bool writeAndReadBack(const QString& path)
{
    Database db;
    if (!CreateDatabase(&db, path))
        return false;
    try {
        db.execute(QStringLiteral("CREATE TABLE T (A Long, B CHAR(8))"));
        db.execute(QStringLiteral("INSERT INTO T VALUES (?, ?)"), {7, QStringLiteral("工资")});
        db.close();
        // An empty configured password asks for plain files.
        if (!GetStandardPassword().isEmpty() && looksPlain(path))
            return false;
        db.open(path, GetStandardPassword());
        return QueryScalarString(&db, QStringLiteral("SELECT B FROM T WHERE A=7")) == QStringLiteral("工资");
    } catch (const DatabaseError&) {
        return false;
    }
}
} // namespace

bool TestDatabaseEngine(const QString& strFolder)
{
    const QString path = QDir(strFolder).filePath(QStringLiteral("DaoJet.check"));
    QFile::remove(path);
    const bool works = writeAndReadBack(path);
    QFile::remove(path);
    QFile::remove(FileUseLockPath(path));
    return works;
}
