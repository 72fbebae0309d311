#include "payroll/ui/SumGzDocUi.h"

#include "common/ui/WaitBox.h"
#include "payroll/ui/GzSumParamDlg.h"
#include "payroll/ui/PayrollDocParts.h"
#include "shell/QkApp.h"

void CSumGzDocUi::LoadParameters()
{
    CSumGzDoc::LoadParameters();
    if (CQkApp* pApp = PayrollDocApp(*this))
        m_nYear = pApp->m_env.GetYear();
}

void CSumGzDocUi::LoadData()
{
    CWaitBox wait;
    CSumGzDoc::LoadData();
}

bool CSumGzDocUi::AskChoice(GzSumChoice& choice)
{
    CQkApp* pApp = PayrollDocApp(*this);
    CGzSumParamDlg dlg(m_pDb, pApp ? &pApp->m_placements : nullptr, PayrollDocWindow(*this));
    dlg.m_strMonth = choice.strMonth;
    dlg.m_strFormat = choice.strFormat;
    dlg.m_arrDepartments = choice.departments;
    if (dlg.exec() != QDialog::Accepted)
        return false;
    choice = {dlg.m_strMonth, dlg.m_strFormat, dlg.m_arrDepartments};
    return true;
}
