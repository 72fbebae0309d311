/*
 * Adds the report module behind the payroll module and picks each module's widget side, matching
 * payroll by object identity and the report by type number.
 */
#include "app/ui/GzProduct.h"

#include "payroll/GzDataType.h"
#include "payroll/ui/GzDataTypeUi.h"
#include "report/ui/BbDataTypeUi.h"

void CGzProduct::CreateDataTypes()
{
    // The payroll module first, then the report module: their tab order.
    CGzApp::CreateDataTypes();
    // Initialised before it is registered, as the payroll module is.
    m_report.Initialize(*this);
    AddDataType(&m_report);
}

std::unique_ptr<CQkDataTypeUi> CGzProduct::CreateModuleUi(CQkDataType& type) const
{
    if (&type == PayrollType())
        return std::make_unique<CGzDataTypeUi>(type);
    if (type.m_nType == CBbDataType::kType)
        return std::make_unique<CBbDataTypeUi>(type);
    return nullptr;
}
