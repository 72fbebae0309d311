/*
 * Paints the caption buttons' frame and icon by hand from the widget's palette. The enter and
 * leave events keep a hot flag for flat buttons and ask for a repaint; paintEvent combines that
 * flag with the pressed state to choose the frame. SetIcon supplies the image and its size.
 */
#include "common/ui/QkButton.h"

#include <QPainter>

// The second pair of lines is drawn over the first, so the top-right and bottom-left corner pixels
// take the bottomRight colour.
void Draw3dRect(QPainter& painter, const QRect& rect, const QColor& topLeft, const QColor& bottomRight)
{
    painter.setPen(topLeft);
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    painter.setPen(bottomRight);
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.drawLine(rect.topRight(), rect.bottomRight());
}

CQkButton::CQkButton(QWidget* pParent) : QAbstractButton(pParent)
{
    // Tab reaches the button, but a click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::TabFocus);
}

void CQkButton::SetIcon(const QIcon& icon, int cx, int cy)
{
    setIcon(icon);
    m_sizeIcon = QSize(cx, cy);
    update();
}

void CQkButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& pal = palette();
    QRect rect = this->rect();
    painter.fillRect(rect, pal.color(QPalette::Button));

    const bool bDown = isDown();
    QRect rectIcon = rect;
    // Held down by the keyboard with the pointer elsewhere, the button shows its sunken frame but
    // the icon stays put.
    if (bDown && rect.contains(mapFromGlobal(QCursor::pos())))
        rectIcon.translate(1, 1);

    if (m_bFlat) {
        if (bDown)
            Draw3dRect(painter, rect, pal.color(QPalette::Dark), pal.color(QPalette::Light));
        else if (m_bHot)
            Draw3dRect(painter, rect, pal.color(QPalette::Light), pal.color(QPalette::Dark));
    } else if (bDown) {
        Draw3dRect(painter, rect, pal.color(QPalette::Shadow), pal.color(QPalette::Light));
        // The inner frame lies one pixel inside the outer one: a 16 by 16 button gets an inner
        // frame of 14 by 14.
        Draw3dRect(painter, rect.adjusted(1, 1, -1, -1), pal.color(QPalette::Dark),
                   pal.color(QPalette::Button));
    } else {
        Draw3dRect(painter, rect, pal.color(QPalette::Light), pal.color(QPalette::Shadow));
        Draw3dRect(painter, rect.adjusted(1, 1, -1, -1), pal.color(QPalette::Button),
                   pal.color(QPalette::Dark));
    }
    // Until SetIcon is called m_sizeIcon is invalid, and Qt's own iconSize() applies.
    if (!icon().isNull())
        painter.drawPixmap(rectIcon.topLeft(), icon().pixmap(m_sizeIcon.isValid() ? m_sizeIcon : iconSize()));
}

void CQkButton::enterEvent(QEnterEvent* pEvent)
{
    if (m_bFlat) {
        m_bHot = true;
        update();
    }
    QAbstractButton::enterEvent(pEvent);
}

void CQkButton::leaveEvent(QEvent* pEvent)
{
    // Tests the hot flag, not m_bFlat, so a button made non-flat under the mouse still drops it.
    if (m_bHot) {
        m_bHot = false;
        update();
    }
    QAbstractButton::leaveEvent(pEvent);
}
