/*
 * Finds the year data files under a folder and translates between a file's path and the item texts
 * that name it in a tree. The scan goes depth first and fills nested nodes, leaving out branches
 * without year files. The two path functions work in opposite directions and share one suffix,
 * which marks a text as a year instead of a folder. Nothing is kept between calls; the disk is
 * consulted each time.
 */
#include "shell/BookDirScan.h"

#include "platform/Gbk.h"
#include "platform/PathCase.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {
const QString kYearSuffix = QStringLiteral(" 年");

bool isFourDigits(const QString& strText)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{4}$"));
    return digits.match(strText).hasMatch();
}

bool gbkLess(const QString& a, const QString& b)
{
    return ToGbk(a) < ToGbk(b);
}
} // namespace

bool IsYearFileName(const QString& strName, const QString& strExt)
{
    // The length is compared first, so that index 4 exists when it is read. With "gzd" the name
    // must have 8 characters: "2024.GZD" passes, "2024.gzd.bak" does not.
    return strName.size() == 5 + strExt.size() && isFourDigits(strName.left(4)) && strName[4] == u'.' &&
           strName.mid(5).compare(strExt, Qt::CaseInsensitive) == 0;
}

bool ScanBookDir(const QString& strFolder, const QString& strExt, CBookDirNode* pNode)
{
    const QFileInfoList entries =
        QDir(strFolder).entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden);
    QStringList files;
    QList<QFileInfo> folders;
    for (const QFileInfo& entry : entries) {
        if (entry.isDir())
            folders.append(entry);
        else if (IsYearFileName(entry.fileName(), strExt))
            files.append(entry.fileName().left(4));
    }
    // Sorting has to come before std::unique, which drops only neighbouring duplicates.
    std::sort(files.begin(), files.end(), gbkLess);
    // 2024.gzd and 2024.GZD are one year to the tree.
    files.erase(std::unique(files.begin(), files.end()), files.end());
    std::sort(folders.begin(), folders.end(),
              [](const QFileInfo& a, const QFileInfo& b) { return gbkLess(a.fileName(), b.fileName()); });
    // The years are replaced but sub-nodes are appended below, so pNode must come in without
    // sub-nodes.
    pNode->m_years = files;
    bool bFound = !files.isEmpty();
    for (const QFileInfo& folder : folders) {
        // A link back up the tree would never end.
        if (folder.isSymLink())
            continue;
        CBookDirNode node;
        node.m_strName = folder.fileName();
        node.m_strPath = folder.absoluteFilePath();
        // A folder is kept for what lies below it too: with a/b/2024.gzd, a is listed although it
        // holds no year file itself.
        if (ScanBookDir(node.m_strPath, strExt, &node)) {
            pNode->m_nodes.append(node);
            bFound = true;
        }
    }
    return bFound;
}

QStringList BookDirSelectPath(const QString& strFile, const QString& strRoot, const QString& strExt)
{
    const QString file = QDir::fromNativeSeparators(strFile);
    QString root = QDir::fromNativeSeparators(strRoot);
    // Trailing slashes go, so that the next character of the file can be tested as a folder
    // boundary; a lone "/" stays.
    while (root.size() > 1 && root.endsWith(u'/'))
        root.chop(1);
    // Folders differing in letter case are two folders: AAA/2024.gzd is not below aaa.
    if (root.isEmpty() || !file.startsWith(root) ||
        (file.size() > root.size() && !root.endsWith(u'/') && file[root.size()] != u'/'))
        return {};
    QStringList texts{strRoot};
    QString prefix = file.left(root.size());
    const QStringList parts = file.mid(root.size()).split(u'/', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        prefix += (prefix.endsWith(u'/') ? QString() : QStringLiteral("/")) + part;
        const QFileInfo info(prefix);
        if (!info.exists())
            break;
        // Tested before the name, so a folder called "2024.gzd" keeps its full name as its text.
        if (info.isDir()) {
            texts.append(part);
            continue;
        }
        if (!IsYearFileName(part, strExt))
            break;
        texts.append(part.left(4) + kYearSuffix);
    }
    return texts;
}

QString BookDirItemPath(const QStringList& texts, const QString& strExt, bool bYearFile)
{
    QStringList parts = texts;
    // The root, at position 0, is never turned into a file name, even when it ends like a year.
    if (bYearFile && parts.size() > 1 && parts.last().endsWith(kYearSuffix) &&
        isFourDigits(parts.last().chopped(kYearSuffix.size())))
        parts.last() = parts.last().chopped(kYearSuffix.size()) + u'.' + strExt;
    QString path = parts.value(0);
    for (qsizetype i = 1; i < parts.size(); ++i)
        path += (path.endsWith(u'/') ? QString() : QStringLiteral("/")) + parts[i];
    // The tree lists 2024.GZD as a year file too: name it as it is on disk.
    return ResolvePathCase(path);
}
