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
