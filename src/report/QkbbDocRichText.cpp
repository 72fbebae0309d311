/*
 * Reads and edits cell text in which font codes, each begun by an ESC, stand between the visible
 * bytes. Positions passed in count visible bytes only, and a walk from the start of the text turns
 * them into raw offsets, stepping over codes and keeping two-byte characters whole. Reading a font
 * replays the codes met on the way over a starting state; writing one emits just the codes that
 * lead from one state to another. Insertion, deletion and cutting are built on these two, and
 * deletion ends by folding neighbouring codes together.
 */
#include "report/QkbbDoc.h"

#include "common/QkString.h"
#include "platform/Gbk.h"
#include "report/RichText.h"

#include <climits>

namespace {
bool IsValueLetter(char c)
{
    return c == 'O' || c == 'P' || c == 'Q';
}

// Bytes of the code at nPos (an ESC): two for a letter up to 'I', through the
// FS for 'O', 'P', 'Q' (the ESC alone without one), the ESC alone otherwise.
int CodeLength(const QByteArray& text, int nPos)
{
    if (nPos + 1 >= text.size())
        return 1;
    const char c = text.at(nPos + 1);
    // Compared unsigned, or a byte from 0x80 up could count as negative and pass for a letter
    // below 'I'.
    if (uchar(c) <= uchar('I'))
        return 2;
    if (IsValueLetter(c)) {
        const int nEnd = int(text.indexOf(RICH_TEXT_END, nPos + 2));
        // For ESC P 1 2 FS at position 0 the FS is at 4, giving 5 bytes. Without an FS only the
        // ESC is a code, and the letter and what follows count as visible text.
        return nEnd < 0 ? 1 : nEnd - nPos + 1;
    }
    return 1;
}

// A face value cut to the face field, never inside a character.
QByteArray BoundedFace(const QByteArray& value)
{
    if (value.size() <= BbFontState::kMaxFace)
        return value;
    // The cut may fall between the two bytes of a character, so a half left at the end is dropped.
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
    const int nDigits = n;
    while (n < value.size() && value.at(n) >= '0' && value.at(n) <= '9')
        ++n;
    // A sign without digits is no number: "-12x" gives -12, while "-" or "x" keeps the old value.
    // So does a number outside the range of int.
    if (n == nDigits)
        return nKeep;
    bool bOk = false;
    const long long v = value.mid(nStart, n - nStart).toLongLong(&bOk);
    return bOk && v >= INT_MIN && v <= INT_MAX ? int(v) : nKeep;
}

void ApplyCode(BbFontState& s, const QByteArray& code)
{
    if (code.size() < 2)
        return;
    const char c = code.at(1);
    if (IsValueLetter(c)) {
        // Drops the ESC, the letter and the closing FS: 5 bytes of ESC P 1 2 FS leave the 2 of
        // "12". The FS is sure to be there, as an unclosed code has length 1 and returned above.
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

// Raw offset of a visible position. It works on copies, because CutFormatted overwrites both of
// its arguments.
int RawOf(const QByteArray& text, int nVisible)
{
    QByteArray copy = text;
    return CQkbbDoc::CutFormatted(copy, nVisible);
}

QByteArray Code(char c, const QByteArray& value = {}, bool bValue = false)
{
    QByteArray code{1, RICH_TEXT_ESC};
    code += c;
    if (bValue)
        code += value + RICH_TEXT_END;
    return code;
}
} // namespace

// Replaces text by its first nVisible visible bytes, sets nVisible to the number really taken and
// returns the raw offset reached. The number shrinks when the text is shorter and grows by one
// when it would split a character: 1 becomes 2 on a two-byte character.
int CQkbbDoc::CutFormatted(QByteArray& text, int& nVisible)
{
    const QByteArray source = text;
    const int nWanted = nVisible;
    QByteArray taken;
    int i = 0;
    const int n = int(source.size());
    while (i < n) {
        if (source.at(i) == RICH_TEXT_ESC) {
            i += CodeLength(source, i);
            continue;
        }
        if (nWanted - int(taken.size()) <= 0)
            break;
        while (i < n && source.at(i) != RICH_TEXT_ESC && taken.size() < nWanted) {
            const int nChar = uchar(source.at(i)) >= 0x80 && i + 1 < n ? 2 : 1;
            taken += source.mid(i, nChar);
            i += nChar;
        }
        // Stops right behind the last wanted character, before codes that follow it. With nothing
        // wanted, the codes at the start are still passed: for ESC G a, 0 returns 2 and 1 returns
        // 3.
        if (taken.size() >= nWanted)
            break;
    }
    text = taken;
    nVisible = int(taken.size());
    return i;
}

// The font of the character that ends at nVisible, or of the first one for 0. Codes behind that
// character are not applied, so asking for n + 1 gives the font of what follows position n.
BbFontState CQkbbDoc::GetFontAt(const QByteArray& text, int nVisible, const BbFontState& start)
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
        if (nVisible <= 0)
            break;
        const int nChar = uchar(text.at(i)) >= 0x80 && i + 1 < n ? 2 : 1;
        nPassed += nChar;
        i += nChar;
        if (nPassed >= nVisible)
            break;
    }
    return s;
}

QByteArray CQkbbDoc::MakeFontCodes(const BbFontState& from, const BbFontState& to)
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
    // The codes know only bold or not, so a step from 400 to 500 yields none.
    if (from.nWeight != 700 && to.nWeight == 700)
        codes += Code('G');
    else if (from.nWeight == 700 && to.nWeight != 700)
        codes += Code('H');
    return codes;
}

QByteArray CQkbbDoc::NormalizeCodes(const QByteArray& text)
{
    BbFontState current;
    QByteArray out;
    QByteArray rest = text;
    while (!rest.isEmpty()) {
        const BbFontState previous = current;
        // With no visible bytes wanted, this is the length of the run of codes at the front.
        const int nRun = RawOf(rest, 0);
        if (nRun > 0) {
            // The whole run is folded into one state and only its net effect written: ESC B ESC A
            // between two italic characters disappears.
            current = GetFontAt(rest.left(nRun), 0, previous);
            rest.remove(0, nRun);
            // Codes with no text after them are dropped, unless nothing has been written yet; a
            // text of codes alone thus keeps its font.
            if (!rest.isEmpty() || out.isEmpty())
                out += MakeFontCodes(previous, current);
            if (rest.isEmpty())
                break;
        }
        const qsizetype nEsc = rest.indexOf(RICH_TEXT_ESC);
        const qsizetype nTake = nEsc < 0 ? rest.size() : qMax<qsizetype>(nEsc, 1);
        out += rest.left(nTake);
        rest.remove(0, nTake);
    }
    return out;
}

void CQkbbDoc::InsertAtCaret(QByteArray& text, const QByteArray& insert, int& nCaret)
{
    QByteArray copy = text;
    // The insertion point lies before any codes that follow the caret, so new text takes the font
    // of the character to its left, or of the first character at position 0.
    const int nRaw = CutFormatted(copy, nCaret);
    text.insert(nRaw, insert);
    nCaret += int(StripRichCodes(insert).size());
}

// A positive nCount deletes after the caret, a negative one before it. The count is in bytes but
// whole characters go, so 1 removes both bytes of a two-byte character.
void CQkbbDoc::DeleteAtCaret(QByteArray& text, int& nCaret, int nCount)
{
    if (nCount == 0)
        return;
    const bool bForward = nCount > 0;
    int nLeft = qAbs(nCount);
    int nLastRemoval = -1;
    while (nLeft > 0) {
        // The loop removes the character ending at n: the next one when going forward, the one
        // before the caret otherwise.
        int n = nCaret + (bForward ? 1 : 0);
        if (n <= 0)
            break;
        QByteArray prefix = text;
        const int nRaw = CutFormatted(prefix, n);
        // CutFormatted lowers n to the text's end, so going forward an n that did not pass the
        // caret means nothing is left to delete.
        if (n <= 0 || (bForward && n <= nCaret))
            break;
        const int nLen = GetMbcsByteType(prefix, n - 1) == 2 ? 2 : 1;
        text.remove(nRaw - nLen, nLen);
        nLastRemoval = nRaw - nLen;
        nCaret = n - nLen;
        nLeft -= nLen;
    }
    const int nVisible = int(StripRichCodes(text).size());
    if (nCaret >= nVisible) {
        nCaret = nVisible;
        // The caret is at the end, so only codes can stand from the last removal on, and they go
        // too.
        if (nLastRemoval >= 0)
            text.truncate(nLastRemoval);
    }
    text = NormalizeCodes(text);
}

QByteArray CQkbbDoc::CutRange(QByteArray& text, int nStart, int nEnd)
{
    if (nStart > nEnd)
        std::swap(nStart, nEnd);
    // Read before the text is cut: this is the font the first character after the range must keep.
    const BbFontState after = GetFontAt(text, nEnd + 1);
    const int a = nStart <= 0 ? 0 : RawOf(text, nStart);
    const int b = qMax(a, RawOf(text, nEnd));
    const QByteArray removed = text.mid(a, b - a);
    QByteArray tail = text.mid(b);
    // The codes at the head of the tail are already contained in that font, and would otherwise be
    // written twice.
    tail.remove(0, RawOf(tail, 0));
    text.truncate(a);
    // The codes cut out with the range may have set the tail's font, so the difference is written
    // anew. Cutting 1 to 3 from a b ESC G c d returns "bc" and leaves "a" and a "d" that still has
    // weight 700.
    if (!tail.isEmpty())
        text += MakeFontCodes(GetFontAt(text, INT_MAX), after) + tail;
    return StripRichCodes(removed);
}

bool CQkbbDoc::CaretStep(const QByteArray& visible, int& nCaret, bool bRight)
{
    const int nLen = int(visible.size());
    if (bRight) {
        if (nCaret >= nLen)
            return false;
        nCaret = qMin(nLen, nCaret + (uchar(visible.at(qMax(0, nCaret))) >= 0x80 ? 2 : 1));
        return true;
    }
    if (nCaret <= 0)
        return false;
    // Walks from the start, since the second byte of a character can also be 0x80 or above and the
    // byte before the caret cannot tell the width. With "a" and a two-byte character, caret 3 goes
    // to 1.
    int nBefore = 0;
    for (int i = 0; i < qMin(nCaret, nLen);) {
        nBefore = uchar(visible.at(i)) >= 0x80 && i + 1 < nLen ? 2 : 1;
        i += nBefore;
    }
    nCaret = qMax(0, qMin(nCaret, nLen) - qMax(1, nBefore));
    return true;
}
