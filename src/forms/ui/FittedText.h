#pragma once

class QPainter;
class QString;

// Makes the painter's font smaller, keeping its shape, until strText is at
// most nRoom device pixels wide; a text that fits keeps the font. Printed
// amounts and captions are never cut by their cell: they shrink instead.
void FitFontToWidth(QPainter& painter, const QString& strText, int nRoom);
