#include "payroll/ui/GzDataTypeUi.h"

#include "payroll/PayrollCommandIds.h"
#include "payroll/ui/GzCodeLengthDlg.h"
#include "payroll/ui/GzCopyMonthDlg.h"
#include "payroll/ui/GzDeptEmployeeDlg.h"
#include "payroll/ui/GzFormatItemDlg.h"
#include "shell/QkApp.h"
#include "shell/QkDataType.h"
#include "shell/ui/QkMainFrm.h"

CGzDataTypeUi::CGzDataTypeUi(CQkDataType& type) : CFormDataTypeUi(type)
{
    addSettingsCommand(PayrollCmd::FormatsAndItems, QStringLiteral("01"), [](CQkApp& app) {
        CGzFormatItemDlg dlg(app.m_env.GetDatabase(), &app.m_placements);
        dlg.exec();
    });
    addSettingsCommand(PayrollCmd::DepartmentsAndEmployees, QStringLiteral("02"), [](CQkApp& app) {
        CGzDeptEmployeeDlg dlg(app.m_env.GetDatabase(), &app.m_placements);
        dlg.exec();
    });
    addSettingsCommand(PayrollCmd::EmployeeCodeLength, QStringLiteral("03"), [](CQkApp& app) {
        CGzCodeLengthDlg dlg(app.m_env.GetDatabase());
        dlg.exec();
    });
    addSettingsCommand(PayrollCmd::CopyPastMonth, QStringLiteral("07"), [](CQkApp& app) {
        CGzCopyMonthDlg dlg(app.m_env.GetDatabase());
        dlg.exec();
    });
}

void CGzDataTypeUi::addSettingsCommand(int nId, const QString& strRight, std::function<void(CQkApp&)> open)
{
    addModuleCommand(nId, strRight, [this, strRight, open = std::move(open)] {
        CQkMainFrm* pFrame = Frame();
        if (!pFrame || !pFrame->App().HasModuleRight(DataType().m_nType, strRight) ||
            pFrame->IsDocumentOpen())
            return;
        open(pFrame->App());
    });
}

QList<CommandItem> CGzDataTypeUi::GetSettingsMenu() const
{
    return {{PayrollCmd::FormatsAndItems, QStringLiteral("格式和项目 ...")},
            {PayrollCmd::DepartmentsAndEmployees, QStringLiteral("部门和员工 ...")},
            {PayrollCmd::EmployeeCodeLength, QStringLiteral("员工代码长度...")},
            {},
            {PayrollCmd::CopyPastMonth, QStringLiteral("复制往月工资信息")}};
}
