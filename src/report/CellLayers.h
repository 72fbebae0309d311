#pragma once

#include <QByteArray>
#include <QList>

class CQkbbData;

// The four layers of a cell string (parts joined by CELL_PART_SEPARATOR,
// inline codes only in part 0) read and written, alone or across a report.
// Texts are GBK bytes.
namespace CellLayers {
// Layer nLayer of cell. Formatted: part 0 for layer 0 or an empty layer,
// else the layer behind part 0's leading codes. Plain: a non-empty layer
// other than 0 as it is, else part 0 without its codes.
QByteArray GetLayerText(const QByteArray& cell, int nLayer, bool bFormatted);
// Part nLayer without codes.
QByteArray GetLayerPlainText(const QByteArray& cell, int nLayer);
// text behind the codes that lead source.
QByteArray AddLeadingCodes(const QByteArray& source, const QByteArray& text);
// Part nLayer of cell becomes text (without codes but in part 0, and never
// with the separator byte). A cell with a mother text keeps no child text,
// and typing a mother text into such a cell drops its child part; the other
// parts stay byte for byte.
void SetLayerPart(QByteArray& cell, const QByteArray& text, int nLayer);

// Cell (nCol, nRow) of d: layer nLayer behind part 0's leading codes (part 0
// itself for layer 0).
QByteArray GetCellLayerText(const CQkbbData& d, int nCol, int nRow, int nLayer);
// The text a pane shows for the cell in layer nLayer (GetLayerText); with
// bNumber a number in a cell of a number format is formatted.
QByteArray GetCellShowText(const CQkbbData& d, int nCol, int nRow, int nLayer, bool bFormatted, bool bNumber);
// SetLayerPart on the cell; nothing for a cell outside the report.
void SetCellLayerText(CQkbbData& d, int nCol, int nRow, const QByteArray& text, int nLayer);
// Every cell's layer nLayer from texts, part 0 keeping its leading codes;
// nothing when the count differs from the report's cells.
void SetLayerTexts(CQkbbData& d, const QList<QByteArray>& texts, int nLayer);
} // namespace CellLayers
