/*
 * Fills the plain item values of a form template and converts a column between its single
 * "/"-joined text and separate fields. ParseDefinition reads that text and BuildDefinition writes
 * it, so the field order in both must stay the same. The text is the only place where caption,
 * type, alignment, totals, kind, scale and formula are held.
 */
#include "forms/QkFormItems.h"

#include "common/QkNumber.h"

namespace {
// A digit's value; 0 for anything else.
int digitValue(QChar c)
{
    return c.isDigit() ? c.digitValue() : 0;
}
} // namespace

void CQkFormColumn::Set(int nType_, int nFact_, int nLess_, int nMore_, const QString& sFormula_)
{
    nType = nType_;
    nFact = nFact_;
    nLess = nLess_;
    nMore = nMore_;
    sFormula = sFormula_;
}

void CQkFormColumn::ParseDefinition(QString& strCaption, QString& strType, QString& strAlign, int& nKind,
                                    QString& strFormula, int& nScale, int& nTotals) const
{
    strCaption.clear();
    strType = QStringLiteral("MDBSTRING");
    strAlign = QStringLiteral("LEFT");
    nKind = 0;
    strFormula.clear();
    nScale = 0;
    nTotals = 1;

    QString rest = sFormula;
    for (int nField = 1; nField <= 6 && !rest.isEmpty(); ++nField) {
        // The sixth field takes the whole rest, slashes included. "Amount/NUMBER/RIGHT/12/-4/a/b"
        // gives totals 1, kind 2, scale -4 and formula "a/b".
        const qsizetype slash = nField < 6 ? rest.indexOf(QLatin1Char('/')) : -1;
        const QString value = slash < 0 ? rest : rest.left(slash);
        rest = slash < 0 ? QString() : rest.mid(slash + 1);
        if (value.isEmpty())
            continue;
        switch (nField) {
        case 1:
            strCaption = value;
            break;
        case 2:
            strType = value;
            break;
        case 3:
            strAlign = value;
            break;
        case 4:
            // A single digit is the kind alone and leaves totals at its default of 1.
            if (value.size() == 2)
                nTotals = digitValue(value.at(0));
            nKind = digitValue(value.back());
            break;
        case 5:
            nScale = StrToIntDef(value, 0);
            break;
        default:
            strFormula = value;
        }
    }
    // Must follow the loop, since the default totals of 1 also has to be cleared when the text
    // ends before the type field.
    if (strType != QLatin1String("NUMBER"))
        nTotals = 0;
}

void CQkFormColumn::BuildDefinition(const QString& strCaption, const QString& strType,
                                    const QString& strAlign, int nKind, const QString& strFormula, int nScale,
                                    int nTotals)
{
    const QString type = strType.isEmpty() ? QStringLiteral("STRING") : strType;
    const QString align = strAlign.isEmpty() ? QStringLiteral("LEFT") : strAlign;
    if (nKind < 0 || nKind > 2)
        nKind = 0;
    if (type != QLatin1String("NUMBER"))
        nTotals = 0;
    // Nothing is escaped: a "/" in the caption, type or alignment would shift the later fields
    // when parsed. Totals must be one digit, as the parser expects exactly two here.
    sFormula = strCaption + u'/' + type + u'/' + align + u'/' + QString::number(nTotals) +
               QString::number(nKind) + u'/' + QString::number(nScale) + u'/' + strFormula;
    // Integer division drops the kind code: 105 becomes 100, and 5 becomes 0.
    if (nKind == 1 || nKind == 2)
        nType = nType / 100 * 100;
}

void CQkFormTopWord::Set(int nCol1_, int nRow1_, int nCol2_, int nRow2_, const QString& sWords_)
{
    nCol1 = nCol1_;
    nRow1 = nRow1_;
    nCol2 = nCol2_;
    nRow2 = nRow2_;
    sWords = sWords_;
}

void CQkFormHeadNote::Set(int bIsTail_, int nRow_, int nColPecent_, int bIsUse_, int bIsSystem_,
                          const QString& sNote_, const QString& sWords_)
{
    bIsTail = bIsTail_;
    nRow = nRow_;
    nColPecent = nColPecent_;
    bIsUse = bIsUse_;
    bIsSystem = bIsSystem_;
    sNote = sNote_;
    sWords = sWords_;
}

bool CQkFormHeadNote::IsOnForm() const
{
    const auto isFlag = [](int n) { return n == 0 || n == 1; };
    // The lower bound needs its own test because -1 / 100 is 0. 5099 passes with length 50 and
    // position 99, while 5100 fails.
    return isFlag(bIsTail) && isFlag(bIsUse) && isFlag(bIsSystem) && nRow >= 0 && nRow < kLines &&
           nColPecent >= 0 && nColPecent / 100 <= kMaxLength;
}
