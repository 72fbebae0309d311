/*
 * Splits separated text into fields by scanning for separators, and reads table text as lines of
 * tab fields after bringing its line breaks to one form.
 */
#include "common/QkField.h"

#include "common/QkString.h"

#include <algorithm>

namespace {
// CR LF, LF CR and lone CR all become LF.
QString normaliseLineBreaks(const QString& text)
{
    // The lone CR must come last: replaced first, it would turn each CR LF into two line breaks.
    QString result = ReplaceAll(text, QStringLiteral("\r\n"), QStringLiteral("\n"));
    result = ReplaceAll(result, QStringLiteral("\n\r"), QStringLiteral("\n"));
    return ReplaceAll(result, QStringLiteral("\r"), QStringLiteral("\n"));
}
} // namespace

int CountFields(const QString& text, QChar cSep, QChar cQuote)
{
    int nCount = 1;
    // A quote that is never closed hides all separators after it.
    bool bQuoted = false;
    for (QChar c : text) {
        if (!cQuote.isNull() && c == cQuote)
            bQuoted = !bQuoted;
        else if (c == cSep && !bQuoted)
            ++nCount;
    }
    return nCount;
}

QString GetField(const QString& text, int nIndex, QChar cSep, QChar cQuote)
{
    if (nIndex < 0)
        return QString();
    int nSeps = 0;
    // -1 means the field has not been found yet. For field 1 of "a,b,c" the first comma sets start
    // to 2 and the second, at 3, ends the field: "b".
    qsizetype start = nIndex == 0 ? 0 : -1;
    bool bQuoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!cQuote.isNull() && c == cQuote) {
            bQuoted = !bQuoted;
        } else if (c == cSep && !bQuoted) {
            ++nSeps;
            if (nSeps == nIndex)
                start = i + 1;
            else if (nSeps == nIndex + 1)
                return text.mid(start, i - start);
        }
    }
    return start < 0 ? QString() : text.mid(start);
}

void GetTableTextSize(const QString& text, int& nRows, int& nCols)
{
    const QString table = normaliseLineBreaks(text);
    // A last line without a line break is a row too; an empty rest is none.
    nRows = std::max(int(table.count(u'\n')) + (table.isEmpty() || table.endsWith(u'\n') ? 0 : 1), 1);
    nCols = CountFields(GetField(table, 0, u'\n'), u'\t');
}

QString GetTableTextCell(const QString& text, int nRow, int nCol)
{
    const QString line = GetField(normaliseLineBreaks(text), nRow, u'\n');
    return GetField(line, nCol, u'\t');
}

QList<QStringList> GetTableTextCells(const QString& text)
{
    // Rows may differ in length, and a closing line break yields a last row with one empty cell,
    // which GetTableTextSize does not count.
    QList<QStringList> cells;
    for (const QString& line : normaliseLineBreaks(text).split(u'\n'))
        cells.append(line.split(u'\t'));
    return cells;
}
