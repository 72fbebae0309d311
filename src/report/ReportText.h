#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// GBK cell bytes to and from the texts that SQL values carry, with a fast
// path for the many ASCII-only cells of a report.
QString CellBytesToText(QByteArrayView bytes);
QByteArray TextToCellBytes(const QString& text);

// The text without its trailing blanks, as the report tables' rtrim reads.
QString RightTrimmed(const QString& text);

// The cell name of 0-based (nRow, nCol), such as "B3".
QString CellName(int nRow, int nCol);

// The name of a cell's text layer (0..3) for the operator, such as "审核公式".
QString LayerName(int nLayer);

// IsNumberText(text, -1, -1) and StrToDouble(text) at a fraction of their
// cost, for texts read cell by cell: an optional "-", digits and at most one
// point; the value of such a text, 0 for any other text or one beyond a double.
bool IsCellNumber(QStringView text);
double CellNumber(const QString& text);
