#include "platform/ui/FontFromLogFont.h"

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
