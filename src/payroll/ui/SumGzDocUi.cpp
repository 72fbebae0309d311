/*
 * Ties the salary summary to the main window: the year comes from its year file, and loading runs
 * under a wait box. Without a module context the dialog gets no placement store and no limits from
 * rights.
 */
#include "payroll/ui/SumGzDocUi.h"

#include "common/ui/WaitBox.h"
#include "payroll/ui/GzSumParamDlg.h"
#include "payroll/ui/PayrollDocParts.h"
#include "module/QkYearFile.h"
#include "platform/Database.h"
#include "module/QkModuleContext.h"

void CSumGzDocUi::LoadParameters()
{
    CSumGzDoc::LoadParameters();
    if (CQkModuleContext* pContext = PayrollDocContext(*this))
        SetYear(pContext->YearFile().GetYear());
}

void CSumGzDocUi::LoadData()
{
    CWaitBox wait;
    CSumGzDoc::LoadData();
}

bool CSumGzDocUi::AskChoice(GzSumChoice& choice)
{
    CQkModuleContext* pContext = PayrollDocContext(*this);
    CGzSumParamDlg dlg(Db(), pContext ? &pContext->Placements() : nullptr, PayrollDocWindow(*this));
    // Set before exec, so the limits hold as soon as the list can be used.
    LimitDeptListToRights(*dlg.deptList(), pContext);
    dlg.m_strMonth = choice.strMonth;
    dlg.m_strFormat = choice.strFormat;
    dlg.m_arrDepartments = choice.departments;
    if (dlg.exec() != QDialog::Accepted)
        return false;
    // Reached only after Accepted; a cancel keeps the earlier choice.
    choice = {dlg.m_strMonth, dlg.m_strFormat, dlg.m_arrDepartments};
    return true;
}
