#pragma once

#include <QString>

// Chinese numerals and amounts in capital numerals.

// The "%d" text of value with each digit as a Chinese numeral (2024 ->
// 二○二四, -10 -> -一○). The formula function num.
QString NumberToChineseDigits(int value);

// The amount in capital numerals, rounded to 分 (100.05 -> 壹佰元零伍分,
// 10.5 -> 壹拾元零伍角整, -5 -> 负伍元整, 0.004 -> 零元整). The formula
// function money.
QString MoneyToChinese(double amount);

// Capital of a non-zero digit followed by the unit of position (-2 分, -1 角,
// 0 元, 1 拾 ... 8 亿 ... 11 仟); a 0 digit gives only 元, 万 or 亿 at
// positions 0, 4 and 8, else nothing. Empty for a position outside -2..11.
QString GetMoneyDigitUnit(short nDigit, short nPosition);
