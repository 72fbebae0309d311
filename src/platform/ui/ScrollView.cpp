#include "platform/ui/ScrollView.h"

#include "platform/ui/ChildFrame.h"
#include "platform/ui/PrintContext.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

ScrollView::ScrollView(QWidget* pParent) : QAbstractScrollArea(pParent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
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

void ScrollView::onText(const QString&) {}

QRect ScrollView::caretRect() const
{
    return {};
}

void ScrollView::keyPressEvent(QKeyEvent* pEvent)
{
    const QString strText = pEvent->text();
    const bool bPrintable = !strText.isEmpty() && strText.at(0).isPrint() &&
                            !(pEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (!bPrintable) {
        QAbstractScrollArea::keyPressEvent(pEvent);
        return;
    }
    onText(strText);
    pEvent->accept();
}

void ScrollView::inputMethodEvent(QInputMethodEvent* pEvent)
{
    if (!pEvent->commitString().isEmpty())
        onText(pEvent->commitString());
    pEvent->accept();
}

QVariant ScrollView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (query == Qt::ImCursorRectangle)
        return caretRect();
    return QAbstractScrollArea::inputMethodQuery(query);
}
