#pragma once

#include <QComboBox>

// A drop-down list that tells when it closes up, and may have the extended
// keyboard interface: Up and Down on the closed list then open it instead of
// choosing the neighbour, so that a dialog acting when the list closes up is
// not sent on at the first arrow key.
class DropDownList : public QComboBox
{
    Q_OBJECT

public:
    explicit DropDownList(QWidget* pParent = nullptr);
    // A list with the extended keyboard interface on.
    static DropDownList* Extended(QWidget* pParent);

    void setExtendedUi(bool bOn) { m_bExtendedUi = bOn; }
    // An empty list closes up at once.
    void showPopup() override;

signals:
    // The open list closed, whichever way (a pick, Enter, Escape or a click
    // elsewhere), with the pick made; told from the event loop.
    void closedUp();

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void tellClosedUp();

    bool m_bExtendedUi = false;
};
