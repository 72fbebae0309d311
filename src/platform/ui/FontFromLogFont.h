#pragma once

#include "platform/LogFont.h"

#include <QFont>

// The Qt font for a stored font description, nPixelHeight device pixels high
// (the caller converts the description's height unit). Face, weight, italic,
// underline and strike-out carry over; a face the system lacks falls back
// through fontconfig to one that has the characters.
QFont FontFromLogFont(const LogFont& lf, int nPixelHeight);
