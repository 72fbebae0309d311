/*
 * Recognises the please-wait box by the exact text of a QLabel inside a top-level window.
 * PleaseWaitShown() looks only at the present moment, while PleaseWaitWatch filters the whole
 * application's events and so also counts a box that has already closed.
 */
#pragma once

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QWidget>

// Whether the please-wait box stands on the screen now.
inline bool PleaseWaitShown()
{
    for (const QWidget* pWidget : QApplication::topLevelWidgets())
        for (const QLabel* pLabel : pWidget->findChildren<QLabel*>())
            if (pWidget->isVisible() && pLabel->text() == QStringLiteral("请稍候……"))
                return true;
    return false;
}

// Counts the please-wait box's showings while it lives.
class PleaseWaitWatch : public QObject
{
public:
    PleaseWaitWatch() { qApp->installEventFilter(this); }
    ~PleaseWaitWatch() override { qApp->removeEventFilter(this); }

    int shown() const { return m_nShown; }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        const auto* pLabel = pWatched->findChild<QLabel*>();
        // Child widgets get Show events too; isWindow() limits the count to the box itself.
        if (pEvent->type() == QEvent::Show && pWatched->isWidgetType() &&
            static_cast<QWidget*>(pWatched)->isWindow() && pLabel &&
            pLabel->text() == QStringLiteral("请稍候……"))
            ++m_nShown;
        return false;
    }

private:
    int m_nShown = 0;
};
