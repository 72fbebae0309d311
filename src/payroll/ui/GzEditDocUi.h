#pragma once

#include "payroll/GzEditDoc.h"

// The salary table as the program opens it: its year comes from the login
// environment and its choice from dialog 910, which offers to copy a month's
// employees only in the editing types. Loading and saving run under the
// please-wait box.
class CGzEditDocUi : public CGzEditDoc
{
    Q_OBJECT

public:
    void LoadParameters() override;
    void LoadData() override;

protected:
    bool AskChoice(GzTableChoice& choice) override;
    void RunWaiting(const std::function<void()>& work) override;
};
