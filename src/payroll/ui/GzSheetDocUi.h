#pragma once

#include "payroll/GzSheetDoc.h"

// The pay slips as the program opens them: the year from the login
// environment, the choice from dialog 910 for exactly one department without
// the copy offer, and the slips built under the please-wait box.
class CGzSheetDocUi : public CGzSheetDoc
{
    Q_OBJECT

public:
    void LoadParameters() override;
    void LoadData() override;

protected:
    bool AskChoice(GzTableChoice& choice) override;
};
