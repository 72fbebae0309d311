#pragma once

#include <QSpinBox>

// A number edit with arrows whose range bounds only what the arrows and the
// Up and Down keys produce. A number the operator types stays as typed, in
// or out of the range, so that the dialog's check can refuse it with its own
// message and leave it for correcting; QSpinBox would drop the keystroke or
// pull the number into its range without a word.
class CQkSpinBox : public QSpinBox
{
    Q_OBJECT

public:
    explicit CQkSpinBox(QWidget* pParent = nullptr);

    // The range of the arrows, which the dialog's check holds the number to
    // (a high end below the low one counts as the low one). The number shown
    // is left as it is.
    void SetArrowRange(int nLow, int nHigh);
    int Low() const { return m_nLow; }
    int High() const { return m_nHigh; }
    // The text read as an integer (empty text counts as 0) within the range.
    bool InRange() const;

protected:
    void stepBy(int nSteps) override;
    StepEnabled stepEnabled() const override;

private:
    int m_nLow = 0;
    int m_nHigh = 99;
};
