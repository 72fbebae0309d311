#pragma once

#include "platform/Database.h"
#include "platform/FileUse.h"

#include <QObject>
#include <QStringList>

#include <atomic>
#include <optional>
#include <thread>

// The check of the year file logged into (CFileReadCheck), run on another
// thread on a read-only connection of its own, so that the login does not
// wait for it. What it finds is told in a warning box from the event loop of
// the thread that started it. Work that needs the file for itself
// (ExclusiveFileUse) stops the check first.
class CBackgroundFileCheck
{
public:
    CBackgroundFileCheck() = default;
    ~CBackgroundFileCheck() { Stop(); }
    CBackgroundFileCheck(const CBackgroundFileCheck&) = delete;
    CBackgroundFileCheck& operator=(const CBackgroundFileCheck&) = delete;

    // Checks the file source has open; a check still running is stopped
    // first. Nothing when the file cannot be opened again for reading.
    void Start(const Database& source);
    // Ends a running check, telling nothing.
    void Stop();
    // Waits for a running check to end and tells now what it found.
    void Finish();
    bool IsRunning() const { return m_thread.joinable(); }

private:
    void tell(int nRun);

    Database m_reader;
    std::thread m_thread;
    std::atomic_bool m_stop{false};
    QStringList m_findings; // the thread's, read after it has ended
    int m_nRun = 0;         // numbers the checks, so that a stopped one tells nothing
    std::optional<YieldingFileUse> m_yield;
    QObject m_receiver;
};
