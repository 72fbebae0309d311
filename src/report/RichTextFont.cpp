/*
 * Reads the font that inline codes produce and writes the codes that produce a wanted font.
 * GetFontAt replays codes onto a BbFontState; MakeFontCodes goes the other way by comparing two
 * states. NormalizeCodes and ApplyCodesToRange combine them: they take codes out and write the
 * difference between the font reached and the font needed. CodeLength and RawOffset supply the raw
 * positions, so the walks here and there must agree on where a code ends.
 */
#include "report/RichTextFont.h"

#include "common/QkString.h"
#include "platform/Gbk.h"
#include "report/RichText.h"
#include "report/RichTextEdit.h"

#include <climits>

namespace {
// A face value cut to the face field, never inside a character.
QByteArray BoundedFace(const QByteArray& value)
{
    if (value.size() <= BbFontState::kMaxFace)
        return value;
    // The byte limit may split a double-byte character, whose first half is then dropped.
    return TrimBrokenDbcsTail(value.left(BbFontState::kMaxFace));
}

// The leading decimal number of value, or keep when it has none.
int LeadingNumber(const QByteArray& value, int nKeep)
{
    int n = 0;
    while (n < value.size() && (value.at(n) == ' ' || value.at(n) == '\t'))
        ++n;
    int nStart = n;
    if (n < value.size() && (value.at(n) == '-' || value.at(n) == '+'))
        ++n;
    // Index of the first digit, not a count: if n stays here, as for a lone "-", nKeep is
    // returned.
    const int nDigits = n;
    while (n < value.size() && value.at(n) >= '0' && value.at(n) <= '9')
        ++n;
    if (n == nDigits)
        return nKeep;
    bool bOk = false;
    const long long v = value.mid(nStart, n - nStart).toLongLong(&bOk);
    return bOk && v >= INT_MIN && v <= INT_MAX ? int(v) : nKeep;
}

// Expects one whole code as CodeLength measures it; a lone ESC of one byte changes nothing.
void ApplyCode(BbFontState& s, const QByteArray& code)
{
    if (code.size() < 2)
        return;
    const char c = code.at(1);
    if (c == 'O' || c == 'P' || c == 'Q') {
        // Drops the ESC and letter in front and the FS behind: a 5-byte code has a 2-byte value.
        const QByteArray value = code.mid(2, code.size() - 3);
        if (value.isEmpty())
            return;
        if (c == 'O')
            s.face = BoundedFace(value);
        else if (c == 'P')
            s.nHeight = LeadingNumber(value, s.nHeight);
        else
            s.nColour = LeadingNumber(value, s.nColour);
        return;
    }
    switch (c) {
    case 'A':
        s.bItalic = true;
        break;
    case 'B':
        s.bItalic = false;
        break;
    case 'C':
        s.bUnderline = true;
        break;
    case 'D':
        s.bUnderline = false;
        break;
    case 'E':
        s.bStrikeOut = true;
        break;
    case 'F':
        s.bStrikeOut = false;
        break;
    case 'G':
        s.nWeight = 700;
        break;
    case 'H':
        s.nWeight = 400;
        break;
    default:
        break;
    }
}

QByteArray Code(char c, const QByteArray& value = {}, bool bValue = false)
{
    QByteArray code{1, RICH_TEXT_ESC};
    code += c;
    if (bValue)
        code += value + RICH_TEXT_END;
    return code;
}

QByteArray EscLetter(char c)
{
    return QByteArray(1, RICH_TEXT_ESC) + c;
}

// An old code gives way to the same letter or to its on/off partner: with 'A' in strCodes, both
// 'A' and 'B' go. Value codes have no partner.
bool IsCodeOverridden(const QByteArray& code, const QByteArray& strCodes)
{
    if (code.size() < 2)
        return false;
    const char c = code.at(1);
    if (strCodes.contains(EscLetter(c)))
        return true;
    if (uchar(c) >= uchar('O') || c < 'A' || c > 'J')
        return false;
    const char partner = (c - 'A') % 2 == 0 ? char(c + 1) : char(c - 1);
    return strCodes.contains(EscLetter(partner));
}

// The complete codes for strCodes: face, size and colour get their values.
QByteArray FillCodeValues(const BbFontState& font, const QByteArray& strCodes)
{
    QByteArray full = strCodes;
    const QByteArray end(1, RICH_TEXT_END);
    // strCodes holds bare pairs of ESC and letter, so value and FS go in right behind the letter.
    full.replace(EscLetter('O'), EscLetter('O') + font.face + end);
    full.replace(EscLetter('P'), EscLetter('P') + QByteArray::number(font.nHeight) + end);
    full.replace(EscLetter('Q'), EscLetter('Q') + QByteArray::number(font.nColour) + end);
    return full;
}

// mid without the codes that the new ones override; a value code without its
// FS or an ESC at the end stops the walk and the rest stays.
QByteArray StripOverriddenCodes(const QByteArray& mid, const QByteArray& strCodes)
{
    QByteArray out;
    int i = 0;
    while (i < mid.size()) {
        if (mid.at(i) != RICH_TEXT_ESC) {
            out += mid.at(i++);
            continue;
        }
        const int nLen = RichCodeLength(mid, i);
        if (nLen == 0) {
            out += mid.mid(i);
            break;
        }
        const QByteArray code = mid.mid(i, nLen);
        // An overridden code left in would switch the font back in the middle of the range.
        if (!IsCodeOverridden(code, strCodes))
            out += code;
        i += nLen;
    }
    return out;
}
} // namespace

namespace RichText {
BbFontState GetFontAt(const QByteArray& text, int nVisible, const BbFontState& start)
{
    BbFontState s = start;
    int nPassed = 0;
    int i = 0;
    const int n = int(text.size());
    while (i < n) {
        if (text.at(i) == RICH_TEXT_ESC) {
            const int nLen = CodeLength(text, i);
            ApplyCode(s, text.mid(i, nLen));
            i += nLen;
            continue;
        }
        // Comes after the code branch, so position 0 still gets the leading codes.
        if (nVisible <= 0)
            break;
        const int nChar = uchar(text.at(i)) >= 0x80 && i + 1 < n ? 2 : 1;
        nPassed += nChar;
        i += nChar;
        // Stops before the codes behind this character, which belong to the next one. A position
        // past the end, such as INT_MAX, takes in the trailing codes as well.
        if (nPassed >= nVisible)
            break;
    }
    return s;
}

QByteArray MakeFontCodes(const BbFontState& from, const BbFontState& to)
{
    QByteArray codes;
    if (from.nColour != to.nColour)
        codes += Code('Q', QByteArray::number(to.nColour), true);
    if (from.nHeight != to.nHeight)
        codes += Code('P', QByteArray::number(to.nHeight), true);
    if (from.face != to.face)
        codes += Code('O', to.face, true);
    if (from.bItalic != to.bItalic)
        codes += Code(to.bItalic ? 'A' : 'B');
    if (from.bUnderline != to.bUnderline)
        codes += Code(to.bUnderline ? 'C' : 'D');
    if (from.bStrikeOut != to.bStrikeOut)
        codes += Code(to.bStrikeOut ? 'E' : 'F');
    // Weight is compared as 700 or not 700: going from 400 to another weight below 700 writes
    // nothing.
    if (from.nWeight != 700 && to.nWeight == 700)
        codes += Code('G');
    else if (from.nWeight == 700 && to.nWeight != 700)
        codes += Code('H');
    return codes;
}

QByteArray NormalizeCodes(const QByteArray& text)
{
    BbFontState current;
    QByteArray out;
    QByteArray rest = text;
    while (!rest.isEmpty()) {
        const BbFontState previous = current;
        const int nRun = RawOffset(rest, 0);
        if (nRun > 0) {
            current = GetFontAt(rest.left(nRun), 0, previous);
            rest.remove(0, nRun);
            // Codes at the very end are dropped once there is output; a text made of codes alone
            // keeps them, so its font is not lost.
            if (!rest.isEmpty() || out.isEmpty())
                out += MakeFontCodes(previous, current);
            if (rest.isEmpty())
                break;
        }
        const qsizetype nEsc = rest.indexOf(RICH_TEXT_ESC);
        // At least one byte is taken, so the loop ends.
        const qsizetype nTake = nEsc < 0 ? rest.size() : qMax<qsizetype>(nEsc, 1);
        out += rest.left(nTake);
        rest.remove(0, nTake);
    }
    return out;
}

QByteArray ApplyCodesToRange(const QByteArray& text, int nStart, int nEnd, const BbFontState& font,
                             const QByteArray& strCodes)
{
    if (nStart > nEnd)
        std::swap(nStart, nEnd);
    // Read before anything changes, as the tail's leading codes are dropped below and rebuilt from
    // this state.
    const BbFontState after = GetFontAt(text, nEnd + 1);
    const int a = nStart <= 0 ? 0 : RawOffset(text, nStart);
    const int b = qMax(a, RawOffset(text, nEnd));
    QByteArray tail = text.mid(b);
    tail.remove(0, RawOffset(tail, 0));
    QByteArray out =
        text.left(a) + FillCodeValues(font, strCodes) + StripOverriddenCodes(text.mid(a, b - a), strCodes);
    // Italic on positions 1 to 2 of "abc": out is 'a', ESC 'A', 'b', its state is italic and after
    // is not, so ESC 'B' goes in front of 'c'.
    if (!tail.isEmpty())
        out += MakeFontCodes(GetFontAt(out, INT_MAX), after) + tail;
    // The leading codes, old and new, are folded into one shortest run from the default font.
    const BbFontState first = GetFontAt(out, 0);
    return MakeFontCodes(BbFontState(), first) + out.mid(RawOffset(out, 0));
}
} // namespace RichText
