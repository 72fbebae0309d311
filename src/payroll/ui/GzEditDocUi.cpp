/*
 * Adds what the salary table needs from the running program: the year of the open file, the wait
 * box around long work and the dialog for the choice. The overrides of loading call the base class
 * and leave the work itself to it.
 */
#include "payroll/ui/GzEditDocUi.h"

#include "common/ui/WaitBox.h"
#include "payroll/GzDataType.h"
#include "payroll/ui/GzDeptMonthDlg.h"
#include "payroll/ui/PayrollDocParts.h"
#include "module/QkYearFile.h"
#include "platform/Database.h"
#include "module/QkModuleContext.h"

void CGzEditDocUi::LoadParameters()
{
    CGzEditDoc::LoadParameters();
    // Without a module context the year stays as the base class left it.
    if (CQkModuleContext* pContext = PayrollDocContext(*this))
        SetYear(pContext->YearFile().GetYear());
}

void CGzEditDocUi::LoadData()
{
    CWaitBox wait;
    CGzEditDoc::LoadData();
}

// The box is gone before the save says what it could not store.
void CGzEditDocUi::RunWaiting(const std::function<void()>& work)
{
    CWaitBox wait;
    work();
}

bool CGzEditDocUi::AskChoice(GzTableChoice& choice)
{
    CQkModuleContext* pContext = PayrollDocContext(*this);
    CGzDeptMonthDlg dlg(Db(), pContext ? &pContext->Placements() : nullptr, PayrollDocWindow(*this));
    LimitDeptListToRights(*dlg.deptList(), pContext);
    dlg.m_strMonth = choice.strMonth;
    dlg.m_strFormat = choice.strFormat;
    dlg.m_arrDepartments = choice.departments;
    // The copy needs an editing type, a context and the right of the copy command; without a
    // context it is not offered.
    dlg.m_bOfferCopy =
        IsEditingType(Flag()) && pContext &&
        pContext->HasModuleRight(CGzDataType::kType, QString::fromLatin1(CGzDataType::kCopyMonthRight));
    // A cancel returns before choice is written, so the caller keeps its earlier one.
    if (dlg.exec() != QDialog::Accepted)
        return false;
    choice = {dlg.m_strMonth, dlg.m_strFormat, dlg.m_arrDepartments};
    return true;
}
