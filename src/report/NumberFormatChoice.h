#pragma once

#include "report/QkbbData.h"

#include <QString>
#include <QStringList>

// What the cell number format dialog knows apart from its widgets: the least
// and most decimals (0 <= least <= most <= 6), number or text, and whether
// the format is kept as it is.
class NumberFormatChoice
{
public:
    static constexpr int kMaxDecimals = 6;

    // From the queried pair (first negative: a text cell) and whether every
    // cell of the selection has it; a mixed selection starts kept.
    NumberFormatChoice(int nFirst, int nSecond, bool bUniform);

    // Spin steps; false (a beep) for a refused one.
    bool StepMin(bool bUp);
    bool StepMax(bool bUp);
    void SetKeep(bool bKeep);
    void SetText(bool bText);

    // The pair OK writes: (-1, 0) for text; meaningless while kept.
    BbPair Result() const;
    // The lines of the preview.
    QStringList PreviewLines() const;
    // "%d 位小数".
    static QString DecimalsText(int n);

    int nMinDecimals = 0;
    int nMaxDecimals = 0;
    bool bUniform = true;
    bool bKeep = false;
    bool bText = false;
    bool bSpinsEnabled = true;
};
