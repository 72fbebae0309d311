/*
 * Translates visible caret positions into raw byte offsets of a coded GBK text and edits the text
 * there. CutFormatted is the walk the editing functions build on: RawOffset wraps it, and
 * inserting, deleting and range cutting take their cut points from it. Deleting and cutting then
 * repair the codes through GetFontAt, MakeFontCodes and NormalizeCodes, so that the text left
 * behind keeps its font.
 */
#include "report/RichTextEdit.h"

#include "common/QkString.h"
#include "platform/Gbk.h"
#include "report/RichText.h"
#include "report/RichTextFont.h"

#include <climits>

namespace {
bool IsValueLetter(char c)
{
    return c == 'O' || c == 'P' || c == 'Q';
}
} // namespace

namespace RichText {
int CodeLength(const QByteArray& text, int nPos)
{
    if (nPos + 1 >= text.size())
        return 1;
    const char c = text.at(nPos + 1);
    // Compared unsigned: as a signed char a GBK lead byte is negative and would pass as a letter
    // up to 'I'.
    if (uchar(c) <= uchar('I'))
        return 2;
    if (IsValueLetter(c)) {
        const int nEnd = int(text.indexOf(RICH_TEXT_END, nPos + 2));
        return nEnd < 0 ? 1 : nEnd - nPos + 1;
    }
    return 1;
}

int CutFormatted(QByteArray& text, int& nVisible)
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
        // Tested after the codes are skipped, so a wish for 0 bytes still consumes the leading
        // codes: ESC, 'A', 'x' gives 2.
        if (nWanted - int(taken.size()) <= 0)
            break;
        while (i < n && source.at(i) != RICH_TEXT_ESC && taken.size() < nWanted) {
            const int nChar = uchar(source.at(i)) >= 0x80 && i + 1 < n ? 2 : 1;
            taken += source.mid(i, nChar);
            i += nChar;
        }
        if (taken.size() >= nWanted)
            break;
    }
    text = taken;
    nVisible = int(taken.size());
    return i;
}

int RawOffset(const QByteArray& text, int nVisible)
{
    QByteArray copy = text;
    return CutFormatted(copy, nVisible);
}

void InsertAtCaret(QByteArray& text, const QByteArray& insert, int& nCaret)
{
    QByteArray copy = text;
    const int nRaw = CutFormatted(copy, nCaret);
    // nRaw lies before the codes that follow the character left of the caret, so the new text
    // takes that character's font.
    text.insert(nRaw, insert);
    nCaret += int(StripRichCodes(insert).size());
}

void DeleteAtCaret(QByteArray& text, int& nCaret, int nCount)
{
    if (nCount == 0)
        return;
    const bool bForward = nCount > 0;
    int nLeft = qAbs(nCount);
    int nLastRemoval = -1;
    while (nLeft > 0) {
        int n = nCaret + (bForward ? 1 : 0);
        if (n <= 0)
            break;
        QByteArray prefix = text;
        const int nRaw = CutFormatted(prefix, n);
        // At the end of the text the walk cannot pass the caret, and n comes back no larger.
        if (n <= 0 || (bForward && n <= nCaret))
            break;
        const int nLen = GetMbcsByteType(prefix, n - 1) == 2 ? 2 : 1;
        text.remove(nRaw - nLen, nLen);
        nLastRemoval = nRaw - nLen;
        nCaret = n - nLen;
        // A double-byte character counts 2, so an nCount of 1 can leave -1 here, which also ends
        // the loop.
        nLeft -= nLen;
    }
    const int nVisible = int(StripRichCodes(text).size());
    if (nCaret >= nVisible) {
        nCaret = nVisible;
        if (nLastRemoval >= 0)
            text.truncate(nLastRemoval);
    }
    text = NormalizeCodes(text);
}

QByteArray CutRange(QByteArray& text, int nStart, int nEnd)
{
    if (nStart > nEnd)
        std::swap(nStart, nEnd);
    // nEnd + 1 because GetFontAt describes the character before a position; read before the text
    // is cut.
    const BbFontState after = GetFontAt(text, nEnd + 1);
    const int a = nStart <= 0 ? 0 : RawOffset(text, nStart);
    const int b = qMax(a, RawOffset(text, nEnd));
    const QByteArray removed = text.mid(a, b - a);
    QByteArray tail = text.mid(b);
    tail.remove(0, RawOffset(tail, 0));
    text.truncate(a);
    if (!tail.isEmpty())
        text += MakeFontCodes(GetFontAt(text, INT_MAX), after) + tail;
    return StripRichCodes(removed);
}

bool CaretStep(const QByteArray& visible, int& nCaret, bool bRight)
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
    int nBefore = 0;
    // Walked from the start, since a trail byte can look like a lead byte. With one letter and one
    // double-byte character, caret 3 goes to 1.
    for (int i = 0; i < qMin(nCaret, nLen);) {
        nBefore = uchar(visible.at(i)) >= 0x80 && i + 1 < nLen ? 2 : 1;
        i += nBefore;
    }
    nCaret = qMax(0, qMin(nCaret, nLen) - qMax(1, nBefore));
    return true;
}
} // namespace RichText
