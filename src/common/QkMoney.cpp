#include "common/QkMoney.h"

#include "common/QkNumber.h"

#include <cmath>

namespace {
const char16_t* const kCapitalDigits[] = {u"", u"壹", u"贰", u"叁", u"肆", u"伍", u"陆", u"柒", u"捌", u"玖"};
const char16_t* const kChineseDigits[] = {u"○",  u"一", u"二", u"三", u"四",
                                          u"五", u"六", u"七", u"八", u"九"};
// Units of the positions -2 (分) to 11 (仟亿).
const char16_t* const kUnits[] = {u"分", u"角", u"元", u"拾", u"佰", u"仟", u"万",
                                  u"拾", u"佰", u"仟", u"亿", u"拾", u"佰", u"仟"};

// Positions above 仟亿 repeat the 万 to 仟亿 units, so that 10^12 reads as
// 壹万亿 (the "亿万" that the 亿 place then adds is folded away).
short unitPosition(qsizetype nPosition)
{
    while (nPosition > 11)
        nPosition -= 8;
    return short(nPosition);
}
} // namespace

QString NumberToChineseDigits(int value)
{
    QString result;
    for (QChar c : QString::number(value)) {
        if (c >= u'0' && c <= u'9')
            result += QString::fromUtf16(kChineseDigits[c.unicode() - u'0']);
        else
            result += c;
    }
    return result;
}

QString GetMoneyDigitUnit(short nDigit, short nPosition)
{
    if (nPosition < -2 || nPosition > 11 || nDigit < 0 || nDigit > 9)
        return QString();
    const QString unit = QString::fromUtf16(kUnits[nPosition + 2]);
    if (nDigit == 0)
        return (nPosition == 0 || nPosition == 4 || nPosition == 8) ? unit : QString();
    return QString::fromUtf16(kCapitalDigits[nDigit]) + unit;
}

QString MoneyToChinese(double amount)
{
    if (!std::isfinite(amount))
        return QStringLiteral("零元整");
    // The amount is written rounded to 分 as the program shows it (2.675 is
    // 2.68), and so is its sign decided: an amount that rounds to zero has
    // none, one that rounds to -0.01 has it.
    amount = RoundTo(amount, 2);
    QString digits = QString::number(std::fabs(amount), 'f', 2);
    digits.remove(u'.');
    if (digits.count(u'0') == digits.size())
        return QStringLiteral("零元整");
    const QString prefix = amount < 0 ? QStringLiteral("负") : QString();

    QString text;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        const short nDigit = short(digits.at(i).unicode() - u'0');
        if (i == 0 && nDigit == 0)
            continue;
        if (nDigit != 0 && i > 0 && digits.at(i - 1) == u'0' && !text.isEmpty())
            text += QStringLiteral("零");
        text += GetMoneyDigitUnit(nDigit, unitPosition(n - i - 3));
    }
    text.replace(QStringLiteral("亿万"), QStringLiteral("亿"));
    if (digits.back() == u'0')
        text += QStringLiteral("整");
    return prefix + text;
}
