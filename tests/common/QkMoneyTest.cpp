/*
 * Checks the conversion of whole numbers and money amounts to Chinese numerals against literal
 * expected texts. Plain digits are covered first, then one digit with its place unit, and finally
 * complete amounts from a table. The tests share no state, so their order does not matter.
 */
#include "common/QkMoney.h"

#include <gtest/gtest.h>

#include <string>

TEST(QkMoney, NumberToChineseDigits)
{
    EXPECT_EQ(NumberToChineseDigits(2024), QString("二○二四"));
    EXPECT_EQ(NumberToChineseDigits(-10), QString("-一○"));
    EXPECT_EQ(NumberToChineseDigits(0), QString("○"));
    EXPECT_EQ(NumberToChineseDigits(1234567890), QString("一二三四五六七八九○"));
}

TEST(QkMoney, DigitUnit)
{
    // The second argument is a power of ten, accepted from -2 to 11. A zero digit yields text only
    // at 0, 4 and 8, for 元, 万 and 亿.
    EXPECT_EQ(GetMoneyDigitUnit(5, -2), QString("伍分"));
    EXPECT_EQ(GetMoneyDigitUnit(3, 5), QString("叁拾"));
    EXPECT_EQ(GetMoneyDigitUnit(9, 11), QString("玖仟"));
    EXPECT_EQ(GetMoneyDigitUnit(0, 0), QString("元"));
    EXPECT_EQ(GetMoneyDigitUnit(0, 4), QString("万"));
    EXPECT_EQ(GetMoneyDigitUnit(0, 8), QString("亿"));
    EXPECT_EQ(GetMoneyDigitUnit(0, 3), QString());
    EXPECT_EQ(GetMoneyDigitUnit(0, -1), QString());
    EXPECT_EQ(GetMoneyDigitUnit(1, 12), QString());
    EXPECT_EQ(GetMoneyDigitUnit(1, -3), QString());
}

TEST(QkMoney, AmountInCapitals)
{
    struct Case
    {
        double amount;
        QString expected;
    };
    // The sign follows the amount rounded to 分, so -0.004 is plain zero while -0.005 becomes 负壹分.
    // 整 closes an amount whose 分 digit is zero.
    const Case cases[] = {
        {100.05, "壹佰元零伍分"},
        {1001, "壹仟零壹元整"},
        {10.5, "壹拾元零伍角整"},
        {0.5, "伍角整"},
        {0.05, "伍分"},
        {1000000, "壹佰万元整"},
        {100000000, "壹亿元整"},
        {100000001, "壹亿零壹元整"},
        {120000000, "壹亿贰仟万元整"},
        {-5, "负伍元整"},
        {0.004, "零元整"},
        {0, "零元整"},
        {-0.004, "零元整"},
        {0.006, "壹分"},
        // A negative amount keeps its sign once it rounds to a 分.
        {-0.006, "负壹分"},
        {-0.005, "负壹分"},
        {-1234.56, "负壹仟贰佰叁拾肆元伍角陆分"},
        {2.675, "贰元陆角捌分"},
        {10010.01, "壹万零壹拾元零壹分"},
        {100010000, "壹亿零壹万元整"},
        {999999999999.99, "玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"},
        {1e12, "壹万亿元整"},
        {12345600000000, "壹拾贰万叁仟肆佰伍拾陆亿元整"},
        {1000000010000, "壹万亿零壹万元整"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.amount));
        EXPECT_EQ(MoneyToChinese(c.amount), c.expected);
    }
}
