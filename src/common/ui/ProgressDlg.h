#pragma once

#include <QColor>
#include <QDialog>

class QFrame;
class QPainter;

// A modeless box with a bar and a percentage that a long loop advances: Create,
// Show, StepIt for each item, Hide; the box goes with the object.
class CProgressDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CProgressDlg(QWidget* pParent = nullptr);

    // Sets the number of steps (at least 1) and places the box over the lower
    // part of the main window, centred, when there is one.
    bool Create(int nTotal, QWidget* pParent = nullptr);

    // Draws the bar at the current step, then advances it by one, never beyond
    // the total.
    virtual void StepIt();
    // Starts again at step 1 and shows the box at once.
    virtual void Show();
    virtual void Hide();

    int Total() const { return m_nTotal; }
    int Pos() const { return m_nPos; }
    // The percentage text of the step last drawn; empty before the first step.
    QString BarText() const;

protected:
    // Paints the step last drawn: the done part in the bar colour, the rest
    // in the window colour, the percentage changing colour where they meet.
    virtual void DrawBar(QPainter& painter);
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    QFrame* m_wndBar; // the framed white area the bar is drawn in
    int m_nTotal = 100;
    int m_nPos = 1;
    int m_nDrawn = 0; // step last drawn; 0: none yet
    QColor m_crBar = QColor(0, 0, 128);
};
