/*
 * Supplies the rules behind the special print settings: reading and showing paper sizes, and
 * numbering and storing print fields. Sizes are handled as text of the form "width x length",
 * which PaperText writes, FindPaperSize looks up by prefix and ReadPaperSize takes apart. For a
 * field, NewFieldNumber proposes a number, CheckFieldNumber judges the one entered, and StoreField
 * writes without checking again, so the check has to come first.
 */
#include "forms/SpecialPrintRules.h"

#include "common/DbAccess.h"
#include "common/QkNumber.h"
#include "common/QkPrintField.h"
#include "common/SysCsTabRow.h"
#include "platform/Transaction.h"

#include <algorithm>

namespace SpecialPrint {

namespace {
// QChar::isDigit would also accept digits of other scripts, such as full-width ones.
bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The number at the start of strText ("%d": a sign, then digits); false when
// there is none or it does not fit an int. *pnEnd is where it ends.
bool leadingNumber(const QString& strText, int* pnValue, qsizetype* pnEnd)
{
    qsizetype i = 0;
    if (i < strText.size() && (strText[i] == u'-' || strText[i] == u'+'))
        ++i;
    const qsizetype nDigits = i;
    while (i < strText.size() && isAsciiDigit(strText[i]))
        ++i;
    // A sign alone is no number; both results stay untouched here.
    if (i == nDigits)
        return false;
    // On overflow toInt gives 0, so the value is 0 and the end is set although the answer is
    // false.
    bool bOk = false;
    *pnValue = strText.left(i).toInt(&bOk);
    *pnEnd = i;
    return bOk;
}
} // namespace

// Entries must begin exactly as PaperText formats a size, or FindPaperSize will not recognise
// them.
QStringList PaperSizes()
{
    return {QStringLiteral("3556 x 2794 宽行打印纸"), QStringLiteral("2100 x 2970 A4纸"),
            QStringLiteral("2970 x 4200 A3纸"),       QStringLiteral("1480 x 2100 A5纸"),
            QStringLiteral("1820 x 2570 B5纸"),       QStringLiteral("2600 x 3680 8开"),
            QStringLiteral("1840 x 2600 16开"),       QStringLiteral("1400 x 2030 大32开")};
}

QString ItemEntry(int nItem, const QString& strName)
{
    // The negative width pads on the right: 12 is followed by three blanks. ItemNumber reads back
    // four characters, so numbers must stay below 10000.
    return QStringLiteral("%1").arg(nItem, -5) + strName;
}

int ItemNumber(const QString& strEntry)
{
    // The name follows the number after blanks, which are no part of it.
    return StrToIntDef(strEntry.left(4).trimmed(), 0);
}

QString PaperText(int nWidth, int nLength)
{
    const QString strText = QStringLiteral("%1 x %2").arg(nWidth).arg(nLength);
    return FindPaperSize(strText) < 0 ? strText + QStringLiteral(" 自定义") : strText;
}

int FindPaperSize(const QString& strText)
{
    // The first match in menu order wins; an empty text matches entry 0.
    const QStringList sizes = PaperSizes();
    for (qsizetype i = 0; i < sizes.size(); ++i)
        if (sizes[i].startsWith(strText))
            return int(i);
    return -1;
}

PaperCheck ReadPaperSize(const QString& strText, int* pnWidth, int* pnLength)
{
    *pnWidth = *pnLength = 0;
    qsizetype nStart = 0;
    while (nStart < strText.size() && strText[nStart].isSpace())
        ++nStart;
    const QString strSize = strText.mid(nStart);
    qsizetype nEnd = 0;
    // Comparing with the number written afresh refuses forms such as "+2100" and "02100", which
    // leadingNumber alone accepts.
    if (!leadingNumber(strSize, pnWidth, &nEnd) || !strSize.startsWith(QString::number(*pnWidth)))
        return PaperCheck::NoWidth;
    // Whatever stands between the numbers is skipped, so "2100x2970" and "2100*2970" read alike. A
    // minus sign is skipped too, so the length cannot be negative.
    while (nEnd < strSize.size() && !isAsciiDigit(strSize[nEnd]))
        ++nEnd;
    // Covers a missing length and one too large for an int; both then end as TooSmall.
    if (!leadingNumber(strSize.mid(nEnd), pnLength, &nEnd))
        *pnLength = 0;
    // A negative width gets this far, since "-5" is written as a number should be, and is refused
    // here.
    if (*pnWidth < kMinPaperSize || *pnLength < kMinPaperSize)
        return PaperCheck::TooSmall;
    return PaperCheck::Ok;
}

QString PaperMessage(PaperCheck check)
{
    switch (check) {
    case PaperCheck::NoWidth:
        return QStringLiteral("未录入有效的纸张宽度！");
    case PaperCheck::TooSmall:
        return QStringLiteral("纸张太小！");
    case PaperCheck::Ok:
        break;
    }
    return {};
}

int NewFieldNumber(Database* pDb, int nItem)
{
    // Coalesce turns the null maximum of an empty group into 0. Highest 12 gives 1000, highest
    // 1004 gives 1005. Nothing is reserved until the field is stored.
    const int nHighest =
        QueryScalarInt(pDb, QStringLiteral("Select Coalesce(Max(CsN),0) From SysCsTab Where Cs=?"), {nItem});
    return std::max(nHighest + 1, kFirstUserField);
}

QStringList FieldRowTexts(const CQkPrintField& field)
{
    return {QString::number(field.m_nNumber),
            field.m_strName,
            QStringLiteral("(%1,%2)").arg(field.m_nX).arg(field.m_nY),
            QString::number(field.m_nHeight),
            QString::number(field.m_nWeight),
            field.m_nItalic ? QStringLiteral("是") : QStringLiteral("否"),
            field.m_nUnderline ? QStringLiteral("有") : QStringLiteral("无"),
            field.m_strFace,
            QString::number(field.m_nCharsPerLine)};
}

QString CheckFieldNumber(Database* pDb, int nItem, bool bNew, int nOldNumber, int nNumber)
{
    // An unchanged number passes at once: a built-in field may keep its number below 1000, and the
    // count further down would find the field's own row.
    if (!bNew && nNumber == nOldNumber)
        return {};
    // A renumbered field below 1000 would turn into a built-in one, and at 0
    // or below it would leave the field list (row 0 is the paper size).
    if (nNumber < kFirstUserField)
        return QStringLiteral("用户自定义字域的序号应不小于1000！");
    if (QueryScalarInt(pDb, QStringLiteral("Select Count(*) From SysCsTab Where Cs=? And CsN=?"),
                       {nItem, nNumber}) > 0)
        return QStringLiteral("字域序号重复！");
    return {};
}

void StoreField(Database* pDb, int nItem, bool bNew, int nOldNumber, const CQkPrintField& field)
{
    Transaction trans(*pDb);
    // Save is not told the old number, so without this a renumbered field would remain under both.
    if (!bNew)
        CSysCsTabRow(pDb).Delete(nItem, nOldNumber);
    field.Save(nItem, pDb);
    trans.commit();
}

} // namespace SpecialPrint
