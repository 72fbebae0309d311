#pragma once

#include <QCoreApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QFontMetrics>
#include <QRect>
#include <QTextCharFormat>
#include <QWidget>

#include <algorithm>

#include <gtest/gtest.h>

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

// The formats input methods really send with a composition: ibus and fcitx
// highlight it in the palette's colours (white on blue) and underline it in
// the text's colour; fcitx5 dashes the underline of the pinyin it composes.
struct RealPreeditFormat
{
    const char* name;
    QList<QTextCharFormat> formats; // each over the whole composition
    QColor highlight;               // invalid when there is none
};

inline QList<RealPreeditFormat> RealPreeditFormats()
{
    // The palette's highlight, a shade off: the current cell's frame is drawn in the palette's own.
    const QColor blue(48, 140, 199);
    QTextCharFormat highlighted;
    highlighted.setBackground(blue);
    highlighted.setForeground(Qt::white);
    highlighted.setUnderlineStyle(QTextCharFormat::SingleUnderline);
    QTextCharFormat dashed;
    dashed.setUnderlineStyle(QTextCharFormat::DashUnderline);
    return {{"white on blue, underlined in the text colour", {highlighted}, blue},
            {"fcitx5's dashed underline", {dashed}, QColor()}};
}

inline void SendFormattedPreedit(QWidget* pWidget, const QString& strPreedit,
                                 const QList<QTextCharFormat>& formats)
{
    const int n = int(strPreedit.size());
    QList<QInputMethodEvent::Attribute> attributes;
    for (const QTextCharFormat& format : formats)
        attributes.append({QInputMethodEvent::TextFormat, 0, n, format});
    attributes.append({QInputMethodEvent::Cursor, n, 1, {}});
    QInputMethodEvent event(strPreedit, attributes);
    QCoreApplication::sendEvent(pWidget, &event);
}

// The composition of strText in font, sent with format, seen in after
// (before: the same before composing) within area: whole (the font's full
// height of highlight, descenders and all) and underlined so that the line
// shows: inside a highlight with a row of it below, or dashed on the cell;
// and within the height of caret, the rectangle the input method is told,
// below which (or above, at the screen's foot) it opens its candidate window.
inline void ExpectCompositionWhole(const QImage& before, const QImage& after, const QRect& area,
                                   const QFont& font, const QString& strText, const RealPreeditFormat& format,
                                   const QRect& caret)
{
    const QFontMetrics fm(font);
    const QRect in = area.intersected(after.rect());
    if (format.highlight.isValid()) {
        QRect box;
        for (int y = in.top(); y <= in.bottom(); ++y)
            for (int x = in.left(); x <= in.right(); ++x)
                if (after.pixelColor(x, y) == format.highlight)
                    box |= QRect(x, y, 1, 1);
        ASSERT_GT(box.width(), 20) << "the composition is highlighted";
        EXPECT_GE(box.height(), fm.height()) << "the highlight is not cut";
        const auto count = [&](int y, auto&& is) {
            int nRun = 0, nLongest = 0;
            for (int x = box.left(); x <= box.right(); ++x) {
                nRun = is(after.pixelColor(x, y)) ? nRun + 1 : 0;
                nLongest = std::max(nLongest, nRun);
            }
            return nLongest;
        };
        int nUnderline = -1;
        for (int y = box.top(); y <= box.bottom(); ++y)
            if (count(y, [](const QColor& c) { return qGray(c.rgb()) > 200; }) > box.width() * 2 / 3)
                nUnderline = y;
        EXPECT_GE(nUnderline, box.top()) << "the composition is underlined";
        EXPECT_LT(nUnderline, box.bottom()) << "the underline has the highlight below it";
        int nBlue = 0; // the white letters' descenders cross it
        for (int x = box.left(); x <= box.right(); ++x)
            nBlue += after.pixelColor(x, box.bottom()) == format.highlight ? 1 : 0;
        EXPECT_GT(nBlue, box.width() / 2) << "the highlight's last row shows";
        EXPECT_GE(caret.bottom(), box.bottom()) << "the candidate window opens below the composition";
        EXPECT_LE(caret.top(), box.top()) << "or above it, where the screen has no room below";
        return;
    }
    const auto dark = [](const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    QRect inked;
    int nDashedRows = 0;
    const int nWidth = fm.horizontalAdvance(strText);
    for (int y = in.top(); y <= in.bottom(); ++y) {
        int nCount = 0, nRun = 0, nLongest = 0;
        for (int x = in.left(); x <= in.right(); ++x) {
            const bool bNew = dark(after, x, y) && !dark(before, x, y);
            if (bNew) {
                inked |= QRect(x, y, 1, 1);
                ++nCount;
            }
            nRun = bNew ? nRun + 1 : 0;
            nLongest = std::max(nLongest, nRun);
        }
        if (nCount > nWidth / 3 && nLongest < nWidth / 4)
            ++nDashedRows;
    }
    // The letters' rows: some ink inside their columns, but not a line
    // across them (a grid line the letters may touch counts as theirs).
    int nTop = -1, nBottom = -1;
    for (int y = in.top(); y <= in.bottom(); ++y) {
        int nCount = 0;
        for (int x = inked.left() + 1; x < inked.right(); ++x)
            nCount += dark(after, x, y) ? 1 : 0;
        if (nCount > 0 && nCount < (inked.width() - 2) * 9 / 10) {
            nTop = nTop < 0 ? y : nTop;
            nBottom = y;
        }
    }
    EXPECT_GE(nDashedRows, 1) << "the composition is underlined with dashes";
    EXPECT_GE(nBottom - nTop + 1, fm.tightBoundingRect(strText).height() - 1) << "the descenders are not cut";
    EXPECT_GE(caret.bottom(), inked.bottom())
        << "the candidate window opens below the letters and their underline";
    EXPECT_LE(caret.top(), inked.top()) << "or above them, where the screen has no room below";
}
