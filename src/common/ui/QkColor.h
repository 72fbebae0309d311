#pragma once

#include <QColor>

// The colour the report view paints a selected cell's colours with: with bKeep
// the colour itself; otherwise one of the 16 standard palette colours maps to
// its opposite, and any other colour gives the window-text colour.
QColor GetInverseColor(const QColor& color, bool bKeep);
