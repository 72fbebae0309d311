#pragma once

#include "shell/QkApp.h"

// The payroll product: its identity, data-format version and modules.
class CGzApp : public CQkApp
{
public:
    CGzApp();
    void SetIdentity() override;
    int GetDbMinorVersion() const override { return CQkApp::GetDbMinorVersion() + 4; }
};
