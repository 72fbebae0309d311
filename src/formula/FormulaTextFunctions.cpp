#include "formula/FormulaFunctions.h"

#include "common/QkDate.h"
#include "common/QkMoney.h"
#include "common/QkNumber.h"
#include "common/QkString.h"
#include "formula/FormulaCall.h"
#include "formula/FormulaNumber.h"
#include "formula/FormulaValue.h"
#include "formula/GbkPiece.h"
#include "platform/Gbk.h"

#include <QDate>

#include <climits>
#include <cmath>

namespace {
// Longest text formatcode pads to; a wider width is a mistake, not a code.
constexpr int kMaxCodeWidth = 65535;
// Most decimals round shows; a double has no more to show.
constexpr int kMaxDecimals = 100;

CFormulaValue intValue(int n)
{
    return CFormulaValue::FromTextAndNumber(QString::number(n), n);
}

// A number argument's text in canonical form (12.50 -> 12.5, zero -> empty);
// -3 when it does not read as a finite number.
bool normalise(CFormulaCall& call, CFormulaValue& value, QString& text)
{
    const double number = value.NumberValue();
    if (!std::isfinite(number))
        return call.Fail(-3);
    text = NumberText(number);
    return true;
}

// The first argument's text: a number normalised, anything else as it is.
bool firstText(CFormulaCall& call, QString& text)
{
    CFormulaValue value;
    if (!call.Evaluate(0, value))
        return false;
    if (value.Type() == CFormulaValue::Number)
        return normalise(call, value, text);
    text = value.Text();
    return true;
}

// A number argument truncated to an int; -3 beyond the int range.
bool truncatedArg(CFormulaCall& call, int nIndex, int& n)
{
    double value = 0;
    if (!call.EvaluateNumber(nIndex, value))
        return false;
    return TruncateToInt(value, n) || call.Fail(-3);
}
} // namespace

// strrepl(text, search, replacement): every search replaced, left to right.
bool CallStrRepl(CFormulaCall& call, CFormulaValue& result, int)
{
    if (!call.CheckCount(3))
        return false;
    if (call.IsBlank(1))
        return call.Fail(-11);
    CFormulaValue text;
    CFormulaValue search;
    CFormulaValue replacement;
    if (!call.Evaluate(0, text) || !call.Evaluate(1, search) || !call.Evaluate(2, replacement))
        return false;
    result = CFormulaValue(ReplaceAll(text.Text(), search.Text(), replacement.Text()), CFormulaValue::String);
    return true;
}

// formatcode(code, width [, padding]): the code left-padded to width bytes.
// A padding that is not one byte fails with -14 (not a padding character); a
// width shorter than the code, or wider than any code, with -3.
bool CallFormatCode(CFormulaCall& call, CFormulaValue& result, int)
{
    if (!call.CheckRange(2, 3))
        return false;
    CFormulaValue code;
    if (!call.Evaluate(0, code))
        return false;
    if (call.IsBlank(1))
        return call.Fail(-11);
    CFormulaValue width;
    if (!call.Evaluate(1, width))
        return false;
    if (width.Type() != CFormulaValue::Number)
        return call.Fail(-14);
    QString padding = QStringLiteral("0");
    if (call.Count() == 3) {
        if (call.IsBlank(2))
            return call.Fail(-11);
        CFormulaValue value;
        if (!call.Evaluate(2, value))
            return false;
        padding = value.Text();
    }
    if (GbkLength(padding) != 1)
        return call.Fail(-14);
    const int nWidth = StrToIntDef(width.Text(), 0);
    const QString& strCode = code.Text();
    const int nLength = GbkLength(strCode);
    if (nWidth < nLength || nWidth > kMaxCodeWidth)
        return call.Fail(-3);
    result = CFormulaValue(padding.repeated(nWidth - nLength) + strCode, CFormulaValue::String);
    return true;
}

// round(x [, a [, b]]): x rounded half away from zero to max(a, b) decimals,
// trailing zeros dropped down to a. More than kMaxDecimals fails with -3.
bool CallRound(CFormulaCall& call, CFormulaValue& result, int)
{
    if (!call.CheckRange(1, 3))
        return false;
    double x = 0;
    if (!call.EvaluateNumber(0, x))
        return false;
    int a = 0;
    if (call.Count() > 1 && !truncatedArg(call, 1, a))
        return false;
    int b = a;
    if (call.Count() > 2 && !truncatedArg(call, 2, b))
        return false;
    const int nError = RoundValue(x, a, b, result);
    return nError == 0 || call.Fail(nError);
}

bool TruncateToInt(double value, int& n)
{
    const double t = std::trunc(value);
    if (!(t >= INT_MIN && t <= INT_MAX))
        return false;
    n = int(t);
    return true;
}

int RoundValue(double x, int a, int b, CFormulaValue& result)
{
    if (a > kMaxDecimals || b > kMaxDecimals || !std::isfinite(x))
        return -3;
    const int nMin = std::max(a, 0);
    const int nMax = std::max(b, nMin);
    if (double rounded = 0; RoundedAsText(x, nMin, nMax, rounded)) {
        result = CFormulaValue::FromRounded(rounded, nMin, nMax);
        return 0;
    }
    const QString text = RoundedText(x, nMin, nMax);
    result = CFormulaValue::FromTextAndNumber(text, ReadNumber(text));
    return 0;
}

// len(x): GBK bytes of the text (a number normalised first); val(x): the
// number the text begins with.
bool CallLenVal(CFormulaCall& call, CFormulaValue& result, int nVal)
{
    if (!call.CheckCount(1))
        return false;
    CFormulaValue value;
    if (!call.Evaluate(0, value))
        return false;
    QString text = value.Text();
    if ((value.Type() == CFormulaValue::Number || nVal) && !normalise(call, value, text))
        return false;
    result = nVal ? CFormulaValue::FromNumber(ReadNumber(text)) : intValue(GbkLength(text));
    return true;
}

// str(x [, p [, n]]), left(x [, n]), right(x [, n]): pieces by GBK bytes.
bool CallPiece(CFormulaCall& call, CFormulaValue& result, int nKind)
{
    if (!call.CheckRange(1, nKind == 0 ? 3 : 2))
        return false;
    QString text;
    if (!firstText(call, text))
        return false;
    int n1 = 0;
    int n2 = 0;
    if (call.Count() > 1 && !call.EvaluateInt(1, n1))
        return false;
    if (call.Count() > 2 && !call.EvaluateInt(2, n2))
        return false;
    QString piece;
    if (nKind == 1)
        piece = MidGbkBytes(text, 0, n1);
    else if (nKind == 2)
        piece = RightGbkBytes(text, n1);
    else if (call.Count() == 1)
        piece = text;
    else
        piece = MidGbkBytes(text, n1, call.Count() == 3 ? n2 : INT_MAX);
    result = CFormulaValue(piece, CFormulaValue::String);
    return true;
}

// trim (nMode 3), triml (1), trimr (2): white space off the ends.
bool CallTrim(CFormulaCall& call, CFormulaValue& result, int nMode)
{
    if (!call.CheckCount(1))
        return false;
    QString text;
    if (!firstText(call, text))
        return false;
    if (nMode == 3)
        text = TrimChars(text, kWhiteSpace);
    else
        TrimText(text, nMode);
    result = CFormulaValue(text, CFormulaValue::String);
    return true;
}

// date(): today's local date as the string yyyymmdd; date(x): the year for
// x = 0, the month for 1, the day otherwise, as numbers.
bool CallDate(CFormulaCall& call, CFormulaValue& result, int)
{
    if (!call.CheckRange(0, 1))
        return false;
    const QDate today = QDate::currentDate();
    if (call.Count() == 0 || call.IsBlank(0)) {
        result = CFormulaValue(today.toString(QStringLiteral("yyyyMMdd")), CFormulaValue::String);
        return true;
    }
    double x = 0;
    if (!call.EvaluateNumber(0, x))
        return false;
    const double which = std::trunc(x);
    result = intValue(which == 0 ? today.year() : which == 1 ? today.month() : today.day());
    return true;
}

// day(year, month): the days of that month.
bool CallDay(CFormulaCall& call, CFormulaValue& result, int)
{
    int nYear = 0;
    int nMonth = 0;
    if (!call.CheckCount(2) || !call.EvaluateInt(0, nYear) || !call.EvaluateInt(1, nMonth))
        return false;
    if (nYear < 0)
        return call.Fail(-16);
    if (nMonth < 1 || nMonth > 12)
        return call.Fail(-17);
    result = intValue(GetDaysInMonth(nYear, nMonth));
    return true;
}

// money(x): amount in capitals; num(x): the integer in Chinese digits (-3
// beyond the int range); changeday(x): the date text with 年月日.
bool CallChinese(CFormulaCall& call, CFormulaValue& result, int nKind)
{
    if (!call.CheckCount(1))
        return false;
    CFormulaValue value;
    if (!call.Evaluate(0, value))
        return false;
    const QString& text = value.Text();
    const double number = StrToDouble(text);
    QString chinese;
    if (nKind == 0) {
        chinese = MoneyToChinese(number);
    } else if (nKind == 1) {
        const double whole = std::trunc(number);
        if (!(whole >= INT_MIN && whole <= INT_MAX))
            return call.Fail(-3);
        chinese = NumberToChineseDigits(int(whole));
    } else {
        chinese = FormatChineseDate(text, QString());
    }
    result = CFormulaValue(chinese, CFormulaValue::String);
    return true;
}
