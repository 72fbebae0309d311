#pragma once

#include "app/GzApp.h"
#include "report/BbDataType.h"
#include "module/ui/QkDataTypeUi.h"

#include <memory>

// The payroll product as it runs: CGzApp's identity with the product's
// modules, the payroll module and then the report module (their tab order).
// They are made here because only this folder sees both the payroll and the
// report folders, which never use each other. A module's rules are made by
// CreateDataTypes before the main window exists, its widget side by
// CreateModuleUi once the window asks for it.
class CGzProduct : public CGzApp
{
public:
    void CreateDataTypes() override;
    // The widget side of a module CreateDataTypes made; null for the base's.
    std::unique_ptr<CQkDataTypeUi> CreateModuleUi(CQkDataType& type) const;

private:
    CBbDataType m_report;
};
