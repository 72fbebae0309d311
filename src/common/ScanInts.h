#pragma once

#include <QString>

// Reads up to nCount integers from the start of text as C's sscanf does with
// "%d" repeated: white space before each is skipped, each is an optional sign
// and digits, and reading stops at the first piece that is no number. Values
// not read stay as they were. Returns how many were read.
int ScanInts(const QString& text, int* pValues, int nCount);
