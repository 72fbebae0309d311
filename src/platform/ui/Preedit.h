#pragma once

#include <QList>
#include <QString>
#include <QTextCharFormat>

class QInputMethodEvent;
class QPainter;
class QFontMetrics;

// The text an input method is composing (the pinyin "ni hao" before it
// becomes 你好). A grid shows it at the caret of the cell being typed into
// until the input method commits it; it never reaches the cell's text before.
class Preedit
{
public:
    // Takes the composition of e; an empty one ends it.
    void set(const QInputMethodEvent& e);
    void clear();

    bool isEmpty() const { return m_strText.isEmpty(); }
    const QString& text() const { return m_strText; }
    int cursor() const { return m_nCursor; } // caret, in characters of text()

    // Draws the composition from x on the baseline y in the painter's font
    // and pen, with the input method's formats (a highlight over the font's
    // whole height, say), and underlined whole as a line edit shows it, in
    // the style and colour the input method asks for; returns the x of its
    // caret. The caller lets the font's whole height show: a highlight or
    // an underline cut at a cell's line is not seen.
    int draw(QPainter& painter, int x, int y) const;
    // How far the caret stands from the composition's left end.
    int caretOffset(const QFontMetrics& fm) const;

private:
    struct Segment
    {
        int nStart = 0;  // characters
        int nLength = 0; // characters
        QTextCharFormat format;
    };

    // The whole text as consecutive runs, with the input method's format or none.
    QList<Segment> segments() const;

    QString m_strText;
    int m_nCursor = 0;
    QList<Segment> m_formats; // as the input method gave them, possibly none
};
