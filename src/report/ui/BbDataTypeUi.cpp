/*
 * Connects the report module to the program's frame by creating the report document template and
 * the report tree. Both get callbacks through which they reach the year file, the rights, the
 * export log and the other modules. Reports from the tree and from chosen files open through
 * OpenReport, which looks the template up among those registered with the frame, so
 * RegisterDocTemplates has to run first. The tree exists from CreateWnd on; until then the new,
 * open and refresh calls do nothing.
 */
#include "report/ui/BbDataTypeUi.h"

#include "platform/Message.h"
#include "report/BbDataType.h"
#include "report/QkbbDoc.h"
#include "report/ui/QkbbDocTemplate.h"
#include "report/ui/QkbbFileDialog.h"
#include "report/ui/BbExchangeDlg.h"
#include "report/ui/QkbbTree.h"
#include "module/QkDataType.h"
#include "module/ui/QkTemplateBox.h"
#include "module/QkYearFile.h"
#include "platform/Database.h"
#include "module/QkModuleContext.h"
#include "module/ui/QkModuleFrame.h"

#include <QStatusBar>
#include <QToolBar>

CBbDataTypeUi::CBbDataTypeUi(CQkDataType& type) : CQkDataTypeUi(type) {}

void CBbDataTypeUi::RegisterDocTemplates(CQkModuleFrame& frame)
{
    CQkModuleContext* pContext = &Context();
    // The database is fetched at each call instead of once here, so the template follows the year
    // file the context holds at that moment.
    auto* pTemplate = new CQkbbDocTemplate([pContext] { return pContext->YearFile().GetDatabase(); });
    CQkModuleFrame* pFrame = &frame;
    // The template box, tool bar and status bar make room while reports are
    // open; after the last window the selected page comes back as it is now.
    pTemplate->m_windowsChanged = [pFrame](bool bAnyOpen) {
        if (!bAnyOpen) {
            pFrame->ShowModulePage();
            return;
        }
        pFrame->ShowTemplateBox(false);
        if (pFrame->ToolBar())
            pFrame->ToolBar()->hide();
        pFrame->statusBar()->hide();
    };
    pTemplate->m_canExport = [pContext] { return pContext->CanExportDocuments(); };
    pTemplate->m_logExport = [pContext](const QString& strNote) { pContext->LogExport(strNote); };
    pTemplate->m_strSettingsPath = pContext->ProgramSettingsKey();
    // The template gets the address of the clip text, not a copy, so the data type has to live as
    // long as the template uses it. For a type of another class the pointer is left unset here.
    if (auto* pType = dynamic_cast<CBbDataType*>(&DataType()))
        pTemplate->m_pClipBlock = &pType->m_strClipText;
    // A data-file save shows the saved report in the tree.
    pTemplate->m_reportSaved = [this](const QStringList& path) {
        // The pointer is read when a save happens, not at registration, so the template can be
        // registered before the tree exists.
        if (m_pTree)
            m_pTree->refillAt(path);
    };
    frame.addDocumentTemplate(pTemplate);
}

bool CBbDataTypeUi::CreateWnd(CQkTemplateBox* pBox)
{
    CQkModuleFrame* pFrame = Frame();
    CQkModuleContext* pContext = &Context();
    const int nModule = DataType().m_nType;
    CQkbbTree::Hooks hooks;
    hooks.operatorNo = [pContext] { return pContext->YearFile().GetOperatorNo(); };
    hooks.hasModuleRight = [pContext, nModule](const QString& strCode) {
        return pContext->HasModuleRight(nModule, strCode);
    };
    // The tree's reports live in the data file: number 12 with child path "3" becomes storage 1
    // with an empty file path, opened for writing.
    hooks.openReport = [this](int nNo, const QString& sSubNo) {
        return OpenReport(QString(), 1, nNo, sSubNo, false);
    };
    hooks.renameModule = [pBox] { pBox->OnRenameModule(); };
    hooks.openFiles = [this] { OpenReportFiles(); };
    hooks.exchangeReports = [this, pContext, pFrame](bool bImport) {
        CBbExchangeDlg::Setup setup;
        setup.bImport = bImport;
        // Database, parameters file and unit name are read when the command runs, so each exchange
        // works on the current year file.
        setup.pDb = pContext->YearFile().GetDatabase();
        setup.pParams = &pContext->ParamFile();
        setup.identity = pContext->BakIdentity();
        setup.createTables = [pContext](Database* pDb) { pContext->CreateSystemTables(pDb); };
        setup.operatorNo = [pContext] { return pContext->YearFile().GetOperatorNo(); };
        setup.strLoginUnit = pContext->YearFile().GetUnitName();
        CBbExchangeDlg dlg(setup, pFrame);
        // The result is not looked at: transfers run while the dialog is open, and closing it says
        // nothing about whether one took place. The open reports are therefore updated in either
        // case.
        dlg.exec();
        // An export stores the 上报表号 it was given, as an import stores reports.
        TakeExchangeIntoOpenReports(dlg.windowTitle());
    };
    hooks.toggleTemplateBox = [pFrame] { pFrame->ShowTemplateBox(!pFrame->IsTemplateBoxVisible()); };
    hooks.broadcast = [pContext](int nEvent, const QString& strText) {
        pContext->BroadcastToModules(nEvent, strText);
    };
    hooks.openWindows = [this](int nNo, const QString& sSubNo) {
        // Without a frame or template the tree gets an empty list, meaning no open windows.
        CQkbbDocTemplate* pTemplate = Frame() ? FindTemplate() : nullptr;
        return pTemplate ? pTemplate->OpenTableNames(nNo, sSubNo) : QStringList();
    };
    // The hooks are moved into the tree and must not be used here afterwards.
    m_pTree = new CQkbbTree(std::move(hooks), pBox);
    m_pWnd = m_pTree;
    return m_pTree->CreateInBox(pContext->YearFile().GetDatabase());
}

void CBbDataTypeUi::RefreshWnd(const CQkYearFile& yearFile)
{
    if (!m_pTree)
        return;
    // The new database is handed over before the refill, which takes no argument of its own.
    m_pTree->CreateInBox(yearFile.GetDatabase());
    m_pTree->Refill();
}

// Returns the first report template of the frame, or null if there is none. Frame() is used
// unchecked, so callers test it first.
CQkbbDocTemplate* CBbDataTypeUi::FindTemplate() const
{
    for (DocumentTemplate* pTemplate : Frame()->documentTemplates())
        if (auto* pReport = qobject_cast<CQkbbDocTemplate*>(pTemplate))
            return pReport;
    return nullptr;
}

// Returns null after an error message if there is no frame or no report template; otherwise the
// result is whatever the template returns.
CQkbbDoc* CBbDataTypeUi::OpenReport(const QString& strPath, int nStorage, int nNo, const QString& sSubNo,
                                    bool bReadOnly)
{
    CQkbbDocTemplate* pTemplate = Frame() ? FindTemplate() : nullptr;
    if (!pTemplate) {
        ShowMessage(QStringLiteral("没有安装报表处理模块！"), Msg::IconError);
        return nullptr;
    }
    return pTemplate->OpenReportDocument({strPath, nStorage, nNo, sSubNo, bReadOnly, true});
}

// Documents of another class are passed over; strFrom is the title of the exchange dialog, handed
// on to each report.
void CBbDataTypeUi::TakeExchangeIntoOpenReports(const QString& strFrom)
{
    if (CQkbbDocTemplate* pTemplate = Frame() ? FindTemplate() : nullptr)
        for (Document* pDocument : pTemplate->documents())
            if (auto* pDoc = qobject_cast<CQkbbDoc*>(pDocument))
                pDoc->TakeImport(strFrom);
}

void CBbDataTypeUi::OnFileNew()
{
    if (m_pTree)
        m_pTree->OnNewItem();
}

void CBbDataTypeUi::OnFileOpen()
{
    if (m_pTree)
        m_pTree->OnOpenItem();
}

void CBbDataTypeUi::OpenReportFiles()
{
    CQkbbFileDialog dlg(Frame());
    if (dlg.exec() != QDialog::Accepted)
        return;
    // The read-only choice applies to the whole selection: three files chosen with it set open as
    // three read-only reports. Number -1 and the empty child path go with storage 0, where the
    // path alone names the report.
    for (const QString& strPath : dlg.selectedFiles())
        OpenReport(strPath, 0, -1, QString(), dlg.m_bReadOnly);
}
