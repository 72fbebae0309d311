/*
 * Adds a close-up signal to a combo box. The filter on the popup window and showPopup on an empty
 * list both end in tellClosedUp, which queues the signal.
 */
#include "platform/ui/DropDownList.h"

#include <QAbstractItemView>
#include <QKeyEvent>

DropDownList::DropDownList(QWidget* pParent) : QComboBox(pParent)
{
    // The view sits in a popup window of its own, and that window is what gets hidden.
    view()->window()->installEventFilter(this);
}

DropDownList* DropDownList::Extended(QWidget* pParent)
{
    auto* pList = new DropDownList(pParent);
    pList->setExtendedUi(true);
    return pList;
}

void DropDownList::showPopup()
{
    if (count() == 0)
        tellClosedUp();
    else
        QComboBox::showPopup();
}

void DropDownList::keyPressEvent(QKeyEvent* pEvent)
{
    const bool bArrow = pEvent->key() == Qt::Key_Up || pEvent->key() == Qt::Key_Down;
    // Arrows on the number pad count as plain; Alt+Down stays with QComboBox.
    const bool bPlain = (pEvent->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (m_bExtendedUi && bArrow && bPlain) {
        showPopup();
        return;
    }
    QComboBox::keyPressEvent(pEvent);
}

bool DropDownList::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched == view()->window() && pEvent->type() == QEvent::Hide)
        tellClosedUp();
    return QComboBox::eventFilter(pWatched, pEvent);
}

// The list hides before it hands over the pick, so the close-up is told once
// the pick has landed.
void DropDownList::tellClosedUp()
{
    QMetaObject::invokeMethod(this, &DropDownList::closedUp, Qt::QueuedConnection);
}
