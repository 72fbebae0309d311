#pragma once

#include <QComboBox>

// A drop-down list with the extended keyboard interface: Up and Down on the
// closed list open it instead of choosing the neighbour, so that a dialog
// acting when the list closes up is not sent on at the first arrow key.
class ExtendedComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit ExtendedComboBox(QWidget* pParent = nullptr);

signals:
    // The open list closed, whichever way (a pick, Enter, Escape or a click
    // elsewhere), with the pick made; told from the event loop.
    void closedUp();

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
};
