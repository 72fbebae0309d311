#include "report/RichText.h"

#include "platform/Gbk.h"

namespace {
bool isValueCode(char c)
{
    return c == 'O' || c == 'P' || c == 'Q';
}

// Changes only the attribute the letter names, so styles build up along the text. Unknown letters
// change nothing, and a size or colour that is no number becomes 0.
void applyCode(RichStyle& style, char c, const QByteArray& value)
{
    switch (c) {
    case 'A':
        style.bItalic = true;
        break;
    case 'B':
        style.bItalic = false;
        break;
    case 'C':
        style.bUnderline = true;
        break;
    case 'D':
        style.bUnderline = false;
        break;
    case 'E':
        style.bStrikeOut = true;
        break;
    case 'F':
        style.bStrikeOut = false;
        break;
    case 'G':
        style.nWeight = 700;
        break;
    case 'H':
        style.nWeight = 400;
        break;
    case 'O':
        style.strFace = FromGbk(value);
        break;
    case 'P':
        style.nSize = value.trimmed().toInt();
        break;
    case 'Q':
        style.nColour = value.trimmed().toInt();
        break;
    default:
        break;
    }
}
} // namespace

// nPos must point at an ESC, which is not checked. ESC A has length 2; ESC P12 with its end mark
// has 5.
int RichCodeLength(const QByteArray& text, int nPos)
{
    if (nPos + 1 >= text.size())
        return 0;
    if (!isValueCode(text.at(nPos + 1)))
        return 2;
    const qsizetype fs = text.indexOf(RICH_TEXT_END, nPos);
    return fs < 0 ? 0 : int(fs - nPos + 1);
}

int LeadingCodesLength(const QByteArray& text)
{
    int pos = 0;
    while (pos < text.size() && text.at(pos) == RICH_TEXT_ESC) {
        const int n = RichCodeLength(text, pos);
        // A cut-off code makes the whole text count as codes, since no visible character can
        // follow it.
        if (n == 0)
            return int(text.size());
        pos += n;
    }
    return pos;
}

QByteArray StripRichCodes(const QByteArray& text)
{
    if (!text.contains(RICH_TEXT_ESC))
        return text;
    QByteArray out;
    for (int pos = 0; pos < text.size();) {
        if (text.at(pos) != RICH_TEXT_ESC) {
            out += text.at(pos++);
            continue;
        }
        const int n = RichCodeLength(text, pos);
        if (n == 0)
            break;
        pos += n;
    }
    return out;
}

QList<RichRun> ParseRichText(const QByteArray& text, int nPage, int nPageCount)
{
    QList<RichRun> runs;
    RichStyle style;
    QByteArray plain;
    auto flush = [&] {
        if (!plain.isEmpty())
            runs.append({FromGbk(plain), false, style});
        plain.clear();
    };
    for (int pos = 0; pos < text.size();) {
        const char c = text.at(pos);
        if (c == PAGE_NUMBER_MARK || c == PAGE_COUNT_MARK) {
            const int n = c == PAGE_NUMBER_MARK ? nPage : nPageCount;
            // A negative page number or count drops the mark and prints nothing.
            if (n >= 0)
                plain += QByteArray::number(n);
            ++pos;
            continue;
        }
        if (c != RICH_TEXT_ESC) {
            plain += c;
            // The second byte of a GBK character is taken along at once, so it is never tested as
            // a mark or an ESC.
            if (static_cast<unsigned char>(c) >= 0x80 && pos + 1 < text.size())
                plain += text.at(++pos);
            ++pos;
            continue;
        }
        const int n = RichCodeLength(text, pos);
        if (n == 0)
            break;
        // The text gathered so far must be stored before the style changes, or it would get the
        // style of the code that follows it.
        flush();
        const char letter = text.at(pos + 1);
        if (letter == 'I')
            runs.append({QString(), true, style});
        else
            applyCode(style, letter, isValueCode(letter) ? text.mid(pos + 2, n - 3) : QByteArray());
        pos += n;
    }
    flush();
    return runs;
}

// Rewrites text with a mark at each gap and returns how many were added. Spaces are replaced, so
// "ab cd" becomes "ab", mark, "cd" and returns 1; two GBK characters side by side also get one
// mark between them.
int InsertSpreadMarks(QByteArray& text)
{
    static const QByteArray kMark("\x1bI", 2);
    QByteArray out;
    int nMarks = 0;
    bool bAfterMark = true; // the output is empty or ends with a marker
    auto mark = [&] {
        out += kMark;
        ++nMarks;
        bAfterMark = true;
    };
    const int size = int(text.size());
    for (int pos = 0; pos < size;) {
        const unsigned char c = static_cast<unsigned char>(text.at(pos));
        if (c == static_cast<unsigned char>(RICH_TEXT_ESC)) {
            const int n = RichCodeLength(text, pos);
            if (n == 0)
                break;
            // Codes are copied without touching bAfterMark, so a code standing between a mark and
            // the next character does not cause a second mark.
            out += text.mid(pos, n);
            pos += n;
        } else if (c == ' ') {
            // Leading spaces and repeated ones add no further mark, nor does a space that is the
            // last byte.
            if (!bAfterMark && pos + 1 < size)
                mark();
            ++pos;
        } else if (c < 0x80) {
            out += char(c);
            bAfterMark = false;
            ++pos;
        } else {
            if (pos + 1 >= size)
                break;
            if (!bAfterMark)
                mark();
            out += text.mid(pos, 2);
            pos += 2;
            // No mark follows a character that ends the text, as there is nothing left to spread
            // it from.
            if (pos >= size)
                break;
            mark();
        }
    }
    text = out;
    return nMarks;
}
