/*
 * Ties the annual table document to the program's windows: the year comes from the main window's
 * open year file, the choice from a modal dialog, and the base class loads under a wait box.
 */
#include "payroll/ui/GzSignalSheetDocUi.h"

#include "common/ui/WaitBox.h"
#include "payroll/ui/GzSignalSheetOpenDlg.h"
#include "payroll/ui/PayrollDocParts.h"
#include "module/QkModuleContext.h"
#include "module/QkYearFile.h"

void CGzSignalSheetDocUi::LoadParameters()
{
    CGzSignalSheetDoc::LoadParameters();
    if (CQkModuleContext* pContext = PayrollDocContext(*this))
        SetYear(pContext->YearFile().GetYear());
}

void CGzSignalSheetDocUi::LoadData()
{
    CWaitBox wait;
    CGzSignalSheetDoc::LoadData();
}

bool CGzSignalSheetDocUi::AskChoice(GzDwRecord& department, GzMenRecordArray& employees)
{
    CGzSignalSheetOpenDlg dlg(Db(), PayrollDocWindow(*this));
    dlg.m_department = department;
    if (dlg.exec() != QDialog::Accepted)
        return false;
    // Copied back only after Accepted, so a cancelled dialog leaves both of the caller's arguments
    // untouched.
    department = dlg.m_department;
    employees = dlg.m_arrEmployees;
    return true;
}
