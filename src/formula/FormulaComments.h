#pragma once

#include <QString>

// Comments, notes and labels of formula texts. A marker counts only outside
// double quotes; each function leaves the text unchanged and returns false
// when a quote is never closed.

// Cuts the text at the first "//" (line breaks do not end it).
bool RemoveLineComments(QString& text);

// Removes every "/*" with all up to and including the next "*/" (the rest of
// the text when there is none); nothing takes its place. With bNotes the same
// for "{" ... "}", and the last note's text goes to strNote (unchanged when
// there is none).
bool RemoveBlockComments(QString& text, bool bNotes, QString& strNote);

// A leading label, one or two digits and ":" after leading blanks, is removed
// with those blanks and its number returned; otherwise 0 and the text stays.
int TakeFormulaLabel(QString& text);
