#include "common/DatabaseEngineCheck.h"

#include "common/DbAccess.h"
#include "platform/Database.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <array>

namespace {
bool looksPlain(const QString& path)
{
    QFile file(path);
    return !file.open(QIODevice::ReadOnly) || file.read(16) == QByteArray("SQLite format 3\0", 16);
}

// A key of random raw key data: the engine encrypts with it as with a
// password's, and no key derivation holds up the start.
QString scratchKey()
{
    std::array<quint32, 8> words;
    QRandomGenerator::system()->fillRange(words.data(), qsizetype(words.size()));
    return QStringLiteral("x'%1'").arg(
        QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(words.data()), sizeof words).toHex()));
}

bool writeAndReadBack(const QString& path)
{
    const QString key = scratchKey();
    Database db;
    try {
        db.create(path, key);
        // The file is thrown away: what it holds need not reach the disk.
        db.execute(QStringLiteral("PRAGMA synchronous = OFF"));
        db.execute(QStringLiteral("CREATE TABLE T (A Long, B CHAR(8))"));
        db.execute(QStringLiteral("INSERT INTO T VALUES (?, ?)"), {7, QStringLiteral("工资")});
        db.close();
        if (looksPlain(path))
            return false;
        db.open(path, key);
        return QueryScalarString(&db, QStringLiteral("SELECT B FROM T WHERE A=7")) == QStringLiteral("工资");
    } catch (const DatabaseError&) {
        return false;
    }
}
} // namespace

EngineCheck TestDatabaseEngine(const QString& strFolder)
{
    // A folder of this run's own (0700, a unique name): programs started at
    // once never meet, and nothing another user left in strFolder is touched.
    QTemporaryDir scratch(QDir(strFolder).filePath(QStringLiteral("DaoJet-XXXXXX")));
    if (!scratch.isValid())
        return EngineCheck::NoScratchFolder;
    return writeAndReadBack(scratch.filePath(QStringLiteral("DaoJet.check"))) ? EngineCheck::Works
                                                                              : EngineCheck::Fails;
}
