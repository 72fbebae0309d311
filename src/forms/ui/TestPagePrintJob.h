#pragma once

#include "common/ui/QkPrintJob.h"

// The coordinate chart of the special print settings: a grid of squares 50
// device units apart with their positions written along the left and top
// edges, in the printer's own units, so that the operator can measure where
// the printer puts a field on his pre-printed paper.
class CTestPagePrintJob : public CQkPrintJob
{
protected:
    void OnPrint(PrintContext* pDC, PrintInfo* pInfo) override;
};
