#include "shell/FileCompaction.h"

#include "common/CopyAllTables.h"
#include "common/DbAccess.h"
#include "common/DbPasswords.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {
quint32 fileSize(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() ? quint32(info.size()) : 0;
}

// No other connection may hold the file: the replacement would leave it
// writing into the old copy.
bool nobodyElseHolds(const QString& path)
{
    QStringList passwords;
    GetDatabasePasswords(passwords);
    for (const QString& password : passwords) {
        Database probe;
        try {
            probe.open(path, password, Database::Mode::Exclusive);
            return true;
        } catch (const DatabaseError&) {
        }
    }
    return false;
}

QString buildCopy(const QString& path, const QString& copy,
                  const std::function<void(Database*)>& createTables)
{
    Database target;
    if (!CreateDatabase(&target, copy))
        return QStringLiteral("创建 “") + copy + QStringLiteral("” 失败！");
    try {
        createTables(&target);
        // Creating tables may write default rows (the version row); the copy
        // must hold exactly the source's rows.
        for (const QString& table : target.tableNames())
            target.execute(QStringLiteral("DELETE FROM \"%1\"").arg(table));
    } catch (const DatabaseError&) {
        return QStringLiteral("创建 “") + copy + QStringLiteral("” 失败！");
    }
    target.close();
    return CopyAllTables(path, copy);
}

void replaceWhenShorter(const QString& path, const QString& copy, CCompactResult& result)
{
    if (result.m_nSizeBefore > result.m_nSizeAfter && result.m_bOk) {
        if (std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(path).constData()) != 0) {
            result.m_strMessage = QStringLiteral("更新数据库文件“") + path + QStringLiteral("” 失败！");
            result.m_bOk = false;
        }
    }
    QFile::remove(copy);
}
} // namespace

CCompactResult CompactDatabaseFile(Database* pDb, const std::function<void(Database*)>& createTables)
{
    CCompactResult result;
    const QString path = pDb->path();
    pDb->close();
    result.m_nSizeBefore = fileSize(path);
    const QString copy = path + QStringLiteral("_qkCopy");
    if (!QFileInfo::exists(path)) {
        result.m_strMessage = QStringLiteral("数据库文件“") + path + QStringLiteral("” 不存在！");
        result.m_bOk = false;
    } else if (QFileInfo::exists(copy)) {
        result.m_strMessage = QStringLiteral("“") + copy + QStringLiteral("” 已存在！");
        result.m_bOk = false;
    } else if (!nobodyElseHolds(path)) {
        result.m_strMessage = QStringLiteral("删除数据库文件“") + path + QStringLiteral("” 失败！");
        result.m_bOk = false;
    } else {
        result.m_strMessage = buildCopy(path, copy, createTables);
        result.m_bOk = result.m_strMessage.isEmpty();
        result.m_nSizeAfter = fileSize(copy);
        replaceWhenShorter(path, copy, result);
    }
    result.m_nSizeAfter = std::min(result.m_nSizeBefore, result.m_nSizeAfter);
    result.m_bReopened = OpenDatabase(pDb, path);
    return result;
}
