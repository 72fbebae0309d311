#include "platform/ui/ScrollView.h"

#include "platform/ui/ChildFrame.h"
#include "platform/ui/PrintContext.h"

ScrollView::ScrollView(QWidget* pParent) : QAbstractScrollArea(pParent)
{
    setFocusPolicy(Qt::StrongFocus);
}

ChildFrame* ScrollView::frame() const
{
    return ChildFrame::of(this);
}

void ScrollView::onUpdate(DocumentView*, int, QObject*)
{
    viewport()->update();
}

void ScrollView::paintEvent(QPaintEvent*)
{
    PrintContext dc(viewport());
    if (!dc.Begin())
        return;
    draw(dc);
    dc.End();
}

void ScrollView::focusInEvent(QFocusEvent* pEvent)
{
    if (ChildFrame* pFrame = frame())
        pFrame->setActiveView(this);
    QAbstractScrollArea::focusInEvent(pEvent);
}
