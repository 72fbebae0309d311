#pragma once

#include "payroll/SumGzDoc.h"

// The salary summary as the program opens it: the year from the login
// environment, the choice from dialog 913, the rows loaded under the
// please-wait box.
class CSumGzDocUi : public CSumGzDoc
{
    Q_OBJECT

public:
    void LoadParameters() override;
    void LoadData() override;

protected:
    bool AskChoice(GzSumChoice& choice) override;
};
