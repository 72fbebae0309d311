/*
 * Splits a path text into its root and the levels below it, records in m_nStatus what is wrong
 * with it, and can create the missing folders. SetPath and CreateFolder both begin at StatusOk and
 * pass the text to SplitRoot, which touches the status only to report a problem. CheckExisting and
 * the creating loop go on only from StatusOk, so an earlier finding is kept. Lookups on disk go
 * through ResolvePathCase, so a name need not match in case.
 */
#include "common/QkPath.h"

#include "platform/FileReplace.h"
#include "platform/PathCase.h"

#include <QFileInfo>

namespace {
// Characters no name may hold anywhere; after the root a colon is refused too.
const QString kBadChars = QStringLiteral("?*|<>\"");
const QString kBadCharsAfterRoot = QStringLiteral(":?*|<>\"");

bool containsAny(const QString& text, const QString& set)
{
    for (QChar c : set)
        if (text.contains(c))
            return true;
    return false;
}

QString withSlashes(const QString& path)
{
    QString p = path;
    p.replace(u'\\', u'/');
    return p;
}

bool existsNoCase(const QString& path)
{
    return QFileInfo::exists(ResolvePathCase(path));
}
} // namespace

CQkPath::CQkPath(const QString& strPath)
{
    SetPath(strPath);
}

void CQkPath::SetPath(const QString& strPath)
{
    m_strPath = strPath;
    m_strDrive.clear();
    m_strServer.clear();
    m_nStatus = StatusOk;
    QString strRoot;
    QString strRest;
    SplitRoot(strPath, strRoot, strRest);
    // Checked after SplitRoot, so a bad character in the rest wins over a missing drive: "X:a?b"
    // leaves SplitRoot with 4 and ends here as -1. "/a:b" is refused here too, since its colon
    // comes after the root "/".
    if (containsAny(strRest, kBadCharsAfterRoot))
        m_nStatus = StatusBadChar;
}

// Does not set StatusOk itself, so a caller that wants a fresh result sets it first. The forms are
// tested from the most special to the plainest and the first match returns; changing the order
// changes the meaning of a path.
void CQkPath::SplitRoot(const QString& strPath, QString& strRoot, QString& strRest)
{
    strRoot.clear();
    strRest.clear();
    m_strDrive.clear();
    m_strServer.clear();
    if (strPath.isEmpty()) {
        m_nStatus = StatusEmpty;
        return;
    }
    // Does not return: the split is still made, and a drive or share problem found below replaces
    // this status.
    if (containsAny(strPath, kBadChars))
        m_nStatus = StatusBadChar;
    const QString p = withSlashes(strPath);

    // "//srv/share/a" gives server "srv", drive "share", root "//srv/share/" and rest "a". This
    // must come before the test for a single "/", which would match it as well.
    if (p.startsWith(QStringLiteral("//"))) {
        strRoot = QStringLiteral("//");
        strRest = p.mid(2);
        if (strRest.contains(QStringLiteral("//"))) {
            m_nStatus = StatusBadChar;
            return;
        }
        const qsizetype nServerEnd = strRest.indexOf(u'/');
        if (nServerEnd < 0) {
            m_strServer = strRest;
            strRoot += strRest;
            strRest.clear();
            m_nStatus = StatusNoDrive;
            return;
        }
        // An empty server name, as in "///x".
        if (nServerEnd == 0) {
            m_nStatus = StatusBadChar;
            return;
        }
        m_strServer = strRest.left(nServerEnd);
        strRoot += m_strServer + u'/';
        strRest = strRest.mid(nServerEnd + 1);
        const qsizetype nShareEnd = strRest.indexOf(u'/');
        m_strDrive = nShareEnd < 0 ? strRest : strRest.left(nShareEnd);
        strRoot += nShareEnd < 0 ? m_strDrive : m_strDrive + u'/';
        strRest = nShareEnd < 0 ? QString() : strRest.mid(nShareEnd + 1);
        if (!existsNoCase(strRoot))
            m_nStatus = StatusBadDrive;
        return;
    }
    if (p == u'.') {
        strRoot = QStringLiteral("./");
        return;
    }
    // The root is not looked up on disk here, unlike a drive or a share.
    if (p.startsWith(u'/')) {
        strRoot = QStringLiteral("/");
        strRest = p.mid(1);
        return;
    }
    if (p.startsWith(QStringLiteral("./")) || p == QStringLiteral("..")) {
        strRoot = p.left(2);
        strRest = p.mid(2);
        return;
    }
    if (p.startsWith(QStringLiteral("../"))) {
        strRoot = p.left(3);
        strRest = p.mid(3);
        return;
    }
    // Reached only by names such as ".abc" or "...", because the valid forms with a leading dot
    // have returned above.
    if (p.startsWith(u'.')) {
        m_nStatus = StatusBadChar;
        return;
    }
    // "X:dir" and "X:/dir" both give root "X:/" and rest "dir". The root ends in "/" so that
    // CreateFolder can append a level to it directly.
    const qsizetype nColon = p.indexOf(u':');
    if (nColon >= 0) {
        strRoot = p.left(nColon + 1) + u'/';
        strRest = p.mid(nColon + 1);
        if (strRest.startsWith(u'/'))
            strRest.remove(0, 1);
        m_strDrive = p.left(nColon);
        if (!existsNoCase(strRoot))
            m_nStatus = StatusBadDrive;
        return;
    }
    strRoot = QStringLiteral("./");
    strRest = p;
}

// Relies on m_strPath and the status being set already. An existing folder leaves the status at 1.
void CQkPath::CheckExisting()
{
    if (m_nStatus != StatusOk)
        return;
    const QFileInfo info(ResolvePathCase(withSlashes(m_strPath)));
    if (info.exists() && !info.isDir())
        m_nStatus = StatusFileExists;
}

void CQkPath::CreateFolder(const QString& strPath)
{
    m_strPath = strPath;
    m_nStatus = StatusOk;
    QString strRoot;
    QString strRest;
    SplitRoot(strPath, strRoot, strRest);
    CheckExisting();
    if (m_nStatus != StatusOk)
        return;
    if (containsAny(strRest, kBadCharsAfterRoot)) {
        m_nStatus = StatusBadChar;
        return;
    }
    // Levels exist up to the first missing one; below it nothing exists, so a
    // level found to be a file is always met before anything is created.
    QString current = ResolvePathCase(strRoot);
    // Empty parts are skipped, so doubled or trailing slashes make no level: "a//b/" creates "a"
    // and then "b". An empty rest creates nothing and keeps status 1.
    for (const QString& level : strRest.split(u'/', Qt::SkipEmptyParts)) {
        // Each level is resolved again below the name found for its parent, so a folder that
        // differs only in case is reused instead of created a second time.
        const QString next = ResolvePathCase(current + level);
        const QFileInfo info(next);
        if (info.exists()) {
            if (!info.isDir()) {
                m_nStatus = StatusFileExists;
                return;
            }
        } else if (!CreatePrivateSubfolder(next)) {
            m_nStatus = StatusCreateFailed;
            return;
        }
        current = next + u'/';
    }
}

int CQkPath::GetStatusText(QString& strText) const
{
    // m_nStatus is public, so codes that no method here sets, such as StatusDiskFull, can still
    // come from outside.
    switch (m_nStatus) {
    case StatusEmpty:
        strText = QStringLiteral("文件名为空！");
        break;
    case StatusOk:
        strText = QStringLiteral("文件名正确！");
        break;
    case StatusFileExists:
        strText = QStringLiteral("文件名已存在！");
        break;
    case StatusNotLocal:
        strText = QStringLiteral("非本机文件名！");
        break;
    case StatusBadDrive:
        strText = QStringLiteral("文件名中含有无效驱动器名！");
        break;
    case StatusNoDrive:
        strText = QStringLiteral("文件名无驱动器名！");
        break;
    case StatusFolderExists:
        strText = QStringLiteral("此文件夹已经存在！");
        break;
    case StatusBadChar:
        strText = QStringLiteral("文件名不能包含以下字母！\n\n\t/?*|<>\"");
        break;
    case StatusNoCurrentPath:
        strText = QStringLiteral("当前路径不存在！");
        break;
    case StatusNoParent:
        strText = QStringLiteral("此文件夹的父文件夹不存在！");
        break;
    case StatusSyntax:
        strText = QStringLiteral("文件名语法出错！");
        break;
    case StatusDiskFull:
        strText = QStringLiteral("磁盘空间不够！");
        break;
    case StatusIsFile:
        strText = QStringLiteral("不是一个文件夹而是一个已存在的文件！");
        break;
    case StatusCreateFailed:
        strText = QStringLiteral("创建文件夹失败！");
        break;
    default:
        strText.clear();
        break;
    }
    return m_nStatus;
}
