// The administration commands' enabling rules and the interface-data export.
#include "shell/QkApp.h"

#include "common/QkTextFile.h"
#include "platform/Message.h"
#include "shell/QkAppFrame.h"
#include "module/ShellCommandIds.h"
#include "module/QkDataType.h"

#include <QDir>

// Rules on the administration commands from the operator's number, his rights and the document
// state the caller passes in, and exports the interface data that the modules supply. The log view
// and document queries pass through m_pFrame and answer false while no frame is set. An empty
// optional means the id is not ruled on here, which differs from a disabled command.
std::optional<bool> CQkApp::IsAdminCommandEnabled(int nId, bool bDocumentOpen) const
{
    const bool manager = m_env.GetOperatorNo() == QLatin1String("101");
    switch (nId) {
    case AdminCmd::Login:
        return !bDocumentOpen;
    case AdminCmd::DataCheck:
        return HasRight(QStringLiteral("0003")) || HasRight(QStringLiteral("0004"));
    case AdminCmd::SpecialPrint:
        return HasRight(QStringLiteral("0005"));
    case AdminCmd::Backup:
        // The document condition binds the manager too: operator 102 holding 0006 may back up with
        // no document open, but 101 may not while one is open.
        return !bDocumentOpen && (manager || HasRight(QStringLiteral("0006")));
    case AdminCmd::SqlMaintenance:
        return !bDocumentOpen && (manager || HasRight(QStringLiteral("0007")));
    // These replace or rebuild the open year file under any open document.
    case AdminCmd::Restore:
    case AdminCmd::CompactData:
    case AdminCmd::CompactLog:
        return !bDocumentOpen && manager;
    case AdminCmd::YearInfo:
    case AdminCmd::NewYearFile:
    case AdminCmd::YearEndTransfer:
    case AdminCmd::MonthStart:
    case AdminCmd::Operators:
    case AdminCmd::ViewLog:
    case AdminCmd::ExportInterface:
        return manager;
    default:
        return std::nullopt;
    }
}

// The modules' texts are joined with nothing between them, so a separator has to come from the
// modules.
QString CQkApp::GetInterfaceFormat()
{
    QString format;
    for (CQkDataType* pType : m_listDataTypes)
        format += pType->GetInterfaceFormat();
    return format;
}

bool CQkApp::ExportInterfaceData(const QString& strFolder)
{
    CQkTextFile file;
    if (!file.Open(QDir(strFolder).filePath(GetInterfaceFileName()),
                   CQkTextFile::modeCreate | CQkTextFile::modeWrite | CQkTextFile::typeText, false,
                   nullptr)) {
        // Stops before any module has exported its data.
        ShowMessage(QStringLiteral("创建格式文件失败！"), Msg::IconError);
        return false;
    }
    file.WriteText(GetInterfaceFormat(), true);
    for (CQkDataType* pType : m_listDataTypes)
        pType->ExportInterfaceData(strFolder);
    file.Close();
    return true;
}

void CQkApp::RunSpecialPrintDialog(QWidget* pParent)
{
    if (m_specialPrintDialog)
        m_specialPrintDialog(m_env.GetDatabase(), pParent);
}

void CQkApp::LogExport(const QString& strNote)
{
    // 29 is the code listed as 导出文档 in kFrameworkLogOperations.
    CQkLogTask(29, strNote);
}

bool CQkApp::OpenLogView()
{
    return m_pFrame && m_pFrame->OpenLogView();
}

bool CQkApp::HasLogView() const
{
    return m_pFrame && m_pFrame->HasLogView();
}

bool CQkApp::IsDocumentOpen() const
{
    return m_pFrame && m_pFrame->IsDocumentOpen();
}
