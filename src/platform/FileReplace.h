#pragma once

#include <QByteArrayView>
#include <QString>

class QFile;
class QFileDevice;
class QIODevice;
class QSaveFile;

// Whole-file writes that a crash or a full disk cannot leave half done: the
// new content is written beside its final name, flushed to the disk, and then
// renamed into place, so that the name holds either the old file or the new
// one. Each honours FaultHook::FailNextRename.

// Renames strFrom over strTo and makes the rename durable. False (and
// strFrom left as it is) when the rename fails.
bool ReplaceFile(const QString& strFrom, const QString& strTo);

// Gives the complete file strFrom the name strTo, which must not exist yet;
// false, with nothing renamed, when it does or the rename fails.
bool MoveNewFile(const QString& strFrom, const QString& strTo);

// Copies strFrom to strTo, readable by the owner alone: written first to
// "<strTo>.part" and renamed over strTo only when whole, so that an earlier
// strTo survives a failure. False on any failure, with no part left.
bool CopyFileOver(const QString& strFrom, const QString& strTo);

// Flushes the content of the file strPath to the disk; false when it cannot,
// as when a delayed write has failed.
bool SyncFile(const QString& strPath);

// Flushes the folder holding strPath, so that a rename or a new name in it
// survives a crash of the machine.
void SyncFolderOf(const QString& strPath);

// Makes the empty file strPath, readable by its owner alone. False when it
// exists already or cannot be made.
bool CreatePrivateFile(const QString& strPath);

// Makes the folder strPath and every missing folder above it, each one
// readable by its owner alone (0700) whatever the umask; folders that exist
// keep their rights. True when strPath is a folder afterwards.
bool CreatePrivateFolder(const QString& strPath);

// Makes the single folder strPath (its parent must exist) as above; false
// when it exists already or cannot be made.
bool CreatePrivateSubfolder(const QString& strPath);

// Opens file for writing. A file new to its folder is readable by its owner
// alone, as every file the program writes; one that replaces another keeps
// that one's rights, which its owner chose.
bool OpenSaveFile(QSaveFile& file);

// Writes all of bytes to device. A write the disk took only part of is
// followed by one for the rest, which fails with the system's reason in
// device.errorString(): Qt tells a short write without any.
bool WriteWhole(QIODevice& device, QByteArrayView bytes);
// file.flush(), with the system's reason in file.errorString() also where
// the disk took part of what was buffered.
bool FlushWhole(QFileDevice& file);

// Writes out what file still buffers and puts it in place of the target;
// false, leaving the target as it was, when any write failed. QSaveFile's own
// commit does not see a failure of its last buffered write, which a full disk
// gives a short file.
bool CommitSaveFile(QSaveFile& file, QString* pError = nullptr);

// Copies what is left to read of from into to; false with the system's
// reason in *pError.
bool CopyContent(QFile& from, QSaveFile& to, QString* pError);
