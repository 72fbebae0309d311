/*
 * Lets a plain widget serve as a document view: an update repaints it, and gaining the focus makes
 * it its frame's active view, if it has a frame.
 */
#include "platform/ui/View.h"

#include "platform/ui/ChildFrame.h"

View::View(QWidget* pParent) : QWidget(pParent)
{
    setFocusPolicy(Qt::StrongFocus);
}

ChildFrame* View::frame() const
{
    return ChildFrame::of(this);
}

void View::onUpdate(DocumentView*, int, QObject*)
{
    update();
}

void View::focusInEvent(QFocusEvent* pEvent)
{
    if (ChildFrame* pFrame = frame())
        pFrame->setActiveView(this);
    QWidget::focusInEvent(pEvent);
}
