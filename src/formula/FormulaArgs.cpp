/*
 * Splits argument text with one shared scan that tracks quotes and bracket depth and hands the
 * position of each top-level comma to a callback. Counting, splitting and picking differ only in
 * what their callback does, so they agree on where an argument ends. A callback returns false to
 * stop the scan early.
 */
#include "formula/FormulaArgs.h"

namespace {
// Calls visit(position) for every top-level comma of args.
template <typename Visit> void forEachComma(QStringView args, Visit visit)
{
    bool bQuoted = false;
    int nDepth = 0;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QChar c = args[i];
        // A doubled quote flips the state twice, so a comma after it is still inside the string.
        if (c == u'"')
            bQuoted = !bQuoted;
        else if (bQuoted)
            continue;
        else if (c == u'(' || c == u'[')
            ++nDepth;
        else if (c == u')' || c == u']')
            --nDepth;
        else if (c == u',' && nDepth == 0 && !visit(i))
            return;
    }
}
} // namespace

bool IsBlankText(QStringView text)
{
    for (QChar c : text)
        if (c != u' ' && c != u'\n' && c != u'\t' && c != u'\r')
            return false;
    return true;
}

int CountFormulaArgs(QStringView args)
{
    // Without this test a blank text would count as one argument, because the count starts at 1.
    if (IsBlankText(args))
        return 0;
    int nCount = 1;
    forEachComma(args, [&](qsizetype) {
        ++nCount;
        return true;
    });
    return nCount;
}

QStringList SplitFormulaArgs(QStringView args)
{
    QStringList result;
    if (IsBlankText(args))
        return result;
    qsizetype start = 0;
    forEachComma(args, [&](qsizetype pos) {
        result.append(args.mid(start, pos - start).toString());
        start = pos + 1;
        return true;
    });
    result.append(args.mid(start).toString());
    return result;
}

QString GetFormulaArg(QStringView args, int nIndex, int& nStart, int& nEnd)
{
    nStart = -1;
    nEnd = -1;
    if (nIndex < 0)
        return QString();
    int nComma = 0;
    qsizetype start = 0;
    qsizetype end = -1;
    forEachComma(args, [&](qsizetype pos) {
        if (nComma == nIndex) {
            end = pos;
            return false;
        }
        ++nComma;
        start = pos + 1;
        return true;
    });
    // For "a,b", index 1 leaves start at 2 with no closing comma, so the end becomes 3; index 2
    // finds only one comma and returns here.
    if (nComma < nIndex)
        return QString();
    if (end < 0)
        end = args.size();
    nStart = int(start);
    nEnd = int(end);
    return args.mid(start, end - start).toString();
}
