/*
 * Adds the user interface to the pay slip document: the year of the open year file, a wait box
 * while loading, and the dialog that asks for month, format and department.
 */
#include "payroll/ui/GzSheetDocUi.h"

#include "common/ui/WaitBox.h"
#include "payroll/ui/GzDeptList.h"
#include "payroll/ui/GzDeptMonthDlg.h"
#include "payroll/ui/PayrollDocParts.h"
#include "module/QkYearFile.h"
#include "platform/Database.h"
#include "module/QkModuleContext.h"

void CGzSheetDocUi::LoadParameters()
{
    CGzSheetDoc::LoadParameters();
    // Runs after the base has loaded its parameters, so the year file's year wins; without a
    // context the base's year stays.
    if (CQkModuleContext* pContext = PayrollDocContext(*this))
        SetYear(pContext->YearFile().GetYear());
}

void CGzSheetDocUi::LoadData()
{
    CWaitBox wait;
    CGzSheetDoc::LoadData();
}

bool CGzSheetDocUi::AskChoice(GzTableChoice& choice)
{
    CQkModuleContext* pContext = PayrollDocContext(*this);
    CGzDeptMonthDlg dlg(Db(), pContext ? &pContext->Placements() : nullptr, PayrollDocWindow(*this));
    LimitDeptListToRights(*dlg.deptList(), pContext);
    dlg.deptList()->m_bMultiOpen = false;
    dlg.m_bOfferCopy = false;
    // The dialog starts from the previous choice, and cancelling leaves choice untouched.
    dlg.m_strMonth = choice.strMonth;
    dlg.m_strFormat = choice.strFormat;
    dlg.m_arrDepartments = choice.departments;
    if (dlg.exec() != QDialog::Accepted)
        return false;
    choice = {dlg.m_strMonth, dlg.m_strFormat, dlg.m_arrDepartments};
    return true;
}
