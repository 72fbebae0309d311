#include "platform/ui/FontFromLogFont.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtGlobal>

#include <algorithm>
#include <cmath>

QFont FontFromLogFont(const LogFont& lf, int nPixelHeight)
{
    QFont font(lf.lfFaceName);
    font.setPixelSize(qMax(1, nPixelHeight));
    font.setWeight(lf.lfWeight <= 0 ? QFont::Normal : QFont::Weight(qBound(1, lf.lfWeight, 1000)));
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    return font;
}

void ShrinkFontToFit(QPainter& painter, const QString& strText, int nWidth)
{
    const double dWidth = QFontMetricsF(painter.font(), painter.device()).horizontalAdvance(strText);
    if (strText.isEmpty() || nWidth <= 0 || dWidth <= nWidth)
        return;
    QFont font = painter.font();
    const bool bPixels = font.pixelSize() > 0;
    double dSize = (bPixels ? font.pixelSize() : font.pointSizeF()) * nWidth / dWidth;
    // Glyph widths do not scale exactly with the size: step down until it fits.
    for (int i = 0; i < 20 && dSize >= 1.0; ++i, dSize *= 0.97) {
        if (bPixels)
            font.setPixelSize(std::max(1, int(std::floor(dSize))));
        else
            font.setPointSizeF(dSize);
        if (QFontMetricsF(font, painter.device()).horizontalAdvance(strText) <= nWidth)
            break;
    }
    painter.setFont(font);
}
