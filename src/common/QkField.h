#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

// Fields of separated texts and the tab-and-newline table text that grids and
// reports put on the clipboard.

// Separators + 1 (1 for the empty text). A non-null quote toggles an
// inside-quotes state in which separators don't count.
int CountFields(const QString& text, QChar cSep, QChar cQuote = QChar());

// Field nIndex (0-based), separators counted as in CountFields; quotes stay in
// the field. The empty text when there is no such field.
QString GetField(const QString& text, int nIndex, QChar cSep, QChar cQuote = QChar());

// Rows (lines after normalising CR LF, LF CR and CR, a last line without a
// line break counting, an empty rest after the last break not; at least 1) and
// columns (tab fields of the first line) of a table text.
void GetTableTextSize(const QString& text, int& nRows, int& nCols);

// Cell (nRow, nCol), both 0-based, of a table text.
QString GetTableTextCell(const QString& text, int nRow, int nCol);

// Every cell of a table text, rows of tab fields, read in one pass: a missing
// cell is the empty text, as GetTableTextCell gives it.
QList<QStringList> GetTableTextCells(const QString& text);
