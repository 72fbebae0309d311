#include "platform/ui/ContextMenuKey.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QWidget>

bool ContextMenuKey::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() != QEvent::KeyPress)
        return QObject::eventFilter(pWatched, pEvent);
    const auto* pKey = static_cast<QKeyEvent*>(pEvent);
    if (pKey->key() != Qt::Key_F10 || (pKey->modifiers() & ~Qt::KeypadModifier) != Qt::ShiftModifier)
        return false;
    // The key's receiver is the control with the focus.
    auto* pFocus = qobject_cast<QWidget*>(pWatched);
    if (!pFocus || !pFocus->isEnabled())
        return false;
    // Where Qt puts the menu key's menu: at the focused control's cursor.
    const QPoint pos = pFocus->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, pos, pFocus->mapToGlobal(pos), pKey->modifiers());
    QApplication::sendEvent(pFocus, &menu);
    return true;
}
