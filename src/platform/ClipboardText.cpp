/*
 * Turns rows of cells into tab-separated text and back, settling the line ends before it splits,
 * and builds MIME type names.
 */
#include "platform/ClipboardText.h"

QString JoinTableText(const QList<QStringList>& rows)
{
    QString text;
    for (const QStringList& row : rows) {
        text += row.join(QLatin1Char('\t'));
        text += QLatin1Char('\n');
    }
    return text;
}

QList<QStringList> SplitTableText(const QString& strText)
{
    QString text = strText;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    // Comes last: a lone carriage return replaced first would turn "\r\n" into two line feeds and
    // add an empty row.
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    QList<QStringList> rows;
    // A single line feed is empty by now too, yet it still gives one row with one empty cell.
    if (text.isEmpty() && strText.isEmpty())
        return rows;
    const QStringList lines = text.split(QLatin1Char('\n'));
    rows.reserve(lines.size());
    for (const QString& line : lines)
        rows.append(line.split(QLatin1Char('\t')));
    return rows;
}

QString PrivateClipboardType(const QString& strKind)
{
    return QStringLiteral("application/x-vodi-clip-") + strKind;
}
