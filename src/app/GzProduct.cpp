#include "app/GzProduct.h"

#include "payroll/GzDataType.h"
#include "payroll/ui/GzDataTypeUi.h"

void CGzProduct::CreateDataTypes()
{
    // The report module's CBbDataType is created and initialised after the
    // payroll module, here, once its widget side exists.
    CGzApp::CreateDataTypes();
}

std::unique_ptr<CQkDataTypeUi> CGzProduct::CreateModuleUi(CQkDataType& type) const
{
    if (&type == PayrollType())
        return std::make_unique<CGzDataTypeUi>(type);
    return nullptr;
}
