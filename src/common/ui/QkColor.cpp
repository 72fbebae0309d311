/*
 * Maps a colour to its opposite through a fixed table, for exact matches only. The table is needed
 * because the pairs are not all arithmetic inversions: grey 128 and grey 192 swap with each other.
 */
#include "common/ui/QkColor.h"

#include <QGuiApplication>
#include <QPalette>

#include <utility>

namespace {
// The 16 standard palette colours and their opposites.
constexpr std::pair<QRgb, QRgb> kOpposites[] = {
    {qRgb(0, 0, 0), qRgb(255, 255, 255)},       {qRgb(128, 0, 0), qRgb(0, 255, 255)},
    {qRgb(255, 0, 0), qRgb(0, 128, 128)},       {qRgb(0, 128, 0), qRgb(255, 0, 255)},
    {qRgb(128, 128, 0), qRgb(0, 0, 255)},       {qRgb(0, 255, 0), qRgb(128, 0, 128)},
    {qRgb(255, 255, 0), qRgb(0, 0, 128)},       {qRgb(0, 0, 128), qRgb(255, 255, 0)},
    {qRgb(128, 0, 128), qRgb(0, 255, 0)},       {qRgb(0, 128, 128), qRgb(255, 0, 0)},
    {qRgb(128, 128, 128), qRgb(192, 192, 192)}, {qRgb(192, 192, 192), qRgb(128, 128, 128)},
    {qRgb(0, 0, 255), qRgb(128, 128, 0)},       {qRgb(255, 0, 255), qRgb(0, 128, 0)},
    {qRgb(0, 255, 255), qRgb(128, 0, 0)},       {qRgb(255, 255, 255), qRgb(0, 0, 0)},
};
} // namespace

QColor GetInverseColor(const QColor& color, bool bKeep)
{
    if (bKeep)
        return color;
    // rgb() reports full opacity, like the table's entries, so the colour's own alpha plays no
    // part. (128, 0, 0) gives (0, 255, 255), while (128, 0, 1) matches nothing and falls through
    // to the window text.
    const QRgb rgb = color.rgb();
    for (const auto& [from, to] : kOpposites)
        if (from == rgb)
            return QColor(to);
    return QGuiApplication::palette().color(QPalette::WindowText);
}
