#pragma once

#include <QAbstractButton>
#include <QIcon>
#include <QSize>

// A small icon button drawn in the program's own 3-D style, used for the
// caption buttons of the docking bar. A flat button shows no frame until the
// mouse is over it (a raised frame) or it is pressed (a sunken one); a
// button that is not flat always has a double frame, raised or, while
// pressed, sunken. The icon moves by one pixel while the button is held down.
class QColor;
class QPainter;
class QRect;

// Draws rect's top and left edges in one colour, bottom and right in the
// other: the raised or sunken edge of the bars and their buttons.
void Draw3dRect(QPainter& painter, const QRect& rect, const QColor& topLeft, const QColor& bottomRight);

class CQkButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit CQkButton(QWidget* pParent = nullptr);

    // The icon and the size it is drawn at.
    virtual void SetIcon(const QIcon& icon, int cx, int cy);
    bool IsHot() const { return m_bHot; }

    bool m_bFlat = true;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void enterEvent(QEnterEvent* pEvent) override;
    void leaveEvent(QEvent* pEvent) override;

private:
    QSize m_sizeIcon;    // pixels
    bool m_bHot = false; // the mouse is over a flat button: raised frame
};
