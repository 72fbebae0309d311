/*
 * Shows a frameless progress box whose bar is painted from an event filter on a child frame.
 * Create sets the total and position, Show resets the counters, and StepIt records the step to
 * draw, repaints at once and moves on. Two counters are kept apart: m_nPos is the step that comes
 * next, m_nDrawn the one on screen, which DrawBar and BarText read.
 */
#include "common/ui/ProgressDlg.h"

#include "common/ui/ShowPainted.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QMainWindow>
#include <QPainter>

namespace {

// Dialog units of the box's font: a quarter of the average character width
// across, an eighth of the character height down.
QSize dialogUnits(const QWidget* pWidget, int cx, int cy)
{
    // Multiplying before dividing keeps the precision of the integers: with an average character
    // width of 6, 187 units give 1122 / 4 = 280 pixels.
    const QFontMetrics metrics(pWidget->font());
    return {cx * metrics.averageCharWidth() / 4, cy * metrics.height() / 8};
}

// The program's main window, also for a box of a dialog; the parent's window
// where there is none.
QWidget* mainWindow(QWidget* pParent)
{
    for (QWidget* pWidget : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(pWidget) && pWidget->isVisible())
            return pWidget;
    return pParent ? pParent->window() : nullptr;
}

} // namespace

CProgressDlg::CProgressDlg(QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::FramelessWindowHint), m_wndBar(new QFrame(this))
{
    setModal(false);
    setFixedSize(dialogUnits(this, 187, 20));
    const QSize barSize = dialogUnits(this, 179, 14);
    const QSize barPos = dialogUnits(this, 4, 3);
    m_wndBar->setGeometry(barPos.width(), barPos.height(), barSize.width(), barSize.height());
    m_wndBar->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_wndBar->setAutoFillBackground(true);
    QPalette palette = m_wndBar->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_wndBar->setPalette(palette);
    // The frame is a plain QFrame, so its paint events are caught in eventFilter instead of in a
    // subclass.
    m_wndBar->installEventFilter(this);
}

bool CProgressDlg::Create(int nTotal, QWidget* pParent)
{
    // The total is a divisor in BarText and DrawBar, so zero or a negative count becomes 1.
    m_nTotal = qMax(1, nTotal);
    // The flags are passed along because setParent without them would turn the box into an
    // embedded child widget.
    if (pParent)
        setParent(pParent, windowFlags());
    if (QWidget* pMain = mainWindow(pParent)) {
        const QRect frame = pMain->frameGeometry();
        // The top edge lies two box heights above the frame's bottom: with a bottom of 799 and a
        // height of 40 the box starts at 719.
        move(frame.center().x() - width() / 2, frame.bottom() - 2 * height());
    }
    return true;
}

void CProgressDlg::StepIt()
{
    // Set before the repaint, which reads it. repaint() paints immediately, so the bar moves even
    // while the caller's loop keeps events waiting. With a total of 3, successive calls draw 33,
    // 66 and 100 percent, and further calls stay at 100.
    m_nDrawn = m_nPos;
    m_wndBar->repaint();
    if (m_nPos < m_nTotal)
        ++m_nPos;
}

void CProgressDlg::Show()
{
    m_nPos = 1;
    // Zero makes eventFilter skip DrawBar, so the box first appears with an empty white bar.
    m_nDrawn = 0;
    // Shown before the work whose steps it counts, which keeps the program from listening.
    ShowPainted(this);
}

void CProgressDlg::Hide()
{
    hide();
}

QString CProgressDlg::BarText() const
{
    return m_nDrawn > 0 ? QStringLiteral("%1％").arg(m_nDrawn * 100 / m_nTotal) : QString();
}

void CProgressDlg::DrawBar(QPainter& painter)
{
    const QRect area = m_wndBar->rect().adjusted(2, 2, -2, -2);
    // Rounded down, and the rest takes what remains, so the two parts fill the area without gap or
    // overlap: of 200 pixels, step 1 of 4 gives 50 and 150.
    const int nDone = area.width() * m_nDrawn / m_nTotal;
    const QRect done(area.left(), area.top(), nDone, area.height());
    const QRect rest(area.left() + nDone, area.top(), area.width() - nDone, area.height());

    const QString strText = BarText();
    const int nTextHeight = painter.fontMetrics().height();
    // The text starts a fixed 16 pixels left of the middle, and never above the area when the font
    // is taller than the bar.
    const QPoint textPos(area.left() + area.width() / 2 - 16,
                         qMax(area.top(), area.center().y() - nTextHeight / 2));
    const QRect textRect(textPos, QSize(area.width(), nTextHeight));

    const QPalette& pal = palette();
    const struct
    {
        QRect part;
        QColor back;
        QColor text;
    } parts[] = {{done, m_crBar, pal.color(QPalette::Base)},
                 {rest, pal.color(QPalette::Base), pal.color(QPalette::Text)}};
    // The same text is drawn at the same place for both parts, each clipped to its own, so a digit
    // across the border shows both colours.
    for (const auto& part : parts) {
        // At the last step the rest has no width and is skipped.
        if (part.part.isEmpty())
            continue;
        painter.save();
        painter.setClipRect(part.part);
        painter.fillRect(part.part, part.back);
        painter.setPen(part.text);
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignTop, strText);
        painter.restore();
    }
}

bool CProgressDlg::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched == m_wndBar && pEvent->type() == QEvent::Paint && m_nDrawn > 0) {
        QPainter painter(m_wndBar);
        DrawBar(painter);
        // Returning false lets the frame handle the event too and draw its border; the bar keeps 2
        // pixels inside the edge.
        return false;
    }
    return QDialog::eventFilter(pWatched, pEvent);
}
