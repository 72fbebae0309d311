/*
 * Converts between column numbers and letters, and turns shown numbers into a value with a
 * matching spreadsheet format.
 */
#include "common/QkColumn.h"

#include "common/QkString.h"

#include <climits>

namespace {
// Bijective base 26: A..Z, AA..ZZ, AAA...
QString columnLetters(qint64 nCol)
{
    QString letters;
    for (qint64 n = nCol + 1; n > 0; n /= 26) {
        // The decrement makes up for the missing zero digit: column 26 starts as 27, gives A from
        // 26 % 26, then A from 1, so "AA".
        --n;
        letters.prepend(QChar(u'A' + int(n % 26)));
    }
    return letters;
}
} // namespace

QString GetColumnName(int nCol)
{
    return columnLetters(nCol);
}

QString GetColumnNameAbs(int nCol)
{
    // Widened first, since the absolute value of the smallest int does not fit an int.
    return columnLetters(qAbs(qint64(nCol)));
}

int ColumnNameToIndex(const QString& letters)
{
    qint64 n = 0;
    for (QChar c : letters) {
        // Lower-case letters are their capitals, as an operator types them.
        const char16_t code = (c >= u'a' && c <= u'z') ? c.unicode() - (u'a' - u'A') : c.unicode();
        const int v = code >= u'A' ? (code - u'A') % 26 : 0;
        n = n * 26 + v + 1;
        // Tested after each letter, so a long text ends with -1 before n can overflow.
        if (n - 1 > qint64(INT_MAX))
            return -1;
    }
    return int(n - 1);
}

QString GetExcelNumberFormat(int nDecimals)
{
    QString format = QStringLiteral("#,##0");
    if (nDecimals > 0)
        format += u'.' + QString(nDecimals, u'0');
    return format;
}

bool GetExcelNumber(const QString& shownText, ExcelNumber& number)
{
    const QString digits = shownText.trimmed().remove(u',');
    if (!IsNumberText(digits, -1, -1))
        return false;
    bool ok = false;
    number.dValue = digits.toDouble(&ok);
    const qsizetype dot = digits.indexOf(u'.');
    // "27,861.15" becomes "27861.15": 8 characters with the dot at 5 leave 2 decimals.
    number.strFormat = GetExcelNumberFormat(dot < 0 ? 0 : int(digits.size() - dot - 1));
    return ok;
}
