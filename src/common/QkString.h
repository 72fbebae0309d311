#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <type_traits>
#include <utility>

// Free functions on texts. Texts are QString; where a rule counts or cuts
// bytes it means GBK bytes (a byte of 0x80 or more begins a two-byte
// character), and no cut leaves half a two-byte character.

// Whitespace the trimming callers pass to TrimChars: space, LF, tab, CR.
inline const QString kWhiteSpace = QStringLiteral(" \n\t\r\n");

// text with every occurrence of search replaced, left to right; the part
// already produced is not searched again. An empty search leaves the text.
QString ReplaceAll(const QString& text, const QString& search, const QString& replacement);

// True when text holds a tab, a line break or another character below the
// blank, none of which a typed cell holds.
bool HasControlCharacter(const QString& text);

// Mode 1 trims leading, 2 trailing whitespace (blank, \t \n \v \f \r), 3
// removes every " " anywhere; other modes change nothing. Returns true when the
// text was empty or whitespace only before the change.
bool TrimText(QString& text, int nMode);

// text without the characters of set at its start and at its end.
QString TrimChars(const QString& text, const QString& set);

// text without any character of set anywhere.
QString RemoveChars(const QString& text, const QString& set);

// For each character of set in turn, drops it from the end while the text
// ends with it; an earlier character is not tried again (aXYX with XY -> aX).
QString StripTrailingChars(const QString& text, const QString& set);

// The text before the first space, LF, CR or tab; all of it when none.
QString GetFirstWord(const QString& text);

// GBK bytes without a lead byte left at the end by a cut after it.
QByteArray TrimBrokenDbcsTail(const QByteArray& gbk);

// text cut to at most nBytes GBK bytes, never inside a two-byte character.
QString LeftGbkBytes(const QString& text, int nBytes);

// Kind of the GBK byte at nPos: 0 single-byte character, 1 lead byte, 2 trail
// byte, -1 when nPos is negative or beyond the text.
int GetMbcsByteType(const QByteArray& gbk, int nPos);
int GetMbcsByteType(const QString& text, int nPos);

namespace QkStringDetail {
// Keeps a QString's UTF-8 bytes alive for one printf call.
struct PrintfArg
{
    QByteArray bytes;
    const char* get() const { return bytes.constData(); }
};
inline PrintfArg ToPrintfArg(const QString& s)
{
    return {s.toUtf8()};
}
template <typename T>
requires std::is_arithmetic_v<std::decay_t<T>> || std::is_pointer_v<std::decay_t<T>>
struct PlainArg
{
    T value;
    T get() const { return value; }
};
template <typename T>
requires std::is_arithmetic_v<std::decay_t<T>> || std::is_pointer_v<std::decay_t<T>> PlainArg<std::decay_t<T>>
ToPrintfArg(T value)
{
    return {value};
}
} // namespace QkStringDetail

// printf-style formatting in the C locale; QString arguments go to "%s".
template <typename... Args> QString FormatString(const char* format, const Args&... args)
{
    return QString::asprintf(format, QkStringDetail::ToPrintfArg(args).get()...);
}

// Every element set to the empty text; the size stays.
void ClearStringArray(QStringList& list);

// Every element set to text; the size stays.
void FillStringArray(QStringList& list, const QString& text);

// True when value is one of values.
bool IsOneOf(int value, std::initializer_list<int> values);

// True when text equals one of texts exactly (case-sensitive).
bool IsOneOfTexts(const QString& text, std::initializer_list<QString> texts);

// True when every character is 0-9 (true for the empty text).
bool IsAllDigits(const QString& text);

// True when text holds a digit of another script than 0-9 (full-width "５",
// Arabic-Indic "٣"): a number the clerk meant, which the number readers here
// take for no number and read as 0.
bool HasNonAsciiDigit(const QString& text);

// True when every character is A-Z or a-z (true for the empty text).
bool IsAllLetters(const QString& text);

// True when every character is a single-byte character found in set (true for
// the empty text; a two-byte character is never in the set).
bool IsAllInSet(const QString& text, const QString& set);

// The gate before reading a number from a text: an optional leading "-",
// digits, at most one "." (none when nMaxDecimals is 0). Leading zeros of the
// integer part and trailing zeros of the decimals are not counted against the
// maxima; a maximum of 0 or less means no limit. "", "-", "." and "-." pass.
bool IsNumberText(const QString& text, int nMaxIntDigits, int nMaxDecimals);
