#include "platform/ui/Preedit.h"

#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QPainter>

#include <algorithm>
#include <utility>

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

namespace {
// The line an input method asks for: its style (fcitx5 dashes it) and
// colour, else a solid line in the text's colour, as a line edit draws it.
QPen underlinePen(const QTextCharFormat& format, const QColor& textColor)
{
    static constexpr std::pair<QTextCharFormat::UnderlineStyle, Qt::PenStyle> kStyles[] = {
        {QTextCharFormat::DashUnderline, Qt::DashLine},
        {QTextCharFormat::DotLine, Qt::DotLine},
        {QTextCharFormat::DashDotLine, Qt::DashDotLine},
        {QTextCharFormat::DashDotDotLine, Qt::DashDotDotLine}};
    Qt::PenStyle style = Qt::SolidLine;
    for (const auto& [underline, pen] : kStyles)
        if (format.underlineStyle() == underline)
            style = pen;
    const QColor color = format.underlineColor().isValid() ? format.underlineColor() : textColor;
    return QPen(color, 1, style, Qt::FlatCap);
}
} // namespace

int Preedit::draw(QPainter& painter, int x, int y) const
{
    const QFontMetrics fm(painter.font());
    const int nCaretX = x + caretOffset(fm);
    // Inside a highlight, with a row of it below: a line in the highlighted
    // text's colour on the highlight's last row would merge with a cell
    // background of that colour and not be seen.
    const int yUnderline = y + std::max(1, std::min(fm.underlinePos(), fm.descent() - 2));
    const QRect box(x, y - fm.ascent(), 0, fm.height());
    for (const Segment& s : segments()) {
        const QString strRun = m_strText.mid(s.nStart, s.nLength);
        const int w = fm.horizontalAdvance(strRun);
        painter.save();
        if (s.format.background().style() != Qt::NoBrush)
            painter.fillRect(QRect(x, box.top(), w, box.height()), s.format.background());
        if (s.format.foreground().style() != Qt::NoBrush)
            painter.setPen(s.format.foreground().color());
        painter.drawText(x, y, strRun);
        painter.setPen(underlinePen(s.format, painter.pen().color()));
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
