#include "platform/ui/FontFromLogFont.h"

#include <QFontMetrics>
#include <QPainter>
#include <QtGlobal>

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
    QFont font = painter.font();
    const auto advance = [&] { return QFontMetrics(font, painter.device()).horizontalAdvance(strText); };
    const int nAdvance = advance();
    if (nAdvance <= nWidth || font.pixelSize() <= 1)
        return;
    // Widths grow about in step with the size; hinting may want a step more.
    font.setPixelSize(qMax(1, int(qint64(font.pixelSize()) * qMax(nWidth, 0) / nAdvance)));
    while (font.pixelSize() > 1 && advance() > nWidth)
        font.setPixelSize(font.pixelSize() - 1);
    painter.setFont(font);
}
