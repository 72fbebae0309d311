#include "platform/ui/Preedit.h"

#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QPainter>

#include <algorithm>

void Preedit::set(const QInputMethodEvent& e)
{
    m_strText = e.preeditString();
    m_nCursor = int(m_strText.size());
    m_formats.clear();
    for (const QInputMethodEvent::Attribute& a : e.attributes()) {
        if (a.type == QInputMethodEvent::Cursor) {
            m_nCursor = qBound(0, a.start, int(m_strText.size()));
        } else if (a.type == QInputMethodEvent::TextFormat) {
            const int nStart = qBound(0, a.start, int(m_strText.size()));
            const int nLength = qBound(0, a.length, int(m_strText.size()) - nStart);
            const QTextCharFormat format = qvariant_cast<QTextFormat>(a.value).toCharFormat();
            if (nLength > 0 && format.isValid())
                m_formats.append({nStart, nLength, format});
        }
    }
}

void Preedit::clear()
{
    m_strText.clear();
    m_nCursor = 0;
    m_formats.clear();
}

// The whole text as consecutive runs, each with the formats the input
// method gave for it merged in their order (an input method may underline
// the whole composition and highlight a part of it in an overlapping range).
QList<Preedit::Segment> Preedit::segments() const
{
    QList<int> cuts{0, int(m_strText.size())};
    for (const Segment& s : m_formats)
        cuts << s.nStart << s.nStart + s.nLength;
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    QList<Segment> runs;
    for (qsizetype i = 0; i + 1 < cuts.size(); ++i) {
        Segment run{cuts[i], cuts[i + 1] - cuts[i], {}};
        for (const Segment& s : m_formats) {
            if (s.nStart <= run.nStart && run.nStart < s.nStart + s.nLength)
                run.format.merge(s.format);
        }
        runs.append(run);
    }
    return runs;
}

int Preedit::draw(QPainter& painter, int x, int y, int nLowest) const
{
    const QFontMetrics fm(painter.font());
    const int nCaretX = x + caretOffset(fm);
    // Inside a highlight, above its last row: there a line in the highlighted
    // text's colour would run into the cell's background and not be seen.
    const int yUnderline = std::min(y + std::min(fm.underlinePos(), fm.descent() - 2), nLowest);
    const int nTop = y - fm.ascent();
    const int nHeight = int(std::min<qint64>(fm.height(), qint64(nLowest) + 1 - nTop));
    for (const Segment& s : segments()) {
        const QString strRun = m_strText.mid(s.nStart, s.nLength);
        const int w = fm.horizontalAdvance(strRun);
        painter.save();
        if (s.format.background().style() != Qt::NoBrush)
            painter.fillRect(QRect(x, nTop, w, nHeight), s.format.background());
        if (s.format.foreground().style() != Qt::NoBrush)
            painter.setPen(s.format.foreground().color());
        painter.drawText(x, y, strRun);
        painter.drawLine(x, yUnderline, x + w - 1, yUnderline);
        painter.restore();
        x += w;
    }
    return nCaretX;
}

int Preedit::caretOffset(const QFontMetrics& fm) const
{
    return fm.horizontalAdvance(m_strText.left(m_nCursor));
}
