/*
 * Resolves a dialog's background picture to a path and puts a chosen picture where that search
 * looks first. FileName holds the one naming rule that Find and Target share, so what Install
 * writes is what the next Find for that template returns. An empty program path leaves name and
 * folders empty; Find and Target then give "" and Install fails.
 */
#include "common/DlgPictureFiles.h"

#include "platform/FileReplace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

CDlgPictureFiles::CDlgPictureFiles()
    : CDlgPictureFiles(QCoreApplication::applicationFilePath(),
                       QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
{
}

CDlgPictureFiles::CDlgPictureFiles(const QString& strProgramPath, const QString& strDataFolder)
{
    if (strProgramPath.isEmpty())
        return;
    const QFileInfo program(strProgramPath);
    // Only the last suffix is cut: "a.b.exe" gives "a.b".
    m_strName = program.completeBaseName();
    m_strProgramFolder = program.absolutePath();
    if (!strDataFolder.isEmpty())
        m_strDataFolder = QDir(strDataFolder).absolutePath();
}

QString CDlgPictureFiles::FileName(int nIDD) const
{
    return nIDD < 0 ? QStringLiteral("%1_Dlg.bmp").arg(m_strName)
                    : QStringLiteral("%1_Dlg%2.bmp").arg(m_strName, QString::number(nIDD));
}

QString CDlgPictureFiles::Find(int nIDD) const
{
    if (m_strName.isEmpty())
        return {};
    // The template's own picture is sought in both folders before the shared one, so a shipped own
    // picture beats a shared one in the data folder.
    for (const int nPicture : {nIDD, -1}) {
        for (const QString& strFolder : {m_strDataFolder, m_strProgramFolder}) {
            if (strFolder.isEmpty())
                continue;
            const QString strPath = QDir(strFolder).filePath(FileName(nPicture));
            if (QFileInfo(strPath).isFile())
                return strPath;
        }
    }
    return {};
}

QString CDlgPictureFiles::Target(int nIDD) const
{
    if (m_strName.isEmpty() || m_strDataFolder.isEmpty())
        return {};
    return QDir(m_strDataFolder).filePath(FileName(nIDD));
}

CDlgPictureFiles::Change CDlgPictureFiles::Install(int nIDD, const QString& strChosen) const
{
    const QString strTarget = Target(nIDD);
    if (strTarget.isEmpty())
        return Change::Failed;
    const QFileInfo target(strTarget);
    // A missing file has an empty canonical path, so existence is tested first. Canonical paths
    // also match when the target was chosen through a link.
    if (target.exists() && QFileInfo(strChosen).canonicalFilePath() == target.canonicalFilePath())
        return Change::Unchanged;

    QFile source(strChosen);
    if (!source.open(QIODevice::ReadOnly) || !CreatePrivateFolder(m_strDataFolder))
        return Change::Failed;
    QSaveFile copy(strTarget);
    if (!copy.open(QIODevice::WriteOnly))
        return Change::Failed;
    while (!source.atEnd()) {
        const QByteArray block = source.read(64 * 1024);
        // An empty block before the end is a read error.
        if (block.isEmpty() || copy.write(block) != block.size()) {
            copy.cancelWriting();
            return Change::Failed;
        }
    }
    return CommitSaveFile(copy) ? Change::Copied : Change::Failed;
}
