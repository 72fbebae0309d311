/*
 * Turns a LogFont into a QFont with substitutes for the Chinese faces, shrinks a painter's font
 * until a text fits a width, and draws print text so that bold survives in a recorded picture.
 */
#include "platform/ui/FontFromLogFont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace {
// The stored faces of the program's fonts, on the CJK fonts of a Linux
// desktop: every view and printout draws them alike, whichever opened first.
void addFaceSubstitutions()
{
    // The static initialiser runs once; repeated calls would append the same substitutes again.
    static const bool bDone = [] {
        const QStringList serif = {"Noto Serif CJK SC", "AR PL UMing CN", "WenQuanYi Micro Hei"};
        const QStringList sans = {"Noto Sans CJK SC", "WenQuanYi Micro Hei", "Droid Sans Fallback"};
        QFont::insertSubstitutions(QStringLiteral("宋体"), serif);
        QFont::insertSubstitutions(QStringLiteral("仿宋_GB2312"), serif);
        QFont::insertSubstitutions(QStringLiteral("楷体_GB2312"), QStringList{"AR PL UKai CN"} + serif);
        QFont::insertSubstitutions(QStringLiteral("黑体"), sans);
        return true;
    }();
    Q_UNUSED(bDone);
}
} // namespace

QFont FontFromLogFont(const LogFont& lf, int nPixelHeight)
{
    addFaceSubstitutions();
    QFont font(lf.lfFaceName);
    // Qt refuses pixel sizes of 0 and below, hence the minimum of 1.
    font.setPixelSize(qMax(1, nPixelHeight));
    // A weight of 0 or less means normal; others are held to Qt's range, so 700 stays 700 and 1200
    // becomes 1000.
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
    // pixelSize is -1 for a font set in points; the size is then changed in the unit it was given
    // in.
    const bool bPixels = font.pixelSize() > 0;
    // A text 300 wide at 20 pixels, to fit 200, starts at 13.33 and is tried at 13, then at 12.93,
    // so 12. If no step fits, the last size tried is used.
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

namespace {
bool HasBoldFace(const QString& strFamily)
{
    const QStringList styles = QFontDatabase::styles(strFamily);
    return std::any_of(styles.begin(), styles.end(), [&strFamily](const QString& strStyle) {
        return QFontDatabase::weight(strFamily, strStyle) >= QFont::DemiBold;
    });
}
} // namespace

void DrawPrintText(QPainter& painter, int x, int y, const QString& strText)
{
    const QFont font = painter.font();
    const bool bRecorded = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Picture;
    // Outlines are needed only for bold text recorded into a QPicture whose family has no bold
    // face. QFontInfo gives the family really used after substitution, not the one asked for.
    if (!bRecorded || font.weight() < QFont::DemiBold || HasBoldFace(QFontInfo(font).family())) {
        painter.drawText(x, y, strText);
        return;
    }
    QPainterPath outline;
    outline.addText(x, y, font, strText);
    const QColor colour = painter.pen().color();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(outline, colour);
    // Emboldening widens each stroke by a 24th of the em.
    painter.strokePath(outline, QPen(colour, QFontInfo(font).pixelSize() / 24.0));
    painter.restore();
}
