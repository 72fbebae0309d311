#pragma once

#include "platform/ui/CancelBox.h"

// The box standing while a view's pages go to the printer: the job's name,
// its printer or file, the page being printed and 取消, which stops the run
// before the next page.
class PrintingBox : public CancelBox
{
    Q_OBJECT

public:
    PrintingBox(const QString& strJob, const QString& strTarget, QWidget* pParent = nullptr);

    // Shows nPage as the page being printed and lets pending events through;
    // false once the clerk has cancelled.
    bool Continue(int nPage);
};
