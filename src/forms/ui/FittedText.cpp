/*
 * Shrinks a painter's font to a given width, measuring on the painter's own device.
 */
#include "forms/ui/FittedText.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

void FitFontToWidth(QPainter& painter, const QString& strText, int nRoom)
{
    const double dWidth = QFontMetricsF(painter.font(), painter.device()).horizontalAdvance(strText);
    if (strText.isEmpty() || nRoom <= 0 || dWidth <= nRoom)
        return;
    QFont font = painter.font();
    // A QFont set in points reports a pixel size of -1, so the unit in use is kept.
    const bool bPixels = font.pixelSize() > 0;
    // At size 12, a text 200 wide with room for 150 starts at 9.
    double dSize = (bPixels ? font.pixelSize() : font.pointSizeF()) * nRoom / dWidth;
    // Glyph widths do not scale exactly with the size: step down until it fits.
    for (int i = 0; i < 20 && dSize >= 1.0; ++i, dSize *= 0.97) {
        if (bPixels)
            font.setPixelSize(std::max(1, int(std::floor(dSize))));
        else
            font.setPointSizeF(dSize);
        if (QFontMetricsF(font, painter.device()).horizontalAdvance(strText) <= nRoom)
            break;
    }
    painter.setFont(font);
}
