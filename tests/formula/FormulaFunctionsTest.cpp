/*
 * Checks the built-in functions of CCaculate by calling them inside formulas. Each test sends its
 * table through one evaluator, and a row names the result text and type or the error code. Codes
 * recur across the functions: -11 for too few arguments, -12 for too many, -14 for a wrong type
 * and -3 for a number out of range. The result text matters as much as the value, since functions
 * differ in how they write numbers.
 */
#include "FormulaCase.h"

#include <QDate>

TEST(FormulaFunctions, Mathematical)
{
    // These functions write six decimals, even for zero, and a following operator drops the
    // padding: abs(1)+1 is 2. int cuts towards zero, so -2.7 gives -2, and it fails beyond the
    // 32-bit range. sign takes 0.00000001 as zero, and sqrt accepts a negative argument within
    // rounding distance of zero but not -1. An error inside the argument keeps its own code, as
    // abs(1/0) shows.
    CheckFormulas({
        {"abs(0-2.5)", "2.500000", kNumber, 0},
        {"abs(2)", "2.000000", kNumber, 0},
        {"int(0-2.7)", "-2.000000", kNumber, 0},
        {"int(0-0.5)", "0.000000", kNumber, 0},
        {"sign(0.00000001)", "0.000000", kNumber, 0},
        {"sign(0-3)", "-1.000000", kNumber, 0},
        {"absz(0-3)", "0.000000", kNumber, 0},
        {"absz(3)", "3.000000", kNumber, 0},
        {"absf(0-3)", "3.000000", kNumber, 0},
        {"exp(0)", "1.000000", kNumber, 0},
        {"ln(1)", "0.000000", kNumber, 0},
        {"log(100)", "2.000000", kNumber, 0},
        {"sqrt(2)", "1.414214", kNumber, 0},
        {"sqrt(0-0.0000005)", "0.000000", kNumber, 0},
        {"sin(0)", "0.000000", kNumber, 0},
        {"cos(0)", "1.000000", kNumber, 0},
        {"tg(0)", "0.000000", kNumber, 0},
        {"ctg(1)", "0.642093", kNumber, 0},
        {"arcsin(1)", "1.570796", kNumber, 0},
        {"arccos(1)", "0.000000", kNumber, 0},
        {"arctg(1)", "0.785398", kNumber, 0},
        {"abs(1)+1", "2", kNumber, 0},
        {"sqrt(0-1)", "", 0, -15},
        {"ln(0-1)", "", 0, -15},
        {"ln(0)", "", 0, -15},
        {"log(0)", "", 0, -15},
        {"arcsin(2)", "", 0, -15},
        {"ctg(0)", "", 0, -15},
        {"exp(1000)", "", 0, -15},
        {"int(3000000000)", "", 0, -15},
        {R"(abs("a"))", "", 0, -14},
        {"abs()", "", 0, -11},
        {"abs(1,2)", "", 0, -12},
        {"abs(1/0)", "", 0, -2},
    });
}

TEST(FormulaFunctions, Conditions)
{
    // The branch not taken is never calculated, so the 1/0 in it does no harm. The chosen branch
    // is passed on as written (007), and a condition of 0.00000001 counts as false. A blank
    // argument counts as missing although its commas are there.
    CheckFormulas({
        {"iif(1>2,1/0,5)", "5", kNumber, 0},
        {R"(iif(1,"a",1/0))", "a", kString, 0},
        {"iif(0.00000001,1,2)", "2", kNumber, 0},
        {"iif(1,007,2)", "007", kNumber, 0},
        {"iif(iif(1,0,1),1,iif(1,2,3))", "2", kNumber, 0},
        {"iif( ,1,2)", "", 0, -11},
        {"iif(1, ,2)", "", 0, -11},
        {"iif(0,1, )", "", 0, -11},
        {"iif(1,2)", "", 0, -11},
        {"iif(1,2,3,4)", "", 0, -12},
        {R"(iif("a",1,2))", "", 0, -14},
    });
}

TEST(FormulaFunctions, ProgressiveScalesAndBrackets)
{
    // The arguments are an amount, the lower limits and as many rates. caseif adds up the
    // brackets: 5000 gives 1500*0.03 + 3000*0.1 + 500*0.2 = 45 + 300 + 100 = 445. caseone gives
    // just the rate of the amount's bracket, and an amount equal to a limit still belongs to the
    // lower one (1500 gives 1, 1500.01 gives 2).
    CheckFormulas({
        {"caseif(5000,0,1500,4500,0.03,0.1,0.2)", "445.000000", kNumber, 0},
        {"caseone(5000,0,1500,4500,0.03,0.1,0.2)", "0.200000", kNumber, 0},
        {"caseone(1000,0,1500,4500,0.03,0.1,0.2)", "0.030000", kNumber, 0},
        {"caseif(1000,0,1500,0.03,0.1)", "30.000000", kNumber, 0},
        {"caseif(0-100,0,1500,0.03,0.1)", "-3.000000", kNumber, 0},
        {"caseif(7)", "7", kNumber, 0},
        {"caseif()", "0", kNumber, 0},
        {"caseone(1500,0,1500,4500,1,2,3)", "1.000000", kNumber, 0},
        {"caseone(1500.01,0,1500,4500,1,2,3)", "2.000000", kNumber, 0},
        {"caseone(9999,0,1500,4500,1,2,3)", "3.000000", kNumber, 0},
        {"caseif(1,2)", "", 0, -11},
        {R"(caseif("a",1,2))", "", 0, -14},
        {R"(caseif(1,1,"b"))", "", 0, -14},
    });
}

TEST(FormulaFunctions, Texts)
{
    // Widths count GBK bytes, so two Chinese characters fill four of the six places in formatcode.
    // A text longer than the width fails instead of being cut. Numbers are taken as texts in their
    // calculated form: 12.50 has length 4, and 0 is empty, which is why strrepl with 1-1 finds
    // nothing to replace. str counts from 0, takes a negative start as 0 and stops at the end of
    // the text.
    CheckFormulas({
        {R"(strrepl("abcabc","b","xy"))", "axycaxyc", kString, 0},
        {R"(strrepl(1234,23,"-"))", "1-4", kString, 0},
        {R"(strrepl("abc",1-1,"x"))", "abc", kString, 0},
        {R"(strrepl("abc", ,"x"))", "", 0, -11},
        {R"(strrepl("abc","b"))", "", 0, -11},
        {"formatcode(5,3)", "005", kString, 0},
        {R"(formatcode("ab",4,"*"))", "**ab", kString, 0},
        {R"(formatcode("工资",6,"*"))", "**工资", kString, 0},
        {R"(formatcode("ab",2))", "ab", kString, 0},
        {R"(formatcode("abcd",2))", "", 0, -3},
        {"formatcode(5,3000000000)", "", 0, -3},
        {R"(formatcode(5,3,"ab"))", "", 0, -14},
        {R"(formatcode(5,3,"工"))", "", 0, -14},
        {R"(formatcode(5,"a"))", "", 0, -14},
        {"formatcode(5, )", "", 0, -11},
        {"formatcode(5,3, )", "", 0, -11},
        {"formatcode(5)", "", 0, -11},
        {"formatcode(5,3,0,1)", "", 0, -12},
        {R"(len("工资"))", "4", kNumber, 0},
        {"len(12.50)", "4", kNumber, 0},
        {"len(0)", "0", kNumber, 0},
        {R"(len(""))", "0", kNumber, 0},
        {R"(val("12abc"))", "12", kNumber, 0},
        {R"(val(" 12.50"))", "12.5", kNumber, 0},
        {R"(val("abc"))", "", kNumber, 0},
        {R"(val("1e999"))", "", 0, -3},
        {R"(str("abcdef",1,2))", "bc", kString, 0},
        {R"(str("abcdef",2))", "cdef", kString, 0},
        {R"(str("abcdef",0-1,2))", "ab", kString, 0},
        {R"(str("abcdef",4,10))", "ef", kString, 0},
        {R"(str("abcdef",9))", "", kString, 0},
        {R"(str("abcdef",1,2.9))", "bc", kString, 0},
        {"str(0)", "", kString, 0},
        {"str(12.50)", "12.5", kString, 0},
        {R"(left("abcdef",2))", "ab", kString, 0},
        {R"(right("abcdef",2))", "ef", kString, 0},
        {R"(left("abcdef"))", "", kString, 0},
        {R"(right("abcdef",99))", "abcdef", kString, 0},
        {R"(left("abc","x"))", "", 0, -14},
        {R"(left("abc",1,2))", "", 0, -12},
        {R"(trim("  ab  "))", "ab", kString, 0},
        {R"(triml("  ab  "))", "ab  ", kString, 0},
        {R"(trimr("  ab  "))", "  ab", kString, 0},
        {"trim(5)", "5", kString, 0},
    });
}

TEST(FormulaFunctions, CutsNeverLeaveHalfACharacter)
{
    // A cut through a character drops it whole. left with 3 bytes covers 工 and half of 资, so 工
    // remains; str from byte 2 of "a工资" starts inside 工 and gives 资.
    CheckFormulas({
        {R"(left("工资表",3))", "工", kString, 0},
        {R"(left("工资表",4))", "工资", kString, 0},
        {R"(right("工资表",3))", "表", kString, 0},
        {R"(str("a工资",1,2))", "工", kString, 0},
        {R"(str("a工资",2,3))", "资", kString, 0},
        {R"(str("a工资",2))", "资", kString, 0},
        {R"(len(left("工资",3)))", "2", kNumber, 0},
    });
}

TEST(FormulaFunctions, Rounding)
{
    // Halves round away from zero, and the result is padded to the places asked for, except that
    // zero is still empty. 1.005 is stored slightly below its decimal value, so plain scaling and
    // rounding would give 1.00 instead of the 1.01 expected here. Negative places count as 0.
    CheckFormulas({
        {"round(2.345,2)", "2.35", kNumber, 0},
        {"round(2.5)", "3", kNumber, 0},
        {"round(0-2.5)", "-3", kNumber, 0},
        {"round(2,2)", "2.00", kNumber, 0},
        {"round(2.5,0,2)", "2.5", kNumber, 0},
        {"round(0.004,2)", "", kNumber, 0},
        {"round(1.005,2)", "1.01", kNumber, 0},
        {"round(2.675,2)", "2.68", kNumber, 0},
        {"round(1234567.891,2)", "1234567.89", kNumber, 0},
        {"round(1.23456789,8)", "1.23456789", kNumber, 0},
        {"round(5,10)", "5.0000000000", kNumber, 0},
        {"round(0-5,12)", "-5.000000000000", kNumber, 0},
        {"round(0.00000000045,9)", "", kNumber, 0},
        {"round(2.5,0-3)", "3", kNumber, 0},
        {"round(2,2)+1", "3", kNumber, 0},
        {R"(round("a"))", "", 0, -14},
        {R"(round(1,"a"))", "", 0, -14},
        {"round(1,200)", "", 0, -3},
        {"round(1,2,3,4)", "", 0, -12},
        {"round()", "", 0, -11},
    });
}

TEST(FormulaFunctions, DatesNumeralsAndMoney)
{
    const QDate today = QDate::currentDate();
    const QByteArray ymd = today.toString("yyyyMMdd").toLatin1();
    const QByteArray year = QByteArray::number(today.year());
    const QByteArray month = QByteArray::number(today.month());
    const QByteArray day = QByteArray::number(today.day());
    // The byte arrays above are named so that the pointers in the rows stay valid during the call.
    // 1900 is no leap year, but 2000, divisible by 400, is. num writes digit by digit after
    // cutting the fraction, and changeday takes eight digits or, without a day, six.
    CheckFormulas({
        {"date()", ymd.constData(), kString, 0},
        {"date( )", ymd.constData(), kString, 0},
        {"date(0)", year.constData(), kNumber, 0},
        {"date(1)", month.constData(), kNumber, 0},
        {"date(2)", day.constData(), kNumber, 0},
        {R"(date("a"))", "", 0, -14},
        {"date(1,2)", "", 0, -12},
        {"day(2000,2)", "29", kNumber, 0},
        {"day(1900,2)", "28", kNumber, 0},
        {"day(2024,4)", "30", kNumber, 0},
        {"day(2024,13)", "", 0, -17},
        {"day(2024,0)", "", 0, -17},
        {"day(0-1,1)", "", 0, -16},
        {R"(day("a",1))", "", 0, -14},
        {"day(2024)", "", 0, -11},
        {"num(2024.9)", "二○二四", kString, 0},
        {"num(0-10)", "-一○", kString, 0},
        {R"(num("x"))", "○", kString, 0},
        {"num(9999999999)", "", 0, -3},
        {"money(0)", "零元整", kString, 0},
        {"money(100.05)", "壹佰元零伍分", kString, 0},
        {"money(0-5)", "负伍元整", kString, 0},
        {"changeday(20240105)", "2024年01月05日", kString, 0},
        {R"(changeday("202403"))", "2024年03月", kString, 0},
        {"money()", "", 0, -11},
    });
}
