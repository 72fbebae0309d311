// The two compaction commands of the administration menu.
#include "shell/QkApp.h"

#include "platform/Message.h"
#include "shell/FileCompaction.h"
#include "shell/QkAppFrame.h"

// Compacts the year data file or the log file through one shared routine, compactFile. Each
// command hands it the database, a function that creates that file's tables, the word for the
// texts and the log code. The routine compacts, reports the sizes and logs the work.
void CQkApp::OnCompactDataFile(const std::function<void(bool)>& showBusy)
{
    compactFile(
        &m_env.m_db, [this](Database* pDb) { CreateSystemTables(pDb); }, QStringLiteral("年度"), 8, showBusy);
}

void CQkApp::OnCompactLogFile(const std::function<void(bool)>& showBusy)
{
    if (!CQkLogTask::CheckLogInUse(this))
        return;
    compactFile(
        &m_dbLog, [](Database* pDb) { CQkLogTask::CreateLogTables(pDb); }, QStringLiteral("日志"), 9,
        showBusy);
}

// strWhat names the file in the texts: "年度" or "日志".
void CQkApp::compactFile(Database* pDb, const std::function<void(Database*)>& createTables,
                         const QString& strWhat, int nLogCode, const std::function<void(bool)>& showBusy)
{
    // Taken before the compaction, so the messages can name the file whatever state pDb is left
    // in.
    const QString path = pDb->path();
    if (showBusy)
        showBusy(true);
    const CCompactResult result = CompactDatabaseFile(pDb, createTables);
    if (showBusy)
        showBusy(false);
    // Tested before m_bOk: without its database the program cannot go on, while a failed
    // compaction with the file open again only needs a message.
    if (!result.m_bReopened) {
        ShowMessage(QStringLiteral("打开当前%1文件 “%2” 失败！").arg(strWhat, path), Msg::Ok);
        if (m_pFrame)
            m_pFrame->ExitProgram(1);
        return;
    }
    if (!result.m_bOk) {
        ShowMessage(result.m_strMessage, Msg::Ok);
        return;
    }
    const QString report = QStringLiteral("当前%1文件：“%2”\n").arg(strWhat, path) +
                           QStringLiteral("\t整理前：%1个字节\n\t整理后：%2个字节\n\t压缩了：%3个字节")
                               .arg(result.m_nSizeBefore)
                               .arg(result.m_nSizeAfter)
                               .arg(result.m_nSizeBefore - result.m_nSizeAfter);
    // Only a successful compaction is logged.
    CQkLogTask(nLogCode, QString());
    ShowMessage(report, Msg::Ok);
}
