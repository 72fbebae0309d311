#pragma once

#include "payroll/GzSignalSheetDoc.h"

// The annual table as the program opens it: department and employees from
// dialog 951, the months loaded under the please-wait box.
class CGzSignalSheetDocUi : public CGzSignalSheetDoc
{
    Q_OBJECT

public:
    void LoadParameters() override;
    void LoadData() override;

protected:
    bool AskChoice(GzDwRecord& department, GzMenRecordArray& employees) override;
};
