#include "support/TestPrintServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <dlfcn.h>

namespace {
// libcups reads CUPS_SERVER once and keeps it for the thread; this call of
// its own changes it, and a null name makes it read the environment again.
void setCupsServer(void* pCups, const QString& strSocket)
{
    using SetServer = void (*)(const char*);
    const auto set = reinterpret_cast<SetServer>(::dlsym(pCups, "cupsSetServer"));
    set(strSocket.isEmpty() ? nullptr : QFile::encodeName(strSocket).constData());
}

bool writeText(const QString& strPath, const QString& strText)
{
    QFile file(strPath);
    return file.open(QIODevice::WriteOnly) && file.write(strText.toUtf8()) == strText.toUtf8().size();
}

QString findCupsd()
{
    const QString strPath = QStandardPaths::findExecutable(QStringLiteral("cupsd"));
    return strPath.isEmpty()
               ? QStandardPaths::findExecutable(QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin"),
                                                                          QStringLiteral("/usr/local/sbin")})
               : strPath;
}
} // namespace

TestPrintServer::TestPrintServer() : m_strFailure(start()) {}

TestPrintServer::~TestPrintServer()
{
    if (m_pCups) {
        setCupsServer(m_pCups, QString());
        ::dlclose(m_pCups);
    }
    if (m_cupsd.state() != QProcess::NotRunning) {
        m_cupsd.terminate();
        if (!m_cupsd.waitForFinished(5000))
            m_cupsd.kill();
        m_cupsd.waitForFinished(5000);
    }
}

QString TestPrintServer::queueName()
{
    return QStringLiteral("VodiTestQueue");
}

int TestPrintServer::jobCount() const
{
    // Each job's document stays in the spool as d<job>-<document>.
    return int(QDir(path("spool")).entryList({QStringLiteral("d*")}, QDir::Files).size());
}

QString TestPrintServer::start()
{
    const QString strCupsd = findCupsd();
    if (strCupsd.isEmpty())
        return QStringLiteral("cupsd is not installed");
    if (!m_dir.isValid() || !writeSettings())
        return QStringLiteral("cannot write the print server's settings");
    m_pCups = ::dlopen("libcups.so.2", RTLD_NOW);
    if (!m_pCups || !::dlsym(m_pCups, "cupsSetServer"))
        return QStringLiteral("libcups is missing");
    m_cupsd.start(strCupsd, {QStringLiteral("-f"), QStringLiteral("-c"), path("cupsd.conf"),
                             QStringLiteral("-s"), path("cups-files.conf")});
    QElapsedTimer waited;
    waited.start();
    while (!QFileInfo::exists(path("cups.sock"))) {
        if (m_cupsd.state() == QProcess::NotRunning || waited.elapsed() > 10000)
            return QStringLiteral("cupsd did not start: ") + QString::fromUtf8(m_cupsd.readAll());
        QThread::msleep(10);
    }
    setCupsServer(m_pCups, path("cups.sock"));
    return QString();
}

bool TestPrintServer::writeSettings() const
{
    for (const char* folder : {"spool", "tmp", "cache", "state"})
        if (!QDir(m_dir.path()).mkpath(QString::fromLatin1(folder)))
            return false;
    const QString strSettings = QStringLiteral("Listen %1\n"
                                               "Browsing No\n"
                                               "WebInterface No\n"
                                               "LogLevel warn\n"
                                               "<Policy default>\n"
                                               "<Limit All>\n"
                                               "Order deny,allow\n"
                                               "</Limit>\n"
                                               "</Policy>\n")
                                    .arg(path("cups.sock"));
    const QString strFiles =
        QStringLiteral("ServerRoot %1\n"
                       "RequestRoot %2\n"
                       "TempDir %3\n"
                       "CacheDir %4\n"
                       "StateDir %5\n"
                       "AccessLog %6\n"
                       "ErrorLog %6\n"
                       "PageLog %6\n")
            .arg(m_dir.path(), path("spool"), path("tmp"), path("cache"), path("state"), path("log"));
    // Stopped: the server keeps what it receives and never hands it on.
    const QString strQueues = QStringLiteral("<DefaultPrinter %1>\n"
                                             "DeviceURI file:///dev/null\n"
                                             "State Stopped\n"
                                             "Accepting Yes\n"
                                             "Shared No\n"
                                             "</DefaultPrinter>\n")
                                  .arg(queueName());
    return writeText(path("cupsd.conf"), strSettings) && writeText(path("cups-files.conf"), strFiles) &&
           writeText(path("printers.conf"), strQueues);
}
