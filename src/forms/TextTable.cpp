/*
 * Converts between GBK text and rows of cells, keeping no state between calls.
 */
#include "forms/TextTable.h"

#include "platform/Gbk.h"

QList<QStringList> TextTable::Parse(const QByteArray& bytes)
{
    const QString text = FromGbk(bytes);
    QList<QStringList> rows;
    QString line;
    const qsizetype n = text.size();
    // Two equal break characters are two breaks: "a\n\nb" gives three rows, the middle one a
    // single empty cell.
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n') {
            line += c;
            continue;
        }
        // A two-character break is CR LF or LF CR.
        if (i + 1 < n && (text[i + 1] == u'\r' || text[i + 1] == u'\n') && text[i + 1] != c)
            ++i;
        // Splitting keeps empty parts, so "a\t\tb" gives three cells and the columns stay in
        // place.
        rows.append(line.split(u'\t'));
        line.clear();
    }
    if (!line.isEmpty())
        rows.append(line.split(u'\t'));
    return rows;
}

QByteArray TextTable::Format(const QList<QStringList>& rows)
{
    QByteArray bytes;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        if (r > 0)
            bytes += "\r\n";
        bytes += ToGbk(rows[r].join(u'\t'));
    }
    return bytes;
}
