/*
 * Runs the file check on a second thread and brings its result back through a queued call to tell.
 * Stop raises m_nRun, so a call queued by an earlier run finds another number and does nothing.
 * The findings are read only after the thread is joined.
 */
#include "shell/BackgroundFileCheck.h"

#include "platform/Message.h"
#include "shell/FileReadCheck.h"

#include <QMetaObject>

void CBackgroundFileCheck::Start(const Database& source)
{
    Stop();
    try {
        m_reader.openReader(source);
    } catch (const DatabaseError&) {
        return; // the clerk's own work meets what keeps it from opening
    }
    m_stop = false;
    m_findings.clear();
    m_yield.emplace(m_reader.path(), [this] { Stop(); });
    const int run = m_nRun;
    m_thread = std::thread([this, run] {
        try {
            m_findings = CFileReadCheck::Findings(&m_reader, m_stop);
        } catch (const std::exception&) {
            m_findings.clear(); // no memory for the check: nothing found
        }
        QMetaObject::invokeMethod(
            &m_receiver, [this, run] { tell(run); }, Qt::QueuedConnection);
    });
}

void CBackgroundFileCheck::Stop()
{
    ++m_nRun;
    if (m_thread.joinable()) {
        m_stop = true;
        // The flag is already up when the running query is broken off, so the check finds it set.
        m_reader.interrupt();
        m_thread.join();
    }
    m_findings.clear();
    m_reader.close();
    m_yield.reset();
}

void CBackgroundFileCheck::Finish()
{
    if (m_thread.joinable())
        m_thread.join();
    // The thread's own queued call still arrives later, but the Stop inside tell has changed the
    // number by then.
    tell(m_nRun);
}

void CBackgroundFileCheck::tell(int nRun)
{
    if (nRun != m_nRun)
        return;
    if (m_thread.joinable())
        m_thread.join();
    // Built before Stop, which clears the findings; the box then opens with the file already
    // closed.
    const QString message = CFileReadCheck::Message(m_reader.path(), m_findings);
    Stop();
    if (!message.isEmpty())
        ShowMessage(message, Msg::IconWarning);
}
