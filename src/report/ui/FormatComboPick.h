#pragma once

#include <QObject>

#include <functional>

class QComboBox;

// Tells a pick from a format toolbar list's drop-down from everything else
// that makes the combo box report an activated entry, such as text typed
// into its edit field, arrow keys on the closed box or the mouse wheel over
// it: only an entry activated while the drop-down is open (or closing on
// that very pick) is applied. Escape or a click outside activates nothing.
class FormatComboPick : public QObject
{
    Q_OBJECT

public:
    // Watches pCombo's drop-down; calls onPick with the entry's index after a
    // pick, and onRefuse after any other activated entry, which the box shows
    // though nothing applied it.
    FormatComboPick(QComboBox* pCombo, std::function<void(int)> onPick, std::function<void()> onRefuse);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    bool m_bOpen = false; // the drop-down is open, or closing with its pick still to come
};
