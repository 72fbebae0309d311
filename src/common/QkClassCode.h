#pragma once

#include <QChar>
#include <QString>

// Hierarchical codes such as 1-2-15: digit groups joined by a separator.

// The code before its last separator; empty when it has none.
QString GetParentCode(const QString& code, QChar cSep);

// True when code holds only digits and separators, no empty group, no group
// after the first beginning with "0", and (nMaxSeps >= 0) at most nMaxSeps
// separators. The empty code is valid.
bool IsValidClassCode(const QString& code, int nMaxSeps, QChar cSep);
