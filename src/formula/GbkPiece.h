#pragma once

#include <QString>

// Pieces of a text by GBK byte positions, clamped as the framework's string
// pieces are: a negative start or count counts as 0, a count past the end
// stops at the end. A two-byte character cut by either end of the piece is
// left out, so no half character remains.

// nCount bytes from byte nStart (0-based).
QString MidGbkBytes(const QString& text, int nStart, int nCount);

// The last nCount bytes.
QString RightGbkBytes(const QString& text, int nCount);
