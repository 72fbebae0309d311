#pragma once

#include "platform/ui/ChildFrame.h"

// The document window of the form and report modules: shown maximised whenever
// it is activated, and with the context-help command.
class CQkChildFrm : public ChildFrame
{
    Q_OBJECT

public:
    explicit CQkChildFrm(QWidget* pParent = nullptr);

    int m_nIDResource = 0; // resource id a derived frame builds its bars from
};
