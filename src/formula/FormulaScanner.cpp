/*
 * Cuts a text into tokens, one per call, choosing the reader by the first character after the
 * blanks. Each reader records a type, a start and a length within the text, then moves the
 * position past the token. On an error the position stays at the start of the bad token. The text
 * is held by reference, so it must outlive the scanner.
 */
#include "formula/FormulaScanner.h"
#include "formula/Caculate.h"
#include "formula/FormulaNumber.h"

namespace {
bool isIn(QChar c, const char16_t* set)
{
    for (; *set; ++set)
        if (c == QChar(*set))
            return true;
    return false;
}

} // namespace

bool IsFormulaBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

CFormulaScanner::CFormulaScanner(const QString& text) : m_text(text) {}

bool CFormulaScanner::Next(int& nError)
{
    while (m_pos < m_text.size() && IsFormulaBlank(m_text.at(m_pos)))
        ++m_pos;
    m_start = m_pos;
    m_length = 0;
    // The end reads as an empty name, again on every further call. No other name is empty, because
    // readName is entered only on a character it accepts.
    if (m_pos >= m_text.size()) {
        m_type = Name;
        return true;
    }
    const QChar c = m_text.at(m_pos);
    if (isIn(c, u"+-/%*()[]^&|!=<>"))
        return readOperator(nError);
    if (c == u'"')
        return readString(nError);
    if (IsAsciiDigit(c) || c == u'.') {
        readNumber();
        return true;
    }
    return readName(nError);
}

bool CFormulaScanner::readOperator(int& nError)
{
    const QChar c = m_text.at(m_pos);
    // At the end of the text this is a null character, which completes no pair.
    const QChar next = m_pos + 1 < m_text.size() ? m_text.at(m_pos + 1) : QChar();
    m_type = Operator;
    m_length = 1;
    // Counts only brackets that are tokens themselves; those of a call are consumed whole by
    // readName.
    if (c == u'(' || c == u'[') {
        if (++m_nDepth > kMaxDepth) {
            nError = CCaculate::kErrTooDeep;
            return false;
        }
    } else if (c == u')' || c == u']') {
        // Catches a closing bracket with no opening one. A bracket left open raises no error here.
        if (--m_nDepth < 0) {
            nError = -1;
            return false;
        }
    } else if ((c == u'!' && next == u'=') || (c == u'>' && next == u'=') || (c == u'<' && next == u'=') ||
               (c == u'|' && next == u'|') || (c == u'&' && next == u'&')) {
        m_length = 2;
    } else if (c == u'&' || c == u'|') {
        nError = -9;
        return false;
    }
    m_pos += m_length;
    return true;
}

bool CFormulaScanner::readString(int& nError)
{
    const qsizetype close = m_text.indexOf(u'"', m_pos + 1);
    if (close < 0) {
        nError = -13;
        return false;
    }
    m_type = String;
    // The next quote always closes, as there is no escape. For "ab" at position 0 the start is 1,
    // the length 2 and the new position 4.
    m_start = m_pos + 1;
    m_length = close - m_start;
    m_pos = close + 1;
    return true;
}

void CFormulaScanner::readNumber()
{
    qsizetype end = m_pos;
    int nPoints = 0;
    bool bDigitsOnly = true;
    while (end < m_text.size() && !IsFormulaBlank(m_text.at(end)) &&
           !isIn(m_text.at(end), u"+-*/%()[]^!<&|>=")) {
        const QChar c = m_text.at(end);
        if (c == u'.')
            ++nPoints;
        else if (!IsAsciiDigit(c))
            bDigitsOnly = false;
        ++end;
    }
    // 1.5 is a number, while 1.2.3 and 12ab become strings rather than errors.
    m_type = bDigitsOnly && nPoints <= 1 ? Number : String;
    m_length = end - m_pos;
    m_pos = end;
}

bool CFormulaScanner::readName(int& nError)
{
    qsizetype end = m_pos;
    while (end < m_text.size()) {
        const QChar c = m_text.at(end);
        if (c == u'(' || c == u'[')
            break;
        if (IsFormulaBlank(c) || isIn(c, u"+-*/)]^!=<&|>\""))
            break;
        ++end;
    }
    // The bracket must touch the name: in f (1) the blank ends a plain name f.
    if (end < m_text.size() && (m_text.at(end) == u'(' || m_text.at(end) == u'[')) {
        // A call runs to the bracket that closes its first one; brackets
        // inside quotes do not count.
        int nDepth = 0;
        bool bQuoted = false;
        for (; end < m_text.size(); ++end) {
            const QChar c = m_text.at(end);
            if (c == u'"')
                bQuoted = !bQuoted;
            else if (!bQuoted && (c == u'(' || c == u'['))
                ++nDepth;
            else if (!bQuoted && (c == u')' || c == u']') && --nDepth == 0)
                break;
        }
        if (end >= m_text.size()) {
            nError = -5;
            return false;
        }
        m_type = Call;
        // In f(a,(b))+1 the depth runs 1, 2, 1, 0 and reaches 0 at index 7, so the length is 8 and
        // + comes next.
        m_length = end + 1 - m_pos;
        m_pos = end + 1;
        return true;
    }
    m_type = Name;
    m_length = end - m_pos;
    m_pos = end;
    return true;
}
