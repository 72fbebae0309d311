#pragma once

#include <QString>

// Caret positions in a text counted in GBK bytes, as the grid counts them: a
// Chinese character takes two bytes and no position falls inside one.

// The first character boundary at or after nPos, at most the text's length.
int GbkSnapForward(const QString& strText, int nPos);
// The boundary before nPos (0 at the start) and after it (the length at the end).
int GbkPrevBoundary(const QString& strText, int nPos);
int GbkNextBoundary(const QString& strText, int nPos);
bool IsGbkBoundary(const QString& strText, int nPos);
// The characters between the byte positions nFrom and nTo, both boundaries.
QString GbkMid(const QString& strText, int nFrom, int nTo);
