/*
 * Trims, cuts and classifies texts without keeping state between calls. Most functions look at
 * single QChars, while those with byte limits or byte positions measure in GBK: LeftGbkBytes adds
 * up the length of each character, and the byte functions walk from the start of the converted
 * text. The checks on whole texts accept the empty text, and IsNumberText relies on that for a
 * missing integer or decimal part.
 */
#include "common/QkString.h"

#include "platform/Gbk.h"

#include <algorithm>

namespace {
// The C library's whitespace: blank, tab, LF, VT, FF, CR.
bool isCSpace(QChar c)
{
    return c == u' ' || (c.unicode() >= 0x09 && c.unicode() <= 0x0D);
}

// Narrower than QChar::isDigit, which also accepts digits of other scripts; HasNonAsciiDigit rests
// on that difference.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// GBK length of the character starting at text[i]; the count of QChars it
// takes goes to nChars.
int gbkCharLength(const QString& text, qsizetype i, qsizetype& nChars)
{
    const QChar c = text.at(i);
    // A surrogate pair is measured as one character, so a cut cannot fall between its halves.
    nChars = (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
    if (c.unicode() < 0x80)
        return 1;
    return GbkLength(text.mid(i, nChars));
}
} // namespace

QString ReplaceAll(const QString& text, const QString& search, const QString& replacement)
{
    // An empty search matches at every position, so QString::replace would insert the replacement
    // throughout the text.
    if (search.isEmpty())
        return text;
    QString result = text;
    result.replace(search, replacement);
    return result;
}

bool HasControlCharacter(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar ch) { return ch.unicode() < 0x20; });
}

bool TrimText(QString& text, int nMode)
{
    qsizetype first = 0;
    while (first < text.size() && isCSpace(text.at(first)))
        ++first;
    // Taken before the change, since the removal below alters the size it is compared with.
    const bool bBlank = first == text.size();
    if (nMode == 1) {
        text.remove(0, first);
    } else if (nMode == 2) {
        qsizetype end = text.size();
        while (end > 0 && isCSpace(text.at(end - 1)))
            --end;
        text.truncate(end);
    } else if (nMode == 3) {
        // Only the blank goes; tabs and line breaks stay, unlike in modes 1 and 2.
        text.remove(u' ');
    }
    return bBlank;
}

QString TrimChars(const QString& text, const QString& set)
{
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && set.contains(text.at(first)))
        ++first;
    // Stops at first, so a text made only of set characters gives an empty range, not a negative
    // length.
    while (end > first && set.contains(text.at(end - 1)))
        --end;
    return text.mid(first, end - first);
}

QString RemoveChars(const QString& text, const QString& set)
{
    QString result;
    result.reserve(text.size());
    for (QChar c : text)
        if (!set.contains(c))
            result.append(c);
    return result;
}

QString StripTrailingChars(const QString& text, const QString& set)
{
    QString result = text;
    for (QChar c : set)
        while (result.endsWith(c))
            result.chop(1);
    return result;
}

QString GetFirstWord(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u' ' || c == u'\n' || c == u'\r' || c == u'\t')
            return text.left(i);
    }
    return text;
}

QByteArray TrimBrokenDbcsTail(const QByteArray& gbk)
{
    // Walks from the start because a trail byte can have the value of a lead byte, so the last
    // byte alone does not tell. For D6 D0 D6 the first two bytes form a character and the third is
    // a lone lead byte: two bytes are returned.
    qsizetype i = 0;
    while (i < gbk.size()) {
        if (IsGbkLeadByte(uchar(gbk.at(i)))) {
            if (i + 1 >= gbk.size())
                return gbk.left(i);
            i += 2;
        } else {
            ++i;
        }
    }
    return gbk;
}

QString LeftGbkBytes(const QString& text, int nBytes)
{
    int nUsed = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype nChars = 1;
        const int nLen = gbkCharLength(text, i, nChars);
        // With "a中b" and a limit of 2, "a" takes 1 and "中" would bring it to 3, so only "a" is
        // returned.
        if (nUsed + nLen > nBytes)
            break;
        nUsed += nLen;
        i += nChars;
    }
    return text.left(i);
}

int GetMbcsByteType(const QByteArray& gbk, int nPos)
{
    if (nPos < 0 || nPos >= gbk.size())
        return -1;
    // Whether a byte is a lead or a trail byte depends on the bytes before it, hence the walk from
    // 0. In 61 D6 D0 the positions 0, 1, 2 give 0, 1, 2.
    qsizetype i = 0;
    while (i <= nPos) {
        if (IsGbkLeadByte(uchar(gbk.at(i)))) {
            if (nPos == i)
                return 1;
            if (nPos == i + 1)
                return 2;
            i += 2;
        } else {
            if (nPos == i)
                return 0;
            ++i;
        }
    }
    return -1;
}

int GetMbcsByteType(const QString& text, int nPos)
{
    // nPos counts GBK bytes, not QChars: in "中a" the "a" is at 2.
    return GetMbcsByteType(ToGbk(text), nPos);
}

void ClearStringArray(QStringList& list)
{
    FillStringArray(list, QString());
}

void FillStringArray(QStringList& list, const QString& text)
{
    for (QString& s : list)
        s = text;
}

bool IsOneOf(int value, std::initializer_list<int> values)
{
    for (int v : values)
        if (v == value)
            return true;
    return false;
}

bool IsOneOfTexts(const QString& text, std::initializer_list<QString> texts)
{
    for (const QString& t : texts)
        if (t == text)
            return true;
    return false;
}

bool IsAllDigits(const QString& text)
{
    for (QChar c : text)
        if (!isDigit(c))
            return false;
    return true;
}

bool HasNonAsciiDigit(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit() && !isDigit(c); });
}

bool IsAllLetters(const QString& text)
{
    for (QChar c : text)
        if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')))
            return false;
    return true;
}

bool IsAllInSet(const QString& text, const QString& set)
{
    for (QChar c : text)
        if (c.unicode() >= 0x80 || !set.contains(c))
            return false;
    return true;
}

bool IsNumberText(const QString& text, int nMaxIntDigits, int nMaxDecimals)
{
    // Passes with no "-" (-1) or one at the start (0); "1-2" and "--" fail.
    if (text.lastIndexOf(u'-') > 0)
        return false;
    const QString body = text.startsWith(u'-') ? text.mid(1) : text;
    const qsizetype dot = body.indexOf(u'.');
    // With no decimals allowed even a bare trailing point, as in "5.", is refused.
    if (nMaxDecimals == 0 && dot >= 0)
        return false;
    QString intPart = dot < 0 ? body : body.left(dot);
    QString decPart = dot < 0 ? QString() : body.mid(dot + 1);
    // The split is at the first point, so a second one lands in decPart and fails here: "1.2.3"
    // leaves "2.3".
    if (!IsAllDigits(intPart) || !IsAllDigits(decPart))
        return false;
    qsizetype lead = 0;
    while (lead < intPart.size() && intPart.at(lead) == u'0')
        ++lead;
    // "007" has two leading zeros and counts as one digit; "000" counts as none.
    if (nMaxIntDigits > 0 && intPart.size() - lead > nMaxIntDigits)
        return false;
    // Done before the count, so "1.500" passes with a maximum of one decimal.
    while (decPart.endsWith(u'0'))
        decPart.chop(1);
    if (nMaxDecimals > 0 && decPart.size() > nMaxDecimals)
        return false;
    return true;
}
