#include "platform/FileUse.h"

#include "platform/Message.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMultiHash>
#include <QMutex>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
struct Use
{
    int fd = -1;     // the open lock file; -1 when none could be made
    int nShared = 0; // connections of this process that have the file open
    bool bExclusive = false;
};

// Never destroyed: a connection kept in a static object closes after the
// statics of this file would have gone, and still gives its use back here.
// Connections are opened on more than one thread (the start-up's engine
// check); the table is used under this lock.
QMutex& usesLock()
{
    static auto* lock = new QMutex;
    return *lock;
}

QHash<QString, Use>& uses()
{
    static auto* table = new QHash<QString, Use>;
    return *table;
}

// The same for a file before and after it exists: its folder's canonical
// path and its name.
QString keyOf(const QString& path)
{
    const QFileInfo info(path);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? info.absolutePath() : folder) + QLatin1Char('/') + info.fileName();
}

int openLockFile(const QString& key, LockFile kind = LockFile::Create)
{
    const QByteArray name = QFile::encodeName(FileUseLockPath(key));
    if (kind == LockFile::ExistingOnly)
        return ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // Another user's lock file, or one on a read-only medium: flock() needs
    // no more than reading.
    if (fd < 0 && (errno == EACCES || errno == EROFS))
        return ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    return fd;
}

bool lockFileIsThere(const QString& key)
{
    struct stat info;
    return ::lstat(QFile::encodeName(FileUseLockPath(key)).constData(), &info) == 0;
}

bool lock(int fd, int op)
{
    int rc;
    do
        rc = ::flock(fd, op | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    return rc == 0;
}

// Opens the lock file of key and takes its shared lock; fd -1 when there is no
// lock file and none can be made.
SharedFileUse openShared(const QString& key, LockFile kind, int* pFd)
{
    *pFd = openLockFile(key, kind);
    if (*pFd < 0)
        return kind == LockFile::Create && lockFileIsThere(key) ? SharedFileUse::LockFileUnusable
                                                                : SharedFileUse::Taken;
    if (!lock(*pFd, LOCK_SH)) {
        ::close(*pFd);
        *pFd = -1;
        return SharedFileUse::InUse;
    }
    return SharedFileUse::Taken;
}

QMultiHash<QString, std::pair<const YieldingFileUse*, std::function<void()>>>& yielders()
{
    static auto* table = new QMultiHash<QString, std::pair<const YieldingFileUse*, std::function<void()>>>;
    return *table;
}

void drop(const QString& key)
{
    Use& use = uses()[key];
    if (use.nShared > 0 || use.bExclusive)
        return;
    if (use.fd >= 0)
        ::close(use.fd);
    uses().remove(key);
}

// Whether a connection of this process, or another process, holds a use of key.
bool usedUnder(const QString& key)
{
    {
        const QMutexLocker guard(&usesLock());
        if (uses().contains(key))
            return true;
    }
    const int fd = openLockFile(key, LockFile::ExistingOnly);
    if (fd < 0)
        return false;
    // Another process's shared use keeps the exclusive lock from us; closing
    // gives it back at once.
    const bool bFree = lock(fd, LOCK_EX);
    ::close(fd);
    return !bFree;
}

// Whether path, or the file whose lock file path is, has a use: a lock file
// replaced under its holders keeps their locks on a file nobody opens again.
bool usedAsFileOrLock(const QString& path)
{
    if (usedUnder(keyOf(path)))
        return true;
    const qsizetype suffix = FileUseLockPath(QString()).size();
    return path.size() > suffix && path == FileUseLockPath(path.chopped(suffix)) &&
           usedUnder(keyOf(path.chopped(suffix)));
}
} // namespace

bool IsFileInUse(const QString& strPath)
{
    const QString linked = QFileInfo(strPath).canonicalFilePath();
    return usedAsFileOrLock(strPath) || (!linked.isEmpty() && usedAsFileOrLock(linked));
}

bool CheckFileNotInUse(const QString& strPath)
{
    if (!IsFileInUse(strPath))
        return true;
    ShowMessage(QStringLiteral("“%1”正在使用，不能覆盖它！").arg(strPath), Msg::IconError);
    return false;
}

QString FileUseLockPath(const QString& strPath)
{
    return strPath + QStringLiteral(".lock");
}

QString LockFileUnusableMessage(const QString& strPath)
{
    return QStringLiteral("数据文件“%1”的锁文件“%2”无法打开，不能使用该数据文件！")
        .arg(strPath, FileUseLockPath(strPath));
}

SharedFileUse AcquireSharedFileUse(const QString& strPath, LockFile kind)
{
    const QString key = keyOf(strPath);
    const QMutexLocker guard(&usesLock());
    auto it = uses().find(key);
    if (it != uses().end()) {
        // The uses so far only looked: this one needs the lock file.
        if (it->fd < 0 && kind == LockFile::Create) {
            const SharedFileUse taken = openShared(key, kind, &it->fd);
            if (taken != SharedFileUse::Taken)
                return taken;
        }
        ++it->nShared;
        return SharedFileUse::Taken;
    }
    Use use;
    const SharedFileUse taken = openShared(key, kind, &use.fd);
    if (taken != SharedFileUse::Taken)
        return taken;
    use.nShared = 1;
    uses().insert(key, use);
    return SharedFileUse::Taken;
}

void ReleaseSharedFileUse(const QString& strPath)
{
    const QString key = keyOf(strPath);
    const QMutexLocker guard(&usesLock());
    auto it = uses().find(key);
    if (it == uses().end())
        return;
    if (it->nShared > 0)
        --it->nShared;
    drop(key);
}

ExclusiveFileUse::ExclusiveFileUse(const QString& strPath) : m_strKey(keyOf(strPath))
{
    for (const auto& yielder : yielders().values(m_strKey))
        yielder.second();
    const QMutexLocker guard(&usesLock());
    m_bInUse = uses().contains(m_strKey); // another connection of this process
    if (m_bInUse)
        return;
    Use use;
    use.fd = openLockFile(m_strKey);
    if (use.fd < 0)
        return;
    if (!lock(use.fd, LOCK_EX)) {
        ::close(use.fd);
        m_bInUse = true;
        return;
    }
    use.bExclusive = true;
    uses().insert(m_strKey, use);
    m_bHeld = true;
}

ExclusiveFileUse::~ExclusiveFileUse()
{
    if (!m_bHeld)
        return;
    const QMutexLocker guard(&usesLock());
    auto it = uses().find(m_strKey);
    if (it == uses().end())
        return;
    it->bExclusive = false;
    // Connections opened meanwhile keep the file open: they share it now.
    if (it->nShared > 0)
        lock(it->fd, LOCK_SH);
    drop(m_strKey);
}

YieldingFileUse::YieldingFileUse(const QString& strPath, std::function<void()> stop)
    : m_strKey(keyOf(strPath))
{
    yielders().insert(m_strKey, {this, std::move(stop)});
}

YieldingFileUse::~YieldingFileUse()
{
    for (auto it = yielders().find(m_strKey); it != yielders().end() && it.key() == m_strKey;) {
        if (it->first == this)
            it = yielders().erase(it);
        else
            ++it;
    }
}
