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

QList<Preedit::Segment> Preedit::segments() const
{
    QList<Segment> runs;
    int nAt = 0;
    QList<Segment> formats = m_formats;
    std::sort(formats.begin(), formats.end(),
              [](const Segment& a, const Segment& b) { return a.nStart < b.nStart; });
    for (const Segment& s : formats) {
        if (s.nStart < nAt)
            continue;
        if (s.nStart > nAt)
            runs.append({nAt, s.nStart - nAt, {}});
        runs.append(s);
        nAt = s.nStart + s.nLength;
    }
    if (nAt < m_strText.size())
        runs.append({nAt, int(m_strText.size()) - nAt, {}});
    return runs;
}

int Preedit::draw(QPainter& painter, int x, int y, int nLowest) const
{
    const QFontMetrics fm(painter.font());
    const int nCaretX = x + caretOffset(fm);
    const int yUnderline = std::min(y + std::max(1, fm.underlinePos()), nLowest);
    const int xStart = x;
    for (const Segment& s : segments()) {
        const QString strRun = m_strText.mid(s.nStart, s.nLength);
        const int w = fm.horizontalAdvance(strRun);
        painter.save();
        if (s.format.background().style() != Qt::NoBrush) {
            const int nTop = y - fm.ascent();
            painter.fillRect(QRect(x, nTop, w, std::min(fm.height(), yUnderline - nTop)),
                             s.format.background());
        }
        if (s.format.foreground().style() != Qt::NoBrush)
            painter.setPen(s.format.foreground().color());
        painter.drawText(x, y, strRun);
        painter.restore();
        x += w;
    }
    if (x > xStart)
        painter.drawLine(xStart, yUnderline, x - 1, yUnderline);
    return nCaretX;
}

int Preedit::caretOffset(const QFontMetrics& fm) const
{
    return fm.horizontalAdvance(m_strText.left(m_nCursor));
}
