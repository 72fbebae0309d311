/*
 * Finds and deletes what interrupted operations left beside a data file, by matching the names in
 * its folder against the file's own name plus a known tail.
 */
#include "shell/Leftovers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

QStringList LeftoverFiles(const QString& strPath)
{
    const QFileInfo info(strPath);
    // Unescaped, the dot in the name would match any character and so take in another file's
    // leftovers.
    const QString name = QRegularExpression::escape(info.fileName());
    static const QString tails = QStringLiteral(
        "(_qkCopy|\\.\\d{14}-\\d+\\.safe|\\.restore\\d*|\\.rekey|\\.rekeyed|\\.new)(-journal)?");
    // Matches whole names and requires a tail, so "a.db.restore2-journal" matches for "a.db" but
    // "a.db" itself does not.
    const QRegularExpression pattern(QRegularExpression::anchoredPattern(name + tails));
    QStringList found;
    const QDir dir = info.absoluteDir();
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden))
        if (pattern.match(entry).hasMatch())
            found.append(dir.filePath(entry));
    return found;
}

QStringList RemoveLeftovers(const QString& strPath)
{
    QStringList kept;
    // One file that resists does not stop the rest.
    for (const QString& file : LeftoverFiles(strPath))
        if (!QFile::remove(file))
            kept.append(file);
    return kept;
}

QString LeftoverMessage(const QString& strLeftover)
{
    return QStringLiteral("“%1” 是上次被中断的操作留下的文件，无法删除它！").arg(strLeftover);
}
