#include "shell/FileCompaction.h"

#include "common/CopyAllTables.h"
#include "common/DbAccess.h"
#include "platform/FileReplace.h"
#include "platform/FileUse.h"
#include "platform/SqlName.h"
#include "shell/Leftovers.h"

#include <QFile>
#include <QFileInfo>

namespace {
QString copyPathOf(const QString& path)
{
    return path + QStringLiteral("_qkCopy");
}

QString copyFailedMessage(const QString& copy)
{
    return QStringLiteral("创建 “") + copy + QStringLiteral("” 失败！");
}

quint32 fileSize(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() ? quint32(info.size()) : 0;
}

QString buildCopy(const QString& path, const QString& copy,
                  const std::function<void(Database*)>& createTables)
{
    Database target;
    if (!CreateDatabase(&target, copy))
        return copyFailedMessage(copy);
    try {
        createTables(&target);
        // Creating tables may write default rows (the version row); the copy
        // must hold exactly the source's rows.
        for (const QString& table : target.tableNames())
            target.execute(QStringLiteral("DELETE FROM ") + QuotedSqlName(table));
    } catch (const DatabaseError&) {
        return copyFailedMessage(copy);
    }
    Database source;
    if (!OpenDatabase(&source, path))
        return QStringLiteral("打开 “") + path + QStringLiteral("” 失败！");
    return CopyAllTables(&source, &target);
}

void replaceWhenShorter(const QString& path, const QString& copy, CCompactResult& result)
{
    if (result.m_nSizeBefore > result.m_nSizeAfter && result.m_bOk && !ReplaceFile(copy, path)) {
        result.m_strMessage = QStringLiteral("更新数据库文件“") + path + QStringLiteral("” 失败！");
        result.m_bOk = false;
    }
    QFile::remove(copy);
    QFile::remove(copy + QStringLiteral("-journal"));
}

// The copy and the replacement, under the exclusive use of the file.
void compact(const QString& path, const std::function<void(Database*)>& createTables, CCompactResult& result)
{
    const QString copy = copyPathOf(path);
    const QStringList kept = RemoveLeftovers(path);
    if (!kept.isEmpty()) {
        result.m_strMessage = LeftoverMessage(kept.first());
        result.m_bOk = false;
        return;
    }
    result.m_strMessage = buildCopy(path, copy, createTables);
    result.m_bOk = result.m_strMessage.isEmpty();
    result.m_nSizeAfter = fileSize(copy);
    replaceWhenShorter(path, copy, result);
}
} // namespace

QString FileInUseMessage(const QString& strPath)
{
    return QStringLiteral("数据库文件“") + strPath +
           QStringLiteral("”正被其他用户打开，现在不能进行此操作！");
}

CCompactResult CompactDatabaseFile(Database* pDb, const std::function<void(Database*)>& createTables)
{
    CCompactResult result;
    const QString path = pDb->path();
    pDb->close();
    result.m_nSizeBefore = fileSize(path);
    if (!QFileInfo::exists(path)) {
        result.m_strMessage = QStringLiteral("数据库文件“") + path + QStringLiteral("” 不存在！");
        result.m_bOk = false;
        result.m_bReopened = OpenDatabase(pDb, path);
        return result;
    }
    {
        // No other connection may have the file open: its later writes would
        // go to the file the copy replaces.
        ExclusiveFileUse use(path);
        if (use.isHeld()) {
            compact(path, createTables, result);
        } else {
            // Without a lock file (a folder nothing can be written in) no
            // copy can be made either; nobody else need have the file.
            result.m_strMessage =
                use.isInUse() ? FileInUseMessage(path) : copyFailedMessage(copyPathOf(path));
            result.m_bOk = false;
        }
        result.m_nSizeAfter = std::min(result.m_nSizeBefore, result.m_nSizeAfter);
        // Opened while the use is exclusive, so that nobody slips in between.
        result.m_bReopened = OpenDatabase(pDb, path);
    }
    return result;
}
