/*
 * The Qt range is opened to nine digits either way, so typed numbers pass unclamped, while stepBy
 * and stepEnabled apply the narrower arrow range and InRange tests the text against it.
 */
#include "common/ui/QkSpinBox.h"

#include <algorithm>

namespace {
// What may be typed at all: nine digits, with a sign.
constexpr int kTypedLimit = 999999999;
} // namespace

CQkSpinBox::CQkSpinBox(QWidget* pParent) : QSpinBox(pParent)
{
    setRange(-kTypedLimit, kTypedLimit);
    setValue(m_nLow);
}

void CQkSpinBox::SetArrowRange(int nLow, int nHigh)
{
    m_nLow = nLow;
    m_nHigh = std::max(nLow, nHigh);
}

bool CQkSpinBox::InRange() const
{
    const int n = cleanText().toInt();
    return n >= m_nLow && n <= m_nHigh;
}

void CQkSpinBox::stepBy(int nSteps)
{
    const qint64 nTarget = qint64(value()) + nSteps;
    // With the range 0 to 99, a typed 500 steps down to 99, not 499. The sum is made in 64 bits,
    // so it cannot overflow.
    setValue(int(std::clamp(nTarget, qint64(m_nLow), qint64(m_nHigh))));
    selectAll();
}

QAbstractSpinBox::StepEnabled CQkSpinBox::stepEnabled() const
{
    if (isReadOnly())
        return StepNone;
    StepEnabled steps = StepNone;
    if (value() > m_nLow)
        steps |= StepDownEnabled;
    if (value() < m_nHigh)
        steps |= StepUpEnabled;
    return steps;
}
