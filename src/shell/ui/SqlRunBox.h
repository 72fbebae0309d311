#pragma once

#include "platform/ui/CancelBox.h"

#include <QElapsedTimer>

// The box standing while an operator's SQL statement runs; 取消 (or Escape)
// stops the statement, which may otherwise run without end.
class CSqlRunBox : public CancelBox
{
    Q_OBJECT

public:
    explicit CSqlRunBox(QWidget* pParent = nullptr);

    // Asked between the statement's steps: lets pending events through at
    // most every tenth of a second; true once the clerk has stopped the run.
    bool Stopped();

private:
    QElapsedTimer m_sinceEvents;
};
