#include "forms/ui/QkDocTemplate.h"

#include "common/QkLogTask.h"
#include "forms/QkDoc.h"
#include "forms/ui/FormChildFrm.h"
#include "forms/ui/FormDataTypeUi.h"
#include "forms/ui/QkFormView.h"
#include "forms/ui/QkPublicSheet.h"
#include "platform/ErrorBoundary.h"
#include "platform/Message.h"
#include "module/QkDataType.h"
#include "module/QkYearFile.h"
#include "platform/Database.h"
#include "module/QkModuleContext.h"
#include "module/ui/QkModuleFrame.h"

#include <QStatusBar>
#include <QToolBar>

namespace {
void showMessageCannotCreate()
{
    ShowMessage(QStringLiteral("建立空文档失败。"), Msg::IconError);
}
} // namespace

CQkDocTemplate::CQkDocTemplate(int nIDResource, const QString& strName, DocumentFactory makeDocument,
                               ViewFactory makeView, int nFlag, bool bStoredTemplates)
    : DocumentTemplate(strName, std::move(makeDocument), std::move(makeView),
                       [nIDResource] {
                           auto* pFrame = new CFormChildFrm;
                           pFrame->m_nIDResource = nIDResource;
                           return pFrame;
                       }),
      CQkDocType(nFlag, bStoredTemplates), m_nIDResource(nIDResource)
{
}

CQkModuleFrame* CQkDocTemplate::qkFrame() const
{
    return qobject_cast<CQkModuleFrame*>(mainFrame());
}

CDlgPlacementStore* CQkDocTemplate::PlacementStore() const
{
    return Context() ? &Context()->Placements() : nullptr;
}

CQkDoc* CQkDocTemplate::OpenEntry(const CQkDocEntry& entry, bool bOpen, bool bMakeVisible, bool bProperties)
{
    Q_ASSERT(qkFrame() && Context());
    Document* pCreated = createDocument();
    auto* pDoc = qobject_cast<CQkDoc*>(pCreated);
    if (!pDoc) {
        delete pCreated;
        showMessageCannotCreate();
        return nullptr;
    }
    if (!pDoc->BeginOpen(this, entry, bOpen, bProperties, Context()->YearFile().GetDatabase(),
                         &Context()->ParamFile())) {
        delete pDoc;
        return nullptr;
    }
    if (!bProperties)
        return OpenDocument(pDoc, bMakeVisible);
    // The properties sheet works on the prepared document, which is never shown.
    if (pDoc->CanShowProperties())
        ShowProperties(pDoc);
    delete pDoc;
    return nullptr;
}

void CQkDocTemplate::OpenEntryForOperator(const CQkDocEntry& entry, bool bOpen, bool bProperties)
{
    if (!entry.m_bEnabled) {
        ShowMessage(QStringLiteral("您没有使用“%1”的权限！").arg(entry.m_strName), Msg::IconError);
        return;
    }
    if (!bOpen && entry.m_bNoNew)
        return;
    if (OpenEntry(entry, bOpen, true, bProperties))
        qkFrame()->ShowTemplateBox(false);
}

CQkDoc* CQkDocTemplate::OpenDocument(CQkDoc* pDoc, bool bMakeVisible)
{
    CQkModuleFrame* pMain = qkFrame();
    const bool bFirstWindow = !pMain->hasOpenFrames();
    ChildFrame* pFrame = createFrame(pDoc);
    setDefaultTitle(pDoc);
    try {
        if (!pDoc->onNewDocument()) {
            delete pFrame;
            delete pDoc;
            return nullptr;
        }
        pDoc->FillData();
        if (bFirstWindow) {
            // The form window has bars of its own.
            pMain->ToolBar()->hide();
            pMain->statusBar()->hide();
        }
        initialUpdateFrame(pFrame, bMakeVisible);
    } catch (...) {
        // A damaged file fails the open midway: no hidden window stays to
        // keep the commands that wait for no document disabled.
        delete pFrame;
        delete pDoc;
        if (bFirstWindow) {
            pMain->ToolBar()->show();
            pMain->statusBar()->show();
        }
        throw;
    }
    CQkLogTask(pDoc->OpenLogCode(), pDoc->OpenLogNote());
    return pDoc;
}

CFormDataTypeUi* CQkDocTemplate::ModuleUi() const
{
    CQkModuleFrame* pMain = qkFrame();
    if (!pMain)
        return nullptr;
    for (CQkDataTypeUi* pUi : pMain->ModuleUis())
        if (auto* pForm = dynamic_cast<CFormDataTypeUi*>(pUi); pForm && pUi->DataType().m_nType == m_nModule)
            return pForm;
    return nullptr;
}

void CQkDocTemplate::ShowProperties(CQkDoc* pDoc)
{
    CQkPublicSheet sheet(pDoc, QStringLiteral("文档属性"), ModuleUi(), PlacementStore(), qkFrame());
    if (sheet.exec() != QDialog::Accepted || pDoc->views().isEmpty() || pDoc->HasUnsavedEdits() ||
        sheet.m_props.m_tmplEdit.nForm != pDoc->Template().nForm)
        return;
    // An open window follows the stored template at once; typed values not
    // yet saved would be lost, so such a document (and one renumbered)
    // follows on its next opening.
    pDoc->LoadFormTemplate();
    for (DocumentView* pView : pDoc->views())
        if (auto* pForm = dynamic_cast<CQkFormView*>(pView))
            pForm->InitMembers(pDoc->Db());
    pDoc->Reload();
}

void CQkDocTemplate::OnFrameClosed()
{
    CQkModuleFrame* pMain = qkFrame();
    if (!pMain)
        return;
    // A file another program holds leaves the list as it was, without a
    // word: the window closed, and the main window's bars must come back.
    if (CFormDataTypeUi* pForm = ModuleUi())
        RunAtBoundary([pForm] { pForm->RefreshKeepingSelection(); }, false);
    if (!pMain->hasOpenFrames())
        pMain->ShowModulePage();
}
