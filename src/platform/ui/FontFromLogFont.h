#pragma once

#include "platform/LogFont.h"

#include <QFont>

class QPainter;
class QString;

// The Qt font for a stored font description, nPixelHeight device pixels high
// (the caller converts the description's height unit). Face, weight, italic,
// underline and strike-out carry over; a face the system lacks falls back
// through fontconfig to one that has the characters.
QFont FontFromLogFont(const LogFont& lf, int nPixelHeight);

// Makes the painter's font smaller where strText is wider than nWidth device
// units in it, so the whole text fits that width; a text that fits keeps it.
void ShrinkFontToFit(QPainter& painter, const QString& strText, int nWidth);

// Draws strText with its baseline starting at (x, y), as QPainter::drawText
// does. A print preview records its pages to draw them scaled, and that
// draws a bold regular when the font has no bold face of its own and gets
// its bold by emboldening (the usual Chinese fonts); there such a text is
// drawn as its outline, stroked as wide as the emboldening makes it.
void DrawPrintText(QPainter& painter, int x, int y, const QString& strText);
