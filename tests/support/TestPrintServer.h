#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A print server of the test's own: cupsd with its settings, spool and socket
// in a temporary folder, whose one queue is the default and stopped, so that
// a job sent to it stays in its spool and goes nowhere. While the object
// lives, the process's printing talks to it in place of the server that is
// not there (KeepPrintersAway). For tests that mean "the machine has a
// printer"; where cupsd is not installed it does not run and they skip.
class TestPrintServer
{
public:
    TestPrintServer();
    ~TestPrintServer();
    TestPrintServer(const TestPrintServer&) = delete;
    TestPrintServer& operator=(const TestPrintServer&) = delete;

    // Empty when the server runs; otherwise why it does not.
    QString failure() const { return m_strFailure; }
    static QString queueName();
    // The jobs the queue has received.
    int jobCount() const;

private:
    QString start();
    bool writeSettings() const;
    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir m_dir;
    QProcess m_cupsd;
    void* m_pCups = nullptr; // libcups, the one Qt's print plugin uses
    QString m_strFailure;
};
