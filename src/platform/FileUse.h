#pragma once

#include <QString>

#include <functional>

// Advisory locks through which instances of the program see each other's use
// of a file. A connection holds a shared use for as long as it has the file
// open; work that replaces or removes the file (compaction, restore, deleting
// a year file) holds the exclusive use and is refused while anyone else has
// the file open. The locks are flock()s on a sidecar "<file>.lock" beside the
// file, so they outlive the renames that replace the file itself, and the
// kernel drops them when a process dies.
//
// Within one process uses are counted per file: a second connection counts
// as another user for the exclusive use, and connections opened while this
// process holds the exclusive use are let in (the work reads the file it
// replaces). Nothing ever waits for a lock. Shared and exclusive uses may be
// taken on any thread.

// Whether a shared use makes the lock file when there is none yet. A look
// that must leave the file's folder as it was (a formula reading a file it
// names) takes the lock of an existing lock file only: a file nobody uses as
// the program's own has none, and is then read without one.
enum class LockFile
{
    Create,
    ExistingOnly
};

enum class SharedFileUse
{
    Taken,
    InUse,           // another process holds the file exclusively
    LockFileUnusable // the lock file is there but cannot be opened (a folder)
};

// Takes a shared use of strPath. A folder where no lock file can be made gives
// no lock and no refusal: nothing there can be written anyway. A lock file
// that is there but cannot be opened refuses the use: the file would run
// unguarded, free for another program to replace.
SharedFileUse AcquireSharedFileUse(const QString& strPath, LockFile kind = LockFile::Create);
void ReleaseSharedFileUse(const QString& strPath);

// Whether a connection of this process or another has strPath open (as
// itself or through a symbolic link), or strPath is the lock file of a file
// so open: such a file must not be written over.
bool IsFileInUse(const QString& strPath);
// True when strPath may be written over; else says that it is in use.
bool CheckFileNotInUse(const QString& strPath);

// The name of the sidecar lock file of strPath.
QString FileUseLockPath(const QString& strPath);
// Says that strPath cannot be used for want of a usable lock file.
QString LockFileUnusableMessage(const QString& strPath);

// The exclusive use of a file for a scope. Taken at construction when no other
// connection, in this process or another, has the file open; released (or
// turned back into the shared use of this process's connections opened
// meanwhile) at destruction.
class ExclusiveFileUse
{
public:
    explicit ExclusiveFileUse(const QString& strPath);
    ~ExclusiveFileUse();
    ExclusiveFileUse(const ExclusiveFileUse&) = delete;
    ExclusiveFileUse& operator=(const ExclusiveFileUse&) = delete;

    bool isHeld() const { return m_bHeld; }
    // Not held because another connection has the file open (rather than for
    // want of a lock file in an unwritable or missing folder).
    bool isInUse() const { return m_bInUse; }

private:
    QString m_strKey;
    bool m_bHeld = false;
    bool m_bInUse = false;
};

// Work on a connection of its own that gives way to the exclusive use of its
// file (a check that reads the file in the background): while the object
// lives, an ExclusiveFileUse of strPath in this process calls stop first,
// which must end the work and close its connection. One thread.
class YieldingFileUse
{
public:
    YieldingFileUse(const QString& strPath, std::function<void()> stop);
    ~YieldingFileUse();
    YieldingFileUse(const YieldingFileUse&) = delete;
    YieldingFileUse& operator=(const YieldingFileUse&) = delete;

private:
    QString m_strKey;
};
