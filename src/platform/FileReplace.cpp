/*
 * Creates, copies and replaces files, reporting failure as false. CopyFileOver fills a side file,
 * flushes it and renames it over the target, so that the target's name shows either the old
 * content or the complete new one. The QSaveFile helpers work in a set order: OpenSaveFile, then
 * WriteWhole or CopyContent, then CommitSaveFile, without which the target stays as it was.
 */
#include "platform/FileReplace.h"

#include <QDir>
#include "platform/FaultHook.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

bool writeAll(int fd, const char* data, qint64 size)
{
    // write may take fewer bytes than asked, or be interrupted before taking any; the loop goes on
    // from the first byte not yet taken.
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

// Writes strFrom's bytes into the new file strTo (0600) and flushes them.
bool copyInto(const QString& strFrom, const QString& strTo)
{
    QFile in(strFrom);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // O_EXCL refuses a name that exists, which is why CopyFileOver removes a leftover part file
    // first.
    const int fd = ::open(native(strTo).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = true;
    while (ok && !in.atEnd()) {
        const QByteArray block = in.read(1 << 16);
        // An empty block before the end is a failed read and fails the copy. An empty source never
        // enters the loop and gives an empty file.
        ok = !block.isEmpty() && writeAll(fd, block.constData(), block.size());
    }
    ok = ok && ::fsync(fd) == 0;
    // close comes first in the expression so that the descriptor is released even after a failure;
    // its own failure counts too.
    return ::close(fd) == 0 && ok;
}

// A flush the disk took only part of keeps the rest buffered and tells no
// reason; writing the rest again fails with the system's.
void takeSystemReason(QIODevice& device)
{
    if (auto* pFile = qobject_cast<QFileDevice*>(&device))
        pFile->flush();
}
} // namespace

bool SyncFile(const QString& strPath)
{
    const int fd = ::open(native(strPath).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool bSynced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && bSynced;
}

void SyncFolderOf(const QString& strPath)
{
    const int fd = ::open(native(QFileInfo(strPath).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

bool ReplaceFile(const QString& strFrom, const QString& strTo)
{
    // Asked before the rename, so that a forced failure leaves both names untouched.
    if (FaultHook::TakeRenameFault())
        return false;
    if (std::rename(native(strFrom).constData(), native(strTo).constData()) != 0)
        return false;
    // The new name is an entry in the folder, which needs a flush of its own to outlast a power
    // cut.
    SyncFolderOf(strTo);
    return true;
}

bool MoveNewFile(const QString& strFrom, const QString& strTo)
{
    if (FaultHook::TakeRenameFault())
        return false;
    const QByteArray from = native(strFrom);
    const QByteArray to = native(strTo);
    // The test for an existing target and the rename are one step here, so a file that appears at
    // strTo is not overwritten.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) != 0) {
        // Some file systems (FAT media) know no RENAME_NOREPLACE; the
        // program is then the only one to make this name.
        if (errno != EINVAL || QFileInfo::exists(strTo) || std::rename(from.constData(), to.constData()) != 0)
            return false;
    }
    SyncFolderOf(strTo);
    return true;
}

bool CopyFileOver(const QString& strFrom, const QString& strTo)
{
    // The part file lies beside the target because rename cannot cross file systems.
    const QString part = strTo + QStringLiteral(".part");
    QFile::remove(part);
    if (!copyInto(strFrom, part) || !ReplaceFile(part, strTo)) {
        QFile::remove(part);
        return false;
    }
    return true;
}

bool CreatePrivateFile(const QString& strPath)
{
    const int fd = ::open(native(strPath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// Fails on a name already taken, leaving that folder's rights alone.
bool CreatePrivateSubfolder(const QString& strPath)
{
    const QByteArray path = native(strPath);
    // The umask could take the owner's bits too: the rights are set after.
    return ::mkdir(path.constData(), 0700) == 0 && ::chmod(path.constData(), 0700) == 0;
}

// Climbs to the nearest existing folder and creates downwards from there: with only /a present,
// /a/b/c makes /a/b and then /a/b/c. Folders already there keep their rights, and a plain file in
// the way gives false.
bool CreatePrivateFolder(const QString& strPath)
{
    const QFileInfo folder(QDir::cleanPath(QFileInfo(strPath).absoluteFilePath()));
    if (folder.isDir())
        return true;
    if (folder.exists() || folder.isRoot())
        return false;
    const QString parent = folder.absolutePath();
    if (parent == folder.absoluteFilePath() || !CreatePrivateFolder(parent))
        return false;
    // Another process may have made the folder since the test above; that counts as success.
    return CreatePrivateSubfolder(folder.absoluteFilePath()) || QFileInfo(folder.absoluteFilePath()).isDir();
}

bool FlushWhole(QFileDevice& file)
{
    if (file.flush())
        return true;
    takeSystemReason(file);
    return false;
}

bool WriteWhole(QIODevice& device, QByteArrayView bytes)
{
    while (!bytes.isEmpty()) {
        const qint64 nWritten = device.write(bytes.data(), bytes.size());
        if (nWritten <= 0) {
            takeSystemReason(device);
            return false;
        }
        bytes = bytes.sliced(nWritten);
    }
    return true;
}

bool OpenSaveFile(QSaveFile& file)
{
    // Looked up before opening, since only a file new under this name is narrowed to its owner.
    const bool bNew = !QFileInfo::exists(file.fileName());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    return !bNew || file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool CommitSaveFile(QSaveFile& file, QString* pError)
{
    if (FaultHook::TakeRenameFault()) {
        file.cancelWriting();
        if (pError)
            *pError = file.errorString();
        return false;
    }
    // error() is asked as well, because an earlier write may have failed with nothing left to
    // flush.
    if (!FlushWhole(file) || file.error() != QFileDevice::NoError) {
        // Taken before the cancel, which puts its own text in its place.
        if (pError)
            *pError = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (file.commit())
        return true;
    if (pError)
        *pError = file.errorString();
    return false;
}

// Unlike in CommitSaveFile, pError must not be null. On false the save file is left uncommitted,
// for the caller to cancel or drop.
bool CopyContent(QFile& from, QSaveFile& to, QString* pError)
{
    for (;;) {
        const QByteArray chunk = from.read(1 << 20);
        // An empty chunk is either an error or the end; the error is tested first, or a broken
        // read would pass for a complete copy.
        if (chunk.isEmpty() && from.error() != QFileDevice::NoError) {
            *pError = from.errorString();
            return false;
        }
        if (chunk.isEmpty())
            return true;
        if (!WriteWhole(to, chunk)) {
            *pError = to.errorString();
            return false;
        }
    }
}
