#include "payroll/ui/GzEditDocUi.h"

#include "forms/ui/QkDocTemplate.h"
#include "payroll/ui/GzDeptMonthDlg.h"
#include "shell/QkApp.h"
#include "shell/ui/QkMainFrm.h"

CQkApp* CGzEditDocUi::app() const
{
    auto* pTemplate = dynamic_cast<CQkDocTemplate*>(m_pDocType);
    auto* pMain = pTemplate ? qobject_cast<CQkMainFrm*>(pTemplate->mainFrame()) : nullptr;
    return pMain ? &pMain->App() : nullptr;
}

void CGzEditDocUi::LoadParameters()
{
    CGzEditDoc::LoadParameters();
    if (CQkApp* pApp = app())
        m_nYear = pApp->m_env.GetYear();
}

bool CGzEditDocUi::AskChoice(GzTableChoice& choice)
{
    CQkApp* pApp = app();
    auto* pTemplate = dynamic_cast<CQkDocTemplate*>(m_pDocType);
    CGzDeptMonthDlg dlg(m_pDb, pApp ? &pApp->m_placements : nullptr,
                        pTemplate ? pTemplate->mainFrame() : nullptr);
    dlg.m_strMonth = choice.strMonth;
    dlg.m_strFormat = choice.strFormat;
    dlg.m_arrDepartments = choice.departments;
    dlg.m_bOfferCopy = IsEditingType(m_nFlag);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    choice = {dlg.m_strMonth, dlg.m_strFormat, dlg.m_arrDepartments};
    return true;
}
