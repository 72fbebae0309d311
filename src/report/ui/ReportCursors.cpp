/*
 * Draws the report's cursors as vector shapes on a transparent 32 x 32 pixmap and keeps them by
 * id. ReportCursor looks an id up and has it drawn if it is new; the vertical forms are the
 * horizontal shapes turned by 90 degrees.
 */
#include "report/ui/ReportCursors.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {
// Arrows pointing left and right (or up and down) through one or two bars,
// drawn horizontally and turned for the vertical forms.
QPainterPath BorderShape(bool bDouble)
{
    QPainterPath path;
    // One bar covers 15 to 17, two cover 13 to 15 and 17 to 19, so both forms are centred on the
    // hot spot at 16.
    path.addRect(bDouble ? QRectF(13, 6, 2, 20) : QRectF(15, 6, 2, 20));
    if (bDouble)
        path.addRect(QRectF(17, 6, 2, 20));
    path.addRect(QRectF(6, 15, 20, 2));
    QPolygonF left{{3, 16}, {9, 11}, {9, 21}};
    QPolygonF right{{29, 16}, {23, 11}, {23, 21}};
    path.addPolygon(left);
    path.closeSubpath();
    path.addPolygon(right);
    path.closeSubpath();
    return path;
}

QPainterPath CrossShape()
{
    QPainterPath path;
    path.addRect(QRectF(14, 4, 4, 24));
    path.addRect(QRectF(4, 14, 24, 4));
    return path.simplified();
}

QCursor DrawCursor(const QPainterPath& shape, bool bTurn)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (bTurn) {
        // Turning about (16, 16) keeps the shape's centre on the hot spot.
        painter.translate(16, 16);
        painter.rotate(90);
        painter.translate(-16, -16);
    }
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(Qt::black);
    // Merging the overlapping parts puts the white outline around the whole shape alone and keeps
    // overlaps from being left unfilled.
    painter.drawPath(shape.simplified());
    painter.end();
    return QCursor(pixmap, 16, 16);
}
QCursor DrawReportCursor(int nId)
{
    switch (nId) {
    case 358:
        return DrawCursor(CrossShape(), false);
    case 357:
        return DrawCursor(BorderShape(false), false);
    case 356:
        return DrawCursor(BorderShape(false), true);
    case 351:
        return DrawCursor(BorderShape(true), false);
    case 350:
        return DrawCursor(BorderShape(true), true);
    default:
        return QCursor(Qt::ArrowCursor);
    }
}
} // namespace

QCursor ReportCursor(int nId)
{
    // QPixmap needs a QGuiApplication, so the first call must come after it is created.
    static QHash<int, QCursor> cursors; // drawn once, on first use
    auto it = cursors.find(nId);
    if (it == cursors.end())
        it = cursors.insert(nId, DrawReportCursor(nId));
    return *it;
}
