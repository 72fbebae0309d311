/*
 * Runs the commands that act on the report as a whole: passwords, page setup, printing and export
 * to a text or Excel file. AddReportCommands ties the command ids to handlers that take the
 * document from the view when they run. The password and page setup dialogs start from the
 * report's data, and their values go back through the document only after the dialog is accepted.
 * Export writes straight from the data and logs the attempt through the document template.
 */
#include "report/ui/QkbbView.h"

#include "common/ui/AppPrinter.h"
#include "common/ui/WaitBox.h"
#include "forms/SaveAsTypes.h"
#include "forms/ui/QkSaveAsDlg.h"
#include "platform/CommandIds.h"
#include "platform/Gbk.h"
#include "platform/Message.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/ViewPrinting.h"
#include "report/BbCommandIds.h"
#include "report/BbPageSetupRules.h"
#include "report/BbReportExport.h"
#include "report/QkbbDoc.h"
#include "report/ui/BbPageSetupDlg.h"
#include "report/ui/BbSetPasswordDlg.h"
#include "report/ui/QkbbDocTemplate.h"
#include "report/ui/ReportPrinting.h"

#include <QToolBar>

void CQkbbView::AddReportCommands()
{
    addCommand(BbCmd::Encrypt, [this] { OnEncrypt(); });
    addCommand(Cmd::FilePageSetup, [this] { OnPageSetup(); });
    // nId is captured by value because the loop variable is gone by the time a command runs.
    for (const int nId : {int(Cmd::FilePrint), int(Cmd::FilePrintDirect), int(Cmd::FilePrintPreview)})
        addCommand(nId, [this, nId] { OnPrint(nId); });
    addCommand(Cmd::FileSaveAs, [this] { OnSaveAs(); });
    // Export needs at least one row and one column, and a template whose m_canExport is set and
    // agrees; without that hook the command stays disabled.
    addUpdate(Cmd::FileSaveAs, [this](CommandState& state) {
        const CQkbbDoc* pDoc = Doc();
        const auto* pTemplate = pDoc ? qobject_cast<const CQkbbDocTemplate*>(pDoc->docTemplate()) : nullptr;
        state.enabled = pDoc && pDoc->Data().nRowNum > 0 && pDoc->Data().nColNum > 0 && pTemplate &&
                        pTemplate->m_canExport && pTemplate->m_canExport();
    });
}

void CQkbbView::OnEncrypt()
{
    CQkbbDoc* pDoc = Doc();
    const CQkbbData& d = pDoc->Data();
    CBbSetPasswordDlg dlg(pDoc->FilePath(), d.sReadPsd, d.sWritePsd, nullptr);
    if (dlg.exec() == QDialog::Accepted)
        pDoc->SetPasswords(dlg.NewReadPassword(), dlg.NewWritePassword());
}

void CQkbbView::OnPageSetup()
{
    CQkbbDoc* pDoc = Doc();
    CBbPageSetupDlg dlg(CBbPageSetupRules::FromReport(pDoc->Data()), nullptr);
    if (dlg.exec() != QDialog::Accepted)
        return;
    pDoc->ApplyPageSetup(dlg.m_values);
}

void CQkbbView::OnPrint(int nId)
{
    QToolBar* pToolBar = nullptr;
    // The view sits below its frame, so the parent chain is climbed until a ChildFrame yields a
    // toolbar. value(0) gives null for a frame without one, and the pointer may still be null at
    // the end.
    for (QWidget* p = parentWidget(); p && !pToolBar; p = p->parentWidget())
        if (auto* pFrame = qobject_cast<ChildFrame*>(p))
            pToolBar = pFrame->toolBars().value(0);
    CReportPrinting printing(*Doc(), pToolBar);
    QPrinter& printer = AppPrinter::Instance().Printer();
    if (nId == Cmd::FilePrintPreview)
        ShowPrintPreview(printing, printer, this);
    else
        PrintView(printing, printer, nId == Cmd::FilePrintDirect, this);
}

void CQkbbView::OnSaveAs()
{
    CQkbbDoc* pDoc = Doc();
    const auto* pTemplate = qobject_cast<const CQkbbDocTemplate*>(pDoc->docTemplate());
    const CBbReportExport exporter(pDoc->Data());
    QString strPath = exporter.ExportName();
    int nType = SaveAsType::Text, nKind = SaveAsType::Text;
    if (!AskSaveAsFile(strPath, nType, nKind, {SaveAsType::Text, SaveAsType::Excel},
                       pTemplate ? pTemplate->m_strSettingsPath : QString(), this))
        return;
    // Only these two kinds have an exporter; another kind leaves before anything is written or
    // logged.
    if (nKind != SaveAsType::Text && nKind != SaveAsType::Excel)
        return;
    bool bWritten = false;
    QString strError;
    {
        // The inner block destroys the wait box before the log entry and any error message.
        CWaitBox wait;
        bWritten = nKind == SaveAsType::Text ? exporter.ExportText(strPath, pDoc->EditMode(), &strError)
                                             : exporter.ExportExcel(strPath, pDoc->EditMode(), &strError);
    }
    // The audit trail holds every export tried, done or not.
    if (pTemplate && pTemplate->m_logExport)
        pTemplate->m_logExport(QStringLiteral("“%1”导出：“%2”").arg(exporter.ExportName(), strPath));
    // The exporter's own error text gets a third line below the path, and only when there is one.
    if (!bWritten)
        ShowMessage(QStringLiteral("保存文档失败。") + u'\n' + strPath +
                        (strError.isEmpty() ? QString() : u'\n' + strError),
                    Msg::IconError);
}
