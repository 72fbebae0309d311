/*
 * Saves a mother file and its child files as one set. Under a lock on the mother's folder, Commit
 * compares the expected digests, writes an intent marked prepare, writes each image beside its
 * target as .new, marks the intent commit and then moves the images into place. That second mark
 * is the turning point: before it, recovery deletes the new files; after it, recovery completes
 * the moves. Taking the lock runs the recovery, so an interrupted save is settled before digests
 * are compared.
 */
#include "report/ReportFileSet.h"

#include "platform/FileReplace.h"
#include "platform/PathCase.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
constexpr int kLockTries = 50; // 100 ms apart
const QString kPrepare = QStringLiteral("prepare");
const QString kCommit = QStringLiteral("commit");

int s_nInterruptLeft = -1; // file operations until the simulated kill; -1 off
bool s_bStopped = false;   // the simulated kill happened in this save

QString onDisk(const QString& strPath)
{
    return ResolvePathCase(QString(strPath).replace(u'\\', u'/'));
}

QString newPath(const QString& strPath)
{
    return strPath + QStringLiteral(".new");
}

QString partPath(const QString& strMother)
{
    return ReportFileSet::IntentPath(strMother) + QStringLiteral(".part");
}

// Writes bytes into the new file strPath, readable by its owner alone, and
// flushes them to the disk. False with the system's reason in *pWhy.
bool writeNewFile(const QString& strPath, const QByteArray& bytes, QString* pWhy)
{
    // NewOnly refuses an existing file, so a leftover of an earlier try has to go first.
    QFile::remove(strPath);
    QFile file(strPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        *pWhy = file.errorString();
        return false;
    }
    bool bOk = WriteWhole(file, bytes) && FlushWhole(file);
    // Without the fsync a commit intent could reach the disk before the image bytes it vouches
    // for.
    if (!bOk)
        *pWhy = file.errorString();
    else if (::fsync(file.handle()) != 0) {
        *pWhy = qt_error_string(errno);
        bOk = false;
    }
    file.close();
    if (!bOk)
        QFile::remove(strPath);
    return bOk;
}

// A path of an intent: relative, inside the mother's folder, a report file.
bool isSetMember(const QString& strRelative)
{
    const QString ext = QFileInfo(strRelative).suffix().toUpper();
    // For example "sub/a.qrx" passes, as the suffix is compared in upper case, while "../a.QRX",
    // "/a.QRX" and "a.txt" are skipped by recovery.
    return !strRelative.isEmpty() && QDir::isRelativePath(strRelative) &&
           !strRelative.split(u'/').contains(QStringLiteral("..")) &&
           (ext == QLatin1String("QRX") || ext == QLatin1String("BSJ"));
}

// Finishes (intent "commit") or undoes (anything else) the save the intent
// beside strMother describes. False, the intent kept, when a rename fails.
bool recoverSet(const QString& strMother)
{
    const QString intent = ReportFileSet::IntentPath(strMother);
    // A .part file was not yet swapped in as the intent, so it has no say in the outcome.
    QFile::remove(partPath(strMother));
    QFile file(intent);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    file.close();
    const bool bCommitted = !lines.isEmpty() && lines.first() == kCommit;
    const QDir folder = QFileInfo(strMother).dir();
    for (const QString& line : lines.mid(1)) {
        if (!isSetMember(line))
            continue;
        const QString target = folder.filePath(line);
        // In a committed set a missing .new file has already been moved, so a recovery that was
        // itself cut short can run again.
        if (!QFileInfo::exists(newPath(target)))
            continue;
        if (!bCommitted)
            QFile::remove(newPath(target));
        else if (!ReplaceFile(newPath(target), target))
            return false;
    }
    // The intent goes last: as long as it exists, recovery can start over.
    QFile::remove(intent);
    SyncFolderOf(intent);
    return true;
}
} // namespace

ReportFileLock::ReportFileLock(const QString& strMother)
{
    const QString mother = onDisk(strMother);
    m_fd = ::open(QFile::encodeName(QFileInfo(mother).absolutePath()).constData(),
                  O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0) {
        // With no folder to lock, the lock counts as held, so that Commit can go on and report
        // NotCreated for a missing folder instead of Busy.
        m_bHeld = true;
        return;
    }
    // Fifty tries with waits of 100 ms give up after about five seconds.
    for (int n = 0; n < kLockTries && !m_bHeld; ++n) {
        m_bHeld = ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
        if (!m_bHeld)
            QThread::msleep(100);
    }
    if (m_bHeld)
        recoverSet(mother);
}

ReportFileLock::~ReportFileLock()
{
    // Closing the descriptor also releases the flock.
    if (m_fd >= 0)
        ::close(m_fd);
}

// The lock is built from m_strMother, so that member must be declared before m_lock.
ReportFileSet::ReportFileSet(const QString& strMother) : m_strMother(onDisk(strMother)), m_lock(m_strMother)
{
}

void ReportFileSet::Add(const QString& strPath, const QByteArray& image)
{
    m_files.append({onDisk(strPath), image});
}

void ReportFileSet::Expect(const QString& strPath, const QByteArray& digest)
{
    m_expected.append({onDisk(strPath), digest});
}

QByteArray ReportFileSet::Digest(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

QByteArray ReportFileSet::FileDigest(const QString& strPath)
{
    QFile file(onDisk(strPath));
    // A file that cannot be opened gives an empty digest, while an existing empty file gives the
    // 32-byte hash of no bytes.
    return file.open(QIODevice::ReadOnly) ? Digest(file.readAll()) : QByteArray();
}

QString ReportFileSet::IntentPath(const QString& strMother)
{
    return strMother + QStringLiteral(".saving");
}

QString ReportFileSet::ResultText(Result result) const
{
    if (result != Failed || m_strFailure.isEmpty())
        return Message(result);
    return Message(result) + u'\n' + m_strFailure;
}

QString ReportFileSet::Message(Result result)
{
    switch (result) {
    case Changed:
        return QStringLiteral("报表已被其他用户修改，请重新打开后再修改。");
    case Busy:
        return QStringLiteral("数据文件正忙，请稍后再试。");
    case NotCreated:
        return QStringLiteral("无效的文件名。");
    default:
        return QStringLiteral("保存文档失败。");
    }
}

void ReportFileSet::InterruptAfter(int nSteps)
{
    s_nInterruptLeft = qMax(-1, nSteps);
}

bool ReportFileSet::TakeStep()
{
    if (s_nInterruptLeft < 0)
        return true;
    // After InterruptAfter(2) two steps pass and the third fails; the counter is then off again,
    // so a later save runs normally.
    if (s_nInterruptLeft == 0) {
        s_nInterruptLeft = -1;
        s_bStopped = true;
        return false;
    }
    --s_nInterruptLeft;
    return true;
}

bool ReportFileSet::WriteIntent(const QString& strState)
{
    QString text = strState + u'\n';
    const QDir folder = QFileInfo(m_strMother).dir();
    for (const auto& [strPath, image] : std::as_const(m_files))
        text += folder.relativeFilePath(strPath) + u'\n';
    const QString part = partPath(m_strMother);
    if (!TakeStep() || !WriteNew(m_strMother, part, text.toUtf8()))
        return false;
    if (!TakeStep())
        return false;
    // The list is completed under the .part name first, so that recovery does not read a
    // half-written intent.
    if (ReplaceFile(part, IntentPath(m_strMother)))
        return true;
    QFile::remove(part);
    return false;
}

bool ReportFileSet::WriteNew(const QString& strFor, const QString& strPath, const QByteArray& bytes)
{
    QString strWhy;
    if (writeNewFile(strPath, bytes, &strWhy))
        return true;
    m_strFailure = strFor + u'\n' + strWhy;
    return false;
}

void ReportFileSet::RollBack()
{
    // The new files go before the intent, so a break in between leaves an intent from which
    // recovery can finish the clean-up.
    for (const auto& [strPath, image] : std::as_const(m_files))
        QFile::remove(newPath(strPath));
    QFile::remove(IntentPath(m_strMother));
}

// A simulated kill (InterruptAfter) returns at once, leaving what a killed
// program would leave; the next lock on the set recovers it.
ReportFileSet::Result ReportFileSet::Commit()
{
    if (!m_lock.isHeld())
        return Busy;
    // Compared under the lock and before the first write, so Changed leaves the files as they were
    // found.
    for (const auto& [strPath, digest] : std::as_const(m_expected))
        if (FileDigest(strPath) != digest)
            return Changed;
    s_bStopped = false;
    const auto stopped = [] { return s_bStopped; };
    if (!WriteIntent(kPrepare)) {
        if (stopped())
            return Failed;
        QFile::remove(partPath(m_strMother));
        return QFileInfo(m_strMother).dir().exists() ? Failed : NotCreated;
    }
    for (const auto& [strPath, image] : std::as_const(m_files)) {
        if (!TakeStep())
            return Failed;
        if (!WriteNew(strPath, newPath(strPath), image)) {
            RollBack();
            return QFileInfo(strPath).dir().exists() ? Failed : NotCreated;
        }
    }
    if (!WriteIntent(kCommit)) {
        if (!stopped())
            RollBack();
        return Failed;
    }
    for (const auto& [strPath, image] : std::as_const(m_files))
        if (!TakeStep() || !ReplaceFile(newPath(strPath), strPath))
            return stopped() || !recoverSet(m_strMother) ? Failed : Saved;
    if (!TakeStep())
        return Failed;
    // Only now are all images in place and the intent no longer needed.
    QFile::remove(IntentPath(m_strMother));
    SyncFolderOf(m_strMother);
    return Saved;
}
