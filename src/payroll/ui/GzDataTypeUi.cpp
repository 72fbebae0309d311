/*
 * Ties the payroll module's dialogs, documents and views to the module frame. The constructor
 * registers the settings commands, each as a command id, a right and a function that opens one
 * modal dialog on the database of the open year file. addSettingsCommand wraps that function in
 * tests made when the command runs, so a right or an open document counts as it stands then.
 * GetSettingsMenu takes its entries from the command catalog, and RegisterFormTypes pairs document
 * classes with view classes in templates and takes their shortcuts from the same catalog.
 */
#include "payroll/ui/GzDataTypeUi.h"

#include "payroll/GzDataType.h"
#include "payroll/PayrollCommandIds.h"
#include "payroll/ui/GzCodeLengthDlg.h"
#include "payroll/ui/GzCopyMonthDlg.h"
#include "payroll/ui/GzDeptEmployeeDlg.h"
#include "payroll/ui/GzDeptList.h"
#include "payroll/ui/GzEmployeeList.h"
#include "payroll/ui/PayrollDocParts.h"
#include "payroll/ui/GzEditDocUi.h"
#include "payroll/ui/GzEditView.h"
#include "payroll/ui/GzFormatItemDlg.h"
#include "payroll/ui/GzSheetDocUi.h"
#include "payroll/ui/GzSheetView.h"
#include "payroll/ui/GzSignalSheetDocUi.h"
#include "payroll/ui/GzSignalSheetView.h"
#include "payroll/ui/GzTaxRatesDlg.h"
#include "payroll/ui/SumGzDocUi.h"
#include "payroll/ui/SumGzView.h"
#include "common/QkCommandIds.h"
#include "forms/ui/QkDocTemplate.h"
#include "module/QkDataType.h"
#include "module/QkYearFile.h"
#include "platform/Database.h"
#include "module/QkModuleContext.h"
#include "platform/CommandCatalog.h"
#include "module/ui/QkModuleFrame.h"

namespace {
const CommandCatalog& payrollCommands()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers.
    static const CommandCatalog kCatalog{PayrollCmd::kAll, PayrollCmd::kShown};
    return kCatalog;
}

// Every payroll table shows the template of the salary format it opens with,
// and the formats are numbered 1 to 9.
constexpr int kFormats = 9;
} // namespace

CGzDataTypeUi::CGzDataTypeUi(CQkDataType& type) : CFormDataTypeUi(type)
{
    addSettingsCommand(PayrollCmd::FormatsAndItems, QStringLiteral("01"), [](CQkModuleContext& context) {
        CGzFormatItemDlg dlg(context.YearFile().GetDatabase(), &context.Placements());
        dlg.exec();
    });
    addSettingsCommand(PayrollCmd::DepartmentsAndEmployees, QStringLiteral("02"),
                       [](CQkModuleContext& context) {
                           // Both flags have to be set before exec. The department list starts
                           // with clearing allowed and asks its flag whenever the command is
                           // tested, so the operator's right takes effect there only through this
                           // assignment.
                           CGzDeptEmployeeDlg dlg(context.YearFile().GetDatabase(), &context.Placements());
                           dlg.deptList()->m_bMayClearValues = MayClearValues(&context);
                           dlg.employeeList()->m_bMayClearValues = MayClearValues(&context);
                           dlg.exec();
                       });
    addSettingsCommand(PayrollCmd::EmployeeCodeLength, QStringLiteral("03"), [](CQkModuleContext& context) {
        CGzCodeLengthDlg dlg(context.YearFile().GetDatabase());
        dlg.exec();
    });
    // The right is a constant of CGzDataType because CGzEditDocUi::AskChoice tests the same one
    // before dialog 910 may offer a copy.
    addSettingsCommand(PayrollCmd::CopyPastMonth, QString::fromLatin1(CGzDataType::kCopyMonthRight),
                       [](CQkModuleContext& context) {
                           CGzCopyMonthDlg dlg(context.YearFile().GetDatabase());
                           dlg.exec();
                       });
    addSettingsCommand(PayrollCmd::TaxRates, QStringLiteral("10"), [](CQkModuleContext& context) {
        CGzTaxRatesDlg dlg(context.YearFile().GetDatabase());
        dlg.exec();
    });
}

void CGzDataTypeUi::addSettingsCommand(int nId, const QString& strRight,
                                       std::function<void(CQkModuleContext&)> open)
{
    // The handler outlives this call. It therefore holds its own copy of strRight, which may refer
    // to a temporary of the constructor, and takes over the function by move.
    addModuleCommand(nId, strRight, [this, strRight, open = std::move(open)] {
        CQkModuleFrame* pFrame = Frame();
        // The frame is tested first because IsDocumentOpen is called through it; without a frame
        // the command does nothing.
        if (!pFrame || !Context().HasModuleRight(DataType().m_nType, strRight) || pFrame->IsDocumentOpen())
            return;
        open(Context());
    });
}

QList<CommandItem> CGzDataTypeUi::GetSettingsMenu() const
{
    return payrollCommands().menu({PayrollCmd::FormatsAndItems, PayrollCmd::DepartmentsAndEmployees,
                                   PayrollCmd::EmployeeCodeLength, 0, PayrollCmd::CopyPastMonth,
                                   PayrollCmd::TaxRates});
}

void CGzDataTypeUi::RegisterFormTypes(CQkModuleFrame&)
{
    // Indexed by the position of a flag within its kind, so a kind may have at most as many flags
    // as there are numerals here. In the editing row i = 2 gives flag 178 and the name 工资表编辑(三).
    const QStringList numbers = {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"),
                                 QStringLiteral("四")};
    const struct
    {
        QList<int> flags;
        const char* name;
        const char* desc;
        const char* right;
        int nIcon;
    } kinds[] = {{{145, 177, 178, 179}, "工资表编辑(%1)", "按部门编辑工资表", "0604", 605},
                 {{146, 170, 171, 172}, "工资表查询(%1)", "按部门查询工资表", "0605", 616}};
    // Two kinds with four flags each give eight templates. They share the document and view
    // classes, so the flag is what lets the document tell editing from query later.
    for (const auto& kind : kinds)
        for (int i = 0; i < kind.flags.size(); ++i) {
            const QString strName = QString::fromUtf8(kind.name).arg(numbers[i]);
            auto* pType = CQkDocTemplate::create<CGzEditDocUi, CGzEditView>(CGzDataType::kResourceId, strName,
                                                                            kind.flags[i], false);
            pType->m_nChosenForms = kFormats;
            pType->AddEntry(0, strName, QString::fromUtf8(kind.desc), true, QString::fromUtf8(kind.right),
                            kind.nIcon, false);
            // The query types get the calculate shortcut too; CGzEditView decides by the
            // document's flag whether the command is enabled.
            AddDocTemplate(pType, CGzDataType::kType,
                           payrollCommands().shortcuts({PayrollCmd::CalculateColumns}));
        }
    const QList<ShortcutItem> paging = payrollCommands().shortcuts({QkCmd::PreviousItem, QkCmd::NextItem});
    // The remaining types differ in their classes, flag, right, icon and keys but share the entry
    // settings. The template's own name serves as the entry text, so name and entry cannot drift
    // apart.
    const auto add = [this](CQkDocTemplate* pType, const char* desc, const char* right, int nIcon,
                            const QList<ShortcutItem>& keys) {
        pType->m_nChosenForms = kFormats;
        pType->AddEntry(0, pType->name(), QString::fromUtf8(desc), true, QString::fromUtf8(right), nIcon,
                        false);
        AddDocTemplate(pType, CGzDataType::kType, keys);
    };
    // The annual table shows each employee in his format's template.
    add(CQkDocTemplate::create<CGzSignalSheetDocUi, CGzSignalSheetView>(
            CGzDataType::kResourceId, QStringLiteral("个人年度工资表"), 173, true),
        "查询个人年度工资表", "0609", 632, paging);
    add(CQkDocTemplate::create<CGzSheetDocUi, CGzSheetView>(CGzDataType::kResourceId,
                                                            QStringLiteral("工资发放单"), 148, false),
        "工资发放单", "0608", 626, paging);
    // The summary passes an empty key list and so registers no paging shortcuts, unlike the two
    // types above.
    add(CQkDocTemplate::create<CSumGzDocUi, CSumGzView>(CGzDataType::kResourceId,
                                                        QStringLiteral("工资汇总表"), 147, false),
        "按部门汇总工资表", "0606", 642, {});
}
