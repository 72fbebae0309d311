#include "report/ui/FormatComboPick.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QTimer>

FormatComboPick::FormatComboPick(QComboBox* pCombo, std::function<void(int)> onPick,
                                 std::function<void()> onRefuse)
    : QObject(pCombo)
{
    pCombo->view()->window()->installEventFilter(this);
    connect(pCombo, &QComboBox::activated, this, [this, onPick, onRefuse](int nIndex) {
        const bool bPicked = m_bOpen;
        m_bOpen = false;
        if (!bPicked)
            onRefuse();
        else if (nIndex >= 0)
            onPick(nIndex);
    });
}

// The drop-down hides before the combo box reports the pick, in the same
// event; the open state ends only after that event is done.
bool FormatComboPick::eventFilter(QObject*, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::Show)
        m_bOpen = true;
    else if (pEvent->type() == QEvent::Hide)
        QTimer::singleShot(0, this, [this] { m_bOpen = false; });
    return false;
}
