#include "app/GzProduct.h"

void CGzProduct::CreateDataTypes()
{
    // Neither module is built yet: the payroll module's CGzDataType and the
    // report module's CBbDataType are created and initialised here, in that order.
}

std::unique_ptr<CQkDataTypeUi> CGzProduct::CreateModuleUi(CQkDataType& /*type*/) const
{
    return nullptr;
}
