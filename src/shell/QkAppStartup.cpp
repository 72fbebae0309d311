// Start-up and shut-down steps of the application that need no window.
#include "shell/QkApp.h"

#include "common/QkShell.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

// args must not hold the program's own name: a lone word without a leading '-' is taken for a file
// to open. *pFile is written only with OpenFile; a path with a second argument gives Other.
CQkApp::StartCommand CQkApp::ParseCommandLine(const QStringList& args, QString* pFile)
{
    if (args.isEmpty())
        return StartCommand::Plain;
    // Options (print, automation and the like) begin with '-' here.
    if (args.size() == 1 && !args[0].startsWith(QLatin1Char('-'))) {
        *pFile = args[0];
        return StartCommand::OpenFile;
    }
    return StartCommand::Other;
}

void CQkApp::RegisterFileAssociation()
{
    RegisterFileType(m_identity.strDataExt, m_identity.strDataCaption, GetExePath(), QString(), QString());
}

QString CQkApp::UpdaterParameters() const
{
    const QString folder = QFileInfo(GetExePath()).absolutePath();
    // The text starts with a line break, so its first line is empty and the eight values follow
    // one per line. One arg() call fills all places at once, so a "%2" inside the folder name
    // stays as it is.
    return QStringLiteral("\n%1\n%2\n%3\n%4\n%5\n%6\n%7\n%8")
        .arg(folder, m_identity.strKey, m_identity.strTitle, GetVersionPrefix(), GetVersion(),
             m_identity.strVersion, QString::number(GetDbMinorVersion()), QString::number(m_nUpdateNo));
}

bool CQkApp::LaunchUpdater()
{
    // For /apps/main/prog this gives /apps, the folder above the program's own.
    const QDir parent = QFileInfo(QFileInfo(GetExePath()).absolutePath()).dir();
    for (const char* name : {"QrxUp.exe", "QrxUp"}) {
        const QFileInfo updater(parent.filePath(QLatin1String(name)));
        if (updater.isFile() && updater.isExecutable())
            return QProcess::startDetached(updater.absoluteFilePath(), {UpdaterParameters()},
                                           parent.absolutePath());
    }
    return false;
}

void CQkApp::ExitInstance()
{
    // Save is handed m_dbParam, so it runs before that database is closed at the end.
    try {
        m_placements.Save(&m_dbParam);
    } catch (const DatabaseError&) {
        // A lost dialog position is not worth failing the exit over.
    }
    CQkLogTask::EndTask(QString());
    m_fileCheck.Stop();
    m_env.Close();
    m_dbParam.close();
}
