#include "platform/ui/ExtendedComboBox.h"

#include <QAbstractItemView>
#include <QKeyEvent>

ExtendedComboBox::ExtendedComboBox(QWidget* pParent) : QComboBox(pParent)
{
    view()->window()->installEventFilter(this);
}

void ExtendedComboBox::keyPressEvent(QKeyEvent* pEvent)
{
    const bool bArrow = pEvent->key() == Qt::Key_Up || pEvent->key() == Qt::Key_Down;
    const bool bPlain = (pEvent->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (bArrow && bPlain && count() > 0) {
        showPopup();
        return;
    }
    QComboBox::keyPressEvent(pEvent);
}

bool ExtendedComboBox::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // The list hides before it hands over the pick, so the close-up is told
    // once the pick has landed.
    if (pWatched == view()->window() && pEvent->type() == QEvent::Hide)
        QMetaObject::invokeMethod(this, &ExtendedComboBox::closedUp, Qt::QueuedConnection);
    return QComboBox::eventFilter(pWatched, pEvent);
}
