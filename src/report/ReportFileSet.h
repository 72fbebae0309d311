#pragma once

#include "platform/Message.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// The lock on the folder of a report kept in files, held while its set (the
// .QRX and the .BSJ files of its child tables) is read or saved, so that no
// program reads a set half replaced or saves over a set another one is
// saving. It is an flock() on the folder, which the kernel drops when a
// process dies; taking it waits a few seconds for another program's save.
// Once taken, an interrupted save of the set is finished or undone (see
// ReportFileSet).
class ReportFileLock
{
public:
    explicit ReportFileLock(const QString& strMother);
    ~ReportFileLock();
    ReportFileLock(const ReportFileLock&) = delete;
    ReportFileLock& operator=(const ReportFileLock&) = delete;

    // False only when another program kept the folder locked; a folder that
    // cannot be opened gives no lock and no refusal (nothing there can be read).
    bool isHeld() const { return m_bHeld; }

private:
    HeldMessages m_messages; // shown once the lock is let go: nobody waits on a box
    int m_fd = -1;
    bool m_bHeld = false;
};

// The files of one report replaced together or not at all, so that a crash
// at any point leaves either the old set or the new one, whole. The save
// runs under the set's lock:
//
//   1. the intent "<mother>.saving" is written: the line "prepare", then one
//      line per file, its path relative to the mother's folder;
//   2. each new content goes to "<file>.new" (owner only) and is flushed;
//   3. the intent's first line becomes "commit": the save now counts as done;
//   4. each "<file>.new" is renamed over its file;
//   5. the intent is removed.
//
// The intent itself is written as "<mother>.saving.part" and renamed into
// place. Taking the lock finishes a save stopped after step 3 (the renames
// of step 4 that are left) and undoes one stopped before it (its ".new"
// files and its intent removed), so no temporary outlives the next open.
class ReportFileSet
{
public:
    enum Result
    {
        Saved,
        Changed,    // a file no longer holds what was read from it: nothing written
        Busy,       // another program holds the lock: nothing written
        NotCreated, // a new file cannot be made there: nothing written
        Failed      // a write failed: nothing written, or (after step 3) finished at the next open
    };

    // Takes the lock of strMother's set (finishing or undoing an earlier save).
    explicit ReportFileSet(const QString& strMother);

    void Add(const QString& strPath, const QByteArray& image);
    // strPath must still hold the bytes of digest (FileDigest; empty: no file).
    void Expect(const QString& strPath, const QByteArray& digest);
    Result Commit();

    static QByteArray Digest(const QByteArray& bytes);
    // Empty when there is no such file.
    static QByteArray FileDigest(const QString& strPath);
    static QString IntentPath(const QString& strMother);
    // The operator's message for a result other than Saved.
    static QString Message(Result result);
    // Message(result), with the file and the system's reason where a write
    // of this set failed.
    QString ResultText(Result result) const;

    // For tests: the next save stops dead after nSteps file operations (a
    // file written, renamed or removed), as a killed program leaves it; -1 clears.
    static void InterruptAfter(int nSteps);

private:
    bool TakeStep();
    bool WriteIntent(const QString& strState);
    // Writes strPath, the new content of strFor, keeping the reason of a failure.
    bool WriteNew(const QString& strFor, const QString& strPath, const QByteArray& bytes);
    // Undoes steps 1 and 2.
    void RollBack();

    QString m_strMother;
    ReportFileLock m_lock;
    QList<QPair<QString, QByteArray>> m_files;
    QList<QPair<QString, QByteArray>> m_expected;
    QString m_strFailure; // the file and the reason of the failed write
};
