#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// Splitting a function's argument text at its top-level commas: commas inside
// double quotes or inside brackets of either kind do not split. Positions are
// character positions in the text.

// 0 for a text that is empty or only blanks, else the top-level commas + 1.
int CountFormulaArgs(QStringView args);

// The argument with the 0-based index, exactly as written; nStart and nEnd are
// its first position and the position of the comma that closes it (or the
// text's length). Beyond the last argument: the empty text and nStart -1.
QString GetFormulaArg(QStringView args, int nIndex, int& nStart, int& nEnd);

// Every argument, as GetFormulaArg gives them one by one; none for a blank
// text.
QStringList SplitFormulaArgs(QStringView args);

// True when text holds nothing but blanks, tabs and line breaks.
bool IsBlankText(QStringView text);
