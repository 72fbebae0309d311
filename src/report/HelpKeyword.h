#pragma once

#include <QString>

// The word F1 looks up in a cell's text with the caret at nCaret: "#" when a
// '#' stands left of the caret or starts the name; else the name (from its
// first letter to the next '(', ')', '*', '+', '-' or '/') that the caret
// stands in or after; empty when no letter is met. So F1 inside a fetch
// formula looks up the function name around the caret.
QString GetHelpKeyword(const QString& strText, int nCaret);
