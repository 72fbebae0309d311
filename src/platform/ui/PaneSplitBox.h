#pragma once

#include <QWidget>

class QRubberBand;

// The split box at the end of a pane's scroll bar (Qt's scroll bars have
// none): dragged into the pane it splits the pane's PaneSplitter there, into
// two rows for the box of the vertical bar and two columns for that of the
// horizontal bar. It hides itself while the splitter is split that way.
class PaneSplitBox : public QWidget
{
    Q_OBJECT

public:
    // o is the direction of the scroll bar the box sits on.
    explicit PaneSplitBox(Qt::Orientation o, QWidget* pParent = nullptr);

    Qt::Orientation orientation() const { return m_orientation; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;

private:
    // The splitter's position of the pointer along the split, clamped to it.
    int splitterPos(const QPointF& globalPos) const;

    Qt::Orientation m_orientation;
    QRubberBand* m_pLine = nullptr; // the split line while dragged
};
