/*
 * Turns variables into the texts the dialogs show or copy, and back. The clipboard pair must agree
 * on the order of the four lines, since the reader tells the fields apart by position alone.
 */
#include "formula/VariableTexts.h"

#include "formula/FormulaNumber.h"

#include <algorithm>

QString VariableTypeText(int nType)
{
    if (nType == CQkVar::TYPE_STRING)
        return QStringLiteral("字符");
    if (nType == CQkVar::TYPE_NUMBER)
        return QStringLiteral("数值");
    return QStringLiteral("自动");
}

int VariableTypeFromText(const QString& strText)
{
    if (strText == u"字符")
        return CQkVar::TYPE_STRING;
    if (strText == u"数值")
        return CQkVar::TYPE_NUMBER;
    return CQkVar::TYPE_AUTO;
}

bool IsValidVariableName(const QString& strName)
{
    if (strName.size() < 2 || strName.at(0) != u'#')
        return false;
    // isLetterOrNumber alone would also take Chinese characters, hence the ASCII bound: "#y1"
    // passes, "#y_1" does not.
    return std::all_of(strName.begin() + 1, strName.end(),
                       [](QChar c) { return c.unicode() < 0x80 && c.isLetterOrNumber(); });
}

QString VariablesToClipText(const QList<CQkVar>& vars)
{
    QString text;
    for (const CQkVar& var : vars)
        text += var.m_strName + u'\n' + var.m_strExp + u'\n' + QString::number(var.m_nType) + u'\n' +
                var.m_strNote + u'\n';
    return text;
}

QList<CQkVar> VariablesFromClipText(const QString& strText)
{
    QList<CQkVar> vars;
    qsizetype pos = 0;
    // The next line, without its "\n"; the rest of the text when none ends it.
    const auto nextLine = [&]() {
        qsizetype end = strText.indexOf(u'\n', pos);
        if (end < 0)
            end = strText.size();
        const QString line = strText.mid(pos, end - pos);
        // Stopping at the text's size makes each further call return an empty line, so "#a"
        // without a line end gives the name "#a" and empty texts for the rest.
        pos = qMin(end + 1, strText.size());
        return line;
    };
    // A single character left over, such as an extra line end, starts no variable.
    while (strText.size() - pos > 1) {
        CQkVar var;
        var.m_strName = nextLine();
        var.m_strExp = nextLine();
        var.m_nType = ReadInt(nextLine());
        var.m_strNote = nextLine();
        vars.append(var);
    }
    return vars;
}
