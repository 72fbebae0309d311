/*
 * Ties a form module's document types, which the main frame holds, to the module's template list
 * in the template box. RegisterDocTemplates fills the frame; later lookups pick the module's types
 * out of it by m_nModule, and OpenSelectedEntry turns the selected list row into an entry and
 * opens it. m_pList is null until CreateWnd, so code that uses the list tests it first. The
 * operation log's type is shared by the form modules and marked by module number 0.
 */
#include "forms/ui/FormDataTypeUi.h"

#include "forms/FormListStyle.h"
#include "forms/TemplateListRules.h"
#include "forms/ui/FormChildFrm.h"
#include "forms/ui/QkDocTemplate.h"
#include "forms/ui/QkLogDoc.h"
#include "forms/ui/QkLogView.h"
#include "forms/ui/QkTemplateList.h"
#include "module/QkDataType.h"
#include "module/ui/QkModuleFrame.h"
#include "module/ui/QkTemplateBox.h"

namespace {
// An override of CreateLogDocTemplate has to give its type this flag too, or OpenLogView passes
// the type over.
constexpr int kLogFlag = 990;
}

CFormDataTypeUi::CFormDataTypeUi(CQkDataType& type) : CQkDataTypeUi(type) {}

CFormDataTypeUi::~CFormDataTypeUi() = default;

void CFormDataTypeUi::RegisterDocTemplates(CQkModuleFrame& frame)
{
    RegisterFormTypes(frame);
    RegisterLogDocType();
}

// The number, context and commands are set before addDocumentTemplate, because DeclareCommands
// must run on a type that is not yet registered. The extra keys are appended to the shortcuts
// present after DeclareCommands, so they come last.
void CFormDataTypeUi::AddDocTemplate(CQkDocTemplate* pTemplate, int nModule,
                                     const QList<ShortcutItem>& extraKeys)
{
    pTemplate->m_nModule = nModule;
    pTemplate->SetContext(&Context());
    CFormChildFrm::DeclareCommands(*pTemplate);
    if (!extraKeys.isEmpty())
        pTemplate->setShortcuts(pTemplate->shortcuts() + extraKeys);
    Frame()->addDocumentTemplate(pTemplate);
}

CQkDocTemplate* CFormDataTypeUi::CreateLogDocTemplate()
{
    return CQkDocTemplate::create<CQkLogDoc, CQkLogView>(308, QStringLiteral("操作日志"), kLogFlag, true);
}

// Runs for each form module, but the first one to register a type under module 0 ends the matter
// for the rest. When CreateLogDocTemplate gives null nothing is registered, and the next form
// module gets its chance.
void CFormDataTypeUi::RegisterLogDocType()
{
    for (DocumentTemplate* pTemplate : Frame()->documentTemplates())
        if (auto* pType = qobject_cast<CQkDocTemplate*>(pTemplate); pType && pType->m_nModule == 0)
            return;
    CQkDocTemplate* pLog = CreateLogDocTemplate();
    if (!pLog)
        return;
    pLog->AddEntry(0, QStringLiteral("操作日志"), QStringLiteral("操作日志查询"), true,
                   QStringLiteral("0001"), 130, false);
    AddDocTemplate(pLog, 0);
}

bool CFormDataTypeUi::CreateWnd(CQkTemplateBox* pBox)
{
    m_pList = new CQkTemplateList(*this, pBox);
    m_pWnd = m_pList;
    return m_pList->Create(DataType().m_nType);
}

// A negative style leaves the list as it is.
void CFormDataTypeUi::LoadWndStyle(Database& param)
{
    const int nStyle = LoadListStyle(&param, DataType().m_nType);
    if (m_pList && nStyle >= 0)
        m_pList->SetListStyle(nStyle);
}

void CFormDataTypeUi::SaveWndStyle(Database& param)
{
    if (m_pList)
        SaveListStyle(&param, DataType().m_nType, m_pList->GetListStyle());
}

void CFormDataTypeUi::RefreshWnd(const CQkYearFile&)
{
    if (m_pList)
        m_pList->Refresh();
}

// The selection is remembered as a row number, not as an entry, and must be read before Refresh
// refills the list. A negative number means nothing was selected.
void CFormDataTypeUi::RefreshKeepingSelection()
{
    if (!m_pList)
        return;
    const int nSelected = m_pList->GetFirstSelectedItem();
    m_pList->Refresh();
    if (nSelected >= 0)
        m_pList->SelectRow(nSelected, true);
}

bool CFormDataTypeUi::HasLogView() const
{
    for (DocumentTemplate* pTemplate : Frame()->documentTemplates())
        if (auto* pType = qobject_cast<CQkDocTemplate*>(pTemplate); pType && pType->m_nModule == 0)
            return true;
    return false;
}

// A log type without entries, or one whose entry fails to open, ends the loop with the template
// box left as it was; a type with another flag is only skipped.
bool CFormDataTypeUi::OpenLogView()
{
    for (DocumentTemplate* pTemplate : Frame()->documentTemplates()) {
        auto* pType = qobject_cast<CQkDocTemplate*>(pTemplate);
        if (!pType || pType->m_nModule != 0)
            continue;
        if (pType->m_arrEntries.isEmpty())
            break;
        if (pType->m_nFlag != kLogFlag)
            continue;
        if (!pType->OpenEntry(pType->m_arrEntries.first(), true, true, false))
            break;
        Frame()->ShowTemplateBox(false);
    }
    return true;
}

QList<CQkDocTemplate*> CFormDataTypeUi::DocTemplates() const
{
    QList<CQkDocTemplate*> types;
    for (DocumentTemplate* pTemplate : Frame()->documentTemplates())
        if (auto* pType = qobject_cast<CQkDocTemplate*>(pTemplate);
            pType && pType->m_nModule == DataType().m_nType)
            types.append(pType);
    return types;
}

CQkDocTemplate* CFormDataTypeUi::FindDocTemplate(int nFlag) const
{
    for (CQkDocTemplate* pType : DocTemplates())
        if (pType->m_nFlag == nFlag)
            return pType;
    return nullptr;
}

// Type::FindEntry gives an index, not the form number: with entries numbered 5 and 8, nForm 8
// gives index 1. *pEntry is written only on a match.
CQkDocTemplate* CFormDataTypeUi::FindEntry(CQkDocEntry* pEntry, int nFlag, int nForm) const
{
    for (CQkDocTemplate* pType : DocTemplates())
        if (const int nAt = pType->FindEntry(nForm); pType->m_nFlag == nFlag && nAt >= 0) {
            *pEntry = pType->m_arrEntries[nAt];
            return pType;
        }
    return nullptr;
}

// *pnFlag keeps its old value when null is returned, so callers test the result before using it.
CQkDocTemplate* CFormDataTypeUi::GetEntry(int nPos, int* pnFlag, CQkDocEntry* pEntry) const
{
    auto* pType = m_pList ? dynamic_cast<CQkDocTemplate*>(m_pList->Rules().GetEntry(nPos, pEntry)) : nullptr;
    if (pType)
        *pnFlag = pType->m_nFlag;
    return pType;
}

int CFormDataTypeUi::GetEntryPosition(int nFlag, int nForm) const
{
    return m_pList ? m_pList->Rules().GetEntryPosition(nFlag, nForm) : -1;
}

void CFormDataTypeUi::OpenSelectedEntry(bool bOpen, bool bProperties)
{
    if (!m_pList || m_pList->GetSelectedCount() != 1)
        return;
    int nFlag = 0;
    CQkDocEntry entry;
    CQkDocTemplate* pType = GetEntry(m_pList->GetFirstSelectedItem(), &nFlag, &entry);
    if (pType)
        pType->OpenEntryForOperator(entry, bOpen, bProperties);
}
