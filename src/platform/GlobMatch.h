#pragma once

#include <QString>

// SQLite's GLOB, with case: '*' any run, '?' one character, '[set]' one of
// the set (ranges a-z, '^' in front negates, a ']' first is itself); a set
// without its ']' matches nothing. Every element but '*' takes exactly one
// character, so on a mismatch only the latest '*' takes one more: time is
// bounded by the product of the lengths, where the engine's own matcher
// backtracks over every '*' in turn and takes time exponential in their
// number.
bool GlobMatch(const QString& strText, const QString& strPattern);
