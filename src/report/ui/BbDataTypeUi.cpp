#include "report/ui/BbDataTypeUi.h"

#include "platform/Message.h"
#include "report/QkbbDoc.h"
#include "report/ui/QkbbDocTemplate.h"
#include "report/ui/QkbbFileDialog.h"
#include "shell/QkApp.h"
#include "shell/ui/QkMainFrm.h"

#include <QStatusBar>
#include <QToolBar>

CBbDataTypeUi::CBbDataTypeUi(CQkDataType& type) : CQkDataTypeUi(type) {}

void CBbDataTypeUi::RegisterDocTemplates(CQkMainFrm& frame)
{
    CQkApp* pApp = &frame.App();
    auto* pTemplate = new CQkbbDocTemplate([pApp] { return pApp->m_env.GetDatabase(); });
    CQkMainFrm* pFrame = &frame;
    // The template box, tool bar and status bar make room while reports are open.
    pTemplate->m_windowsChanged = [pFrame](bool bAnyOpen) {
        pFrame->ShowTemplateBox(!bAnyOpen);
        if (pFrame->ToolBar())
            pFrame->ToolBar()->setVisible(!bAnyOpen);
        pFrame->statusBar()->setVisible(!bAnyOpen);
    };
    frame.addDocumentTemplate(pTemplate);
}

CQkbbDocTemplate* CBbDataTypeUi::FindTemplate() const
{
    for (DocumentTemplate* pTemplate : Frame()->documentTemplates())
        if (auto* pReport = qobject_cast<CQkbbDocTemplate*>(pTemplate))
            return pReport;
    return nullptr;
}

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

void CBbDataTypeUi::OnFileNew()
{
    OpenReport(QString(), 1, -1, QString(), false);
}

void CBbDataTypeUi::OpenReportFiles()
{
    CQkbbFileDialog dlg(Frame());
    if (dlg.exec() != QDialog::Accepted)
        return;
    for (const QString& strPath : dlg.selectedFiles())
        OpenReport(strPath, 0, -1, QString(), dlg.m_bReadOnly);
}
