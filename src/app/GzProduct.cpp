#include "app/GzProduct.h"

#include "report/ui/BbDataTypeUi.h"

void CGzProduct::CreateDataTypes()
{
    // The payroll module's CGzDataType is created and initialised first.
    m_report.Initialize();
}

std::unique_ptr<CQkDataTypeUi> CGzProduct::CreateModuleUi(CQkDataType& type) const
{
    if (type.m_nType == CBbDataType::kType)
        return std::make_unique<CBbDataTypeUi>(type);
    return nullptr;
}
