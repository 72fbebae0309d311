#include "formula/FormulaComments.h"
#include "formula/FormulaNumber.h"
#include "formula/FormulaScanner.h"

bool RemoveLineComments(QString& text)
{
    bool bQuoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'"') {
            bQuoted = !bQuoted;
        } else if (!bQuoted && text.at(i) == u'/' && i + 1 < text.size() && text.at(i + 1) == u'/') {
            // Returning at once leaves quotes inside the comment unread, so an unpaired one there
            // is no error.
            text.truncate(i);
            return true;
        }
    }
    return !bQuoted;
}

bool RemoveBlockComments(QString& text, bool bNotes, QString& strNote)
{
    const QString open = bNotes ? QStringLiteral("{") : QStringLiteral("/*");
    const QString close = bNotes ? QStringLiteral("}") : QStringLiteral("*/");
    if (!text.contains(open)) {
        // Nothing to remove; only the quotes need checking.
        return text.count(u'"') % 2 == 0;
    }
    QString result;
    QString note;
    bool bFoundNote = false;
    bool bQuoted = false;
    qsizetype kept = 0; // start of the text not yet copied to result
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c == u'"')
            bQuoted = !bQuoted;
        if (bQuoted || !QStringView(text).mid(i).startsWith(open)) {
            ++i;
            continue;
        }
        result.append(QStringView(text).mid(kept, i - kept));
        const qsizetype from = i + open.size();
        const qsizetype to = text.indexOf(close, from);
        note = text.mid(from, to < 0 ? -1 : to - from);
        bFoundNote = true;
        i = kept = to < 0 ? text.size() : to + close.size();
    }
    // Nothing has been written to text or strNote yet, so a failure leaves both as they were.
    if (bQuoted)
        return false;
    result.append(QStringView(text).mid(kept));
    text = result;
    if (bNotes && bFoundNote)
        strNote = note;
    return true;
}

int TakeFormulaLabel(QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && IsFormulaBlank(text.at(i)))
        ++i;
    qsizetype nDigits = 0;
    while (i + nDigits < text.size() && IsAsciiDigit(text.at(i + nDigits)) && nDigits < 3)
        ++nDigits;
    if (nDigits < 1 || nDigits > 2 || i + nDigits >= text.size() || text.at(i + nDigits) != u':')
        return 0;
    int nLabel = 0;
    for (qsizetype k = 0; k < nDigits; ++k)
        nLabel = nLabel * 10 + (text.at(i + k).unicode() - u'0');
    // For "  12:a" i and nDigits are both 2, so five characters go and "a" remains.
    text.remove(0, i + nDigits + 1);
    return nLabel;
}
