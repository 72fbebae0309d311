#pragma once

#include "shell/QkApp.h"

#include <memory>

class CGzDataType;

// The payroll product: its identity, data-format version and modules.
class CGzApp : public CQkApp
{
public:
    CGzApp();
    ~CGzApp() override;
    void SetIdentity() override;
    int GetDbMinorVersion() const override { return CQkApp::GetDbMinorVersion() + 4; }
    // Creates and registers the payroll module (tab 工资); the product adds
    // the report module after it.
    void CreateDataTypes() override;

    CGzDataType* PayrollType() const { return m_pPayroll.get(); }

private:
    std::unique_ptr<CGzDataType> m_pPayroll;
};
