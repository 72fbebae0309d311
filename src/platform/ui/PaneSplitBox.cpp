/*
 * A small handle that splits a PaneSplitter by dragging. A left press puts a rubber band line on
 * the nearest enclosing splitter, moves make it follow the pointer, and the release removes it and
 * passes the final position to splitAt. The line's pointer doubles as the drag flag: while it is
 * null, moves and releases do nothing.
 */
#include "platform/ui/PaneSplitBox.h"

#include "platform/ui/PaneSplitter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QStyle>
#include <QStyleOption>

namespace {
PaneSplitter* splitterOf(const QWidget* pWidget)
{
    for (QWidget* p = pWidget->parentWidget(); p; p = p->parentWidget())
        if (auto* pSplitter = qobject_cast<PaneSplitter*>(p))
            return pSplitter;
    return nullptr;
}

constexpr int kThickness = 6;
} // namespace

PaneSplitBox::PaneSplitBox(Qt::Orientation o, QWidget* pParent) : QWidget(pParent), m_orientation(o)
{
    // The box of the vertical bar splits into rows, so its line is horizontal.
    setCursor(o == Qt::Vertical ? Qt::SplitVCursor : Qt::SplitHCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize PaneSplitBox::sizeHint() const
{
    const int nExtent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return m_orientation == Qt::Vertical ? QSize(nExtent, kThickness) : QSize(kThickness, nExtent);
}

void PaneSplitBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    option.state |= QStyle::State_Raised;
    style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &option, &painter, this);
}

// Needs a PaneSplitter ancestor; a press without one makes no line, so the other handlers return
// before they get here.
int PaneSplitBox::splitterPos(const QPointF& globalPos) const
{
    const PaneSplitter* pSplitter = splitterOf(this);
    const QPoint pt = pSplitter->mapFromGlobal(globalPos.toPoint());
    const int nLength = m_orientation == Qt::Vertical ? pSplitter->height() : pSplitter->width();
    // The pointer may leave the splitter during a drag: in one 400 high, y = 450 gives 400 and y =
    // -20 gives 0.
    return qBound(0, m_orientation == Qt::Vertical ? pt.y() : pt.x(), nLength);
}

void PaneSplitBox::mousePressEvent(QMouseEvent* pEvent)
{
    PaneSplitter* pSplitter = splitterOf(this);
    if (pEvent->button() != Qt::LeftButton || !pSplitter)
        return;
    m_pLine = new QRubberBand(QRubberBand::Line, pSplitter);
    // Places the line before it is first shown; the handler reads only the global position, so a
    // press event serves as well.
    mouseMoveEvent(pEvent);
    m_pLine->show();
}

void PaneSplitBox::mouseMoveEvent(QMouseEvent* pEvent)
{
    if (!m_pLine)
        return;
    const PaneSplitter* pSplitter = splitterOf(this);
    const int nPos = splitterPos(pEvent->globalPosition());
    m_pLine->setGeometry(m_orientation == Qt::Vertical ? QRect(0, nPos, pSplitter->width(), 2)
                                                       : QRect(nPos, 0, 2, pSplitter->height()));
}

void PaneSplitBox::mouseReleaseEvent(QMouseEvent* pEvent)
{
    if (!m_pLine)
        return;
    delete m_pLine;
    m_pLine = nullptr;
    if (PaneSplitter* pSplitter = splitterOf(this))
        pSplitter->splitAt(m_orientation, splitterPos(pEvent->globalPosition()));
}
