#pragma once

#include <QDialog>
#include <QElapsedTimer>

// The box standing while an operator's SQL statement runs. It keeps the
// clerk's clicks and keys from every other window for the run; 取消 (or
// Escape) stops the statement, which may otherwise run without end.
class CSqlRunBox : public QDialog
{
    Q_OBJECT

public:
    explicit CSqlRunBox(QWidget* pParent = nullptr);

    // Asked between the statement's steps: lets pending events through at
    // most every tenth of a second; true once the clerk has stopped the run.
    bool Stopped();

    void reject() override;

private:
    QElapsedTimer m_sinceEvents;
    bool m_bStopped = false;
};
