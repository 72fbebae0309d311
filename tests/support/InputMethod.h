#pragma once

#include <QCoreApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QRect>
#include <QWidget>

#include <algorithm>

// What an input method sends while composing: the pinyin typed so far, with
// its caret at the end and no formats of its own.
inline void SendPreedit(QWidget* pWidget, const QString& strPreedit)
{
    QInputMethodEvent event(strPreedit, {{QInputMethodEvent::Cursor, int(strPreedit.size()), 1, {}}});
    QCoreApplication::sendEvent(pWidget, &event);
}

// What it sends when the clerk picks a candidate: the text, composition ended.
inline void SendCommit(QWidget* pWidget, const QString& strText)
{
    QInputMethodEvent event;
    event.setCommitString(strText);
    QCoreApplication::sendEvent(pWidget, &event);
}

// The longest horizontal run of pixels that are dark in after but were not in
// before: an underline under a few Latin letters is far longer than any
// stroke of the letters themselves, and what both show (grid, frame) drops out.
inline int LongestNewDarkRun(const QImage& before, const QImage& after)
{
    const auto dark = [](const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    int nLongest = 0;
    for (int y = 0; y < std::min(before.height(), after.height()); ++y) {
        int nRun = 0;
        for (int x = 0; x < std::min(before.width(), after.width()); ++x) {
            nRun = dark(after, x, y) && !dark(before, x, y) ? nRun + 1 : 0;
            nLongest = std::max(nLongest, nRun);
        }
    }
    return nLongest;
}

// The bounding box of the pixels that differ between two pictures of a widget.
inline QRect ChangedArea(const QImage& before, const QImage& after)
{
    QRect area;
    for (int y = 0; y < std::min(before.height(), after.height()); ++y)
        for (int x = 0; x < std::min(before.width(), after.width()); ++x)
            if (before.pixel(x, y) != after.pixel(x, y))
                area |= QRect(x, y, 1, 1);
    return area;
}
