/*
 * Fills the system note fields of a form and splits header block texts into lines. A field is
 * recognised by how its label starts, so a label may carry a suffix. The result overwrites the
 * note's text, which is also the template, so a note must still hold its template when it is
 * resolved for another page.
 */
#include "forms/FormPrintFields.h"

#include "common/QkString.h"
#include "forms/QkFormItems.h"

namespace {
void resolvePageNumber(CQkFormHeadNote& note, const FormPrintPage& page)
{
    const QString strTemplate = note.sWords;
    // Cleared before the check, so a page number that does not apply here prints as nothing.
    note.sWords.clear();
    const bool bOverlayLabel = note.sNote.startsWith(QStringLiteral("套打页码"));
    if (!page.bPrinting || bOverlayLabel != page.bOverlay)
        return;
    QString strText = strTemplate;
    // An empty template gets a default: page 3 prints as "第 3 页", or as a bare 3 in overlay
    // printing.
    if (strText.isEmpty())
        strText = page.bOverlay ? QStringLiteral("#pp") : QStringLiteral("第 #pp 页");
    strText = ReplaceAll(strText, QStringLiteral("#pp"), QString::number(page.nPage));
    note.sWords = ReplaceAll(strText, QStringLiteral("#pt"), QString::number(page.nPages));
}
} // namespace

namespace FormPrintFields {

void ResolveSystemField(CQkFormHeadNote& note, const FormPrintEnv& env, const FormPrintPage& page)
{
    const QString& strLabel = note.sNote;
    if (strLabel.startsWith(QStringLiteral("页码")) || strLabel.startsWith(QStringLiteral("套打页码")))
        resolvePageNumber(note, page);
    else if (strLabel.startsWith(QStringLiteral("主体名")))
        note.sWords = env.strUnit;
    else if (strLabel.startsWith(QStringLiteral("主管名")))
        note.sWords = env.strSupervisor;
    else if (strLabel.startsWith(QStringLiteral("操作员")))
        note.sWords = env.strOperatorName + QLatin1Char('(') + env.strOperatorNo + QLatin1Char(')');
    else if (strLabel.startsWith(QStringLiteral("当前时间"))) {
        QString strText =
            ReplaceAll(note.sWords, QStringLiteral("#yy"), env.today.toString(QStringLiteral("yyyy")));
        strText = ReplaceAll(strText, QStringLiteral("#mm"), env.today.toString(QStringLiteral("MM")));
        strText = ReplaceAll(strText, QStringLiteral("#dd"), env.today.toString(QStringLiteral("dd")));
        // #fy is the data file's year, which can differ from today's #yy.
        note.sWords = ReplaceAll(strText, QStringLiteral("#fy"), QString::number(env.nFileYear));
    }
}

QStringList SplitBlockText(const QString& strText)
{
    QString strMarked = strText;
    // Double backslashes are hidden as line breaks before the split, then restored as single ones.
    // The text a\\b\c gives the lines a\b and c, and an empty text gives one empty line.
    strMarked.replace(QStringLiteral("\\\\"), QStringLiteral("\n"));
    QStringList lines = strMarked.split(QLatin1Char('\\'));
    for (QString& strLine : lines)
        strLine.replace(QLatin1Char('\n'), QLatin1Char('\\'));
    return lines;
}

} // namespace FormPrintFields
