#pragma once

#include <QByteArray>
#include <QString>

// GBK cell bytes to and from the texts that SQL values carry, with a fast
// path for the many ASCII-only cells of a report.
QString CellBytesToText(const QByteArray& bytes);
QByteArray TextToCellBytes(const QString& text);

// The text without its trailing blanks, as the report tables' rtrim reads.
QString RightTrimmed(const QString& text);

// The cell name of 0-based (nRow, nCol), such as "B3".
QString CellName(int nRow, int nCol);
