/*
 * Switches a QMessageBox to plain text when its Show event arrives, and lets every event continue.
 */
#include "platform/ui/PlainMessageBoxes.h"

#include <QEvent>
#include <QMessageBox>

bool PlainMessageBoxes::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::Show)
        if (auto* pBox = qobject_cast<QMessageBox*>(pWatched))
            pBox->setTextFormat(Qt::PlainText);
    return false;
}
