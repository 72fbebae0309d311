/*
 * Runs the built-in functions through one table: FindBuiltinFunction turns a name into a table
 * index, and CallBuiltinFunction uses that index to call the handler with the variant stored
 * beside it. The handlers defined here check and evaluate their arguments through CFormulaCall,
 * then pass plain numbers to MathFunctionValue, IifTakesFirst or CaseValue. Those three know
 * nothing of the call, so a compiled formula can use them too, picking the right one with
 * BuiltinNumberFunction. Numeric results leave through sixDecimals.
 */
#include "formula/FormulaFunctions.h"

#include "common/QkNumber.h"
#include "formula/FormulaCall.h"
#include "formula/FormulaNumber.h"
#include "formula/FormulaValue.h"

#include <QVarLengthArray>

#include <cmath>
#include <iterator>

namespace {
// These values are the variants stored in kBuiltins and switched on in MathFunctionValue, so a new
// function needs an entry in all three places.
enum Math
{
    Abs,
    Absz,
    Absf,
    SignOf,
    Exp,
    Ln,
    Log,
    Sqrt,
    Sin,
    Cos,
    Tg,
    Ctg,
    Arcsin,
    Arccos,
    Arctg,
    Int
};

// A number written with "%lf": six decimals.
CFormulaValue sixDecimals(double value)
{
    // The quick way skips writing the text. It declines zero, ties and large values, and then the
    // text is written and read back, so zero becomes "0.000000" with the value 0.
    if (double rounded = 0; SixDecimalsAsText(value, rounded))
        return CFormulaValue::FromRounded(rounded, 6, 6);
    const QString text = SixDecimalText(value);
    return CFormulaValue::FromTextAndNumber(text, ReadNumber(text));
}
} // namespace

// The mathematical functions of one number argument. Results that are not
// finite numbers (ln 0, arcsin 2, int beyond the int range, an overflowing
// exp) are refused as a domain error, -15.
int MathFunctionValue(int nWhich, double x, CFormulaValue& result)
{
    // The margin lets a tiny rounding error below zero through for sqrt, which then takes it as 0.
    // For ln and log such a value still ends in -15, because its logarithm is not finite.
    if ((nWhich == Sqrt || nWhich == Ln || nWhich == Log) && x < -0.000001)
        return -15;
    double y = 0;
    switch (nWhich) {
    case Abs:
        y = std::fabs(x);
        break;
    case Absz:
        // Keeps a positive x and turns a negative one into 0: 3 gives (3 + 3) / 2 = 3, and -3
        // gives (3 - 3) / 2 = 0.
        y = (std::fabs(x) + x) / 2;
        break;
    case Absf:
        // The mirror case: -3 gives (3 + 3) / 2 = 3, and 3 gives 0.
        y = (std::fabs(x) - x) / 2;
        break;
    case SignOf:
        y = Sign(x);
        break;
    case Exp:
        y = std::exp(x);
        break;
    case Ln:
        y = std::log(x);
        break;
    case Log:
        y = std::log10(x);
        break;
    // A tiny negative that passes the domain check is a zero.
    case Sqrt:
        y = std::sqrt(std::max(x, 0.0));
        break;
    case Sin:
        y = std::sin(x);
        break;
    case Cos:
        y = std::cos(x);
        break;
    case Tg:
        y = std::tan(x);
        break;
    case Ctg:
        // At x = 0 the division gives infinity, which the finite check below turns into -15.
        y = 1 / std::tan(x);
        break;
    case Arcsin:
        y = std::asin(x);
        break;
    case Arccos:
        y = std::acos(x);
        break;
    case Arctg:
        y = std::atan(x);
        break;
    case Int:
        y = std::trunc(x);
        // Written as a negated range test so that NaN, which fails both comparisons, is refused as
        // well. The test follows the truncation, so 2147483647.9 still passes.
        if (!(y >= -2147483648.0 && y <= 2147483647.0))
            return -15;
        y += 0.0; // no "-0"
        break;
    }
    if (!std::isfinite(y))
        return -15;
    result = sixDecimals(y);
    return 0;
}

namespace {
bool callMath(CFormulaCall& call, CFormulaValue& result, int nWhich)
{
    double x = 0;
    if (!call.CheckCount(1) || !call.EvaluateNumber(0, x))
        return false;
    const int nError = MathFunctionValue(nWhich, x, result);
    return nError == 0 || call.Fail(nError);
}

// iif(condition, a, b): only the chosen branch is evaluated.
bool callIif(CFormulaCall& call, CFormulaValue& result, int)
{
    if (!call.CheckCount(3))
        return false;
    // A blank condition or a blank chosen branch is an error, but a blank branch that is not
    // chosen goes unnoticed: iif(1, 5, ) gives 5.
    if (call.IsBlank(0))
        return call.Fail(-11);
    double condition = 0;
    if (!call.EvaluateNumber(0, condition))
        return false;
    const int nChosen = IifTakesFirst(condition) ? 1 : 2;
    if (call.IsBlank(nChosen))
        return call.Fail(-11);
    return call.Evaluate(nChosen, result);
}

// caseif(x, t1..tn, r1..rn) spreads x over the brackets [t1, t2], ...,
// [tn, unbounded) and adds each part times its bracket's rate (progressive
// tax); caseone(...) gives the rate of the bracket that holds x, an upper
// bound belonging to its bracket. Comparisons are exact.
bool callCase(CFormulaCall& call, CFormulaValue& result, int bOne)
{
    const int nCount = call.Count();
    if (nCount == 0) {
        result = CFormulaValue::FromTextAndNumber(QStringLiteral("0"), 0);
        return true;
    }
    // x plus n bounds plus n rates is an odd count, so an even one means that a bound or a rate is
    // missing.
    if (nCount % 2 == 0)
        return call.Fail(-11);
    if (!call.Evaluate(0, result))
        return false;
    // x is evaluated as a general value and its type checked here, before the bounds and rates are
    // evaluated. With x as the only argument it is returned unchanged.
    if (result.Type() != CFormulaValue::Number)
        return call.Fail(-14);
    if (nCount == 1)
        return true;
    const int n = (nCount - 1) / 2;
    // Argument i goes to slot i - 1, which leaves the bounds first and the rates after them, as
    // CaseValue expects.
    QVarLengthArray<double, 16> values(nCount - 1);
    for (int i = 1; i < nCount; ++i)
        if (!call.EvaluateNumber(i, values[i - 1]))
            return false;
    // x is passed by value, so result can serve as both the source of x and the destination.
    const int nError = CaseValue(result.NumberValue(), values.constData(), n, bOne, result);
    return nError == 0 || call.Fail(nError);
}

// One handler can serve several names, told apart by nVariant.
struct Builtin
{
    const char16_t* name;
    bool (*function)(CFormulaCall&, CFormulaValue&, int);
    int nVariant;
};

// A function's number is its position here, so an index is meaningful only for this table order.
// Names must be unique, since the search stops at the first match.
const Builtin kBuiltins[] = {
    {u"abs", callMath, Abs},       {u"absz", callMath, Absz},      {u"absf", callMath, Absf},
    {u"sign", callMath, SignOf},   {u"exp", callMath, Exp},        {u"ln", callMath, Ln},
    {u"log", callMath, Log},       {u"sqrt", callMath, Sqrt},      {u"sin", callMath, Sin},
    {u"cos", callMath, Cos},       {u"tg", callMath, Tg},          {u"ctg", callMath, Ctg},
    {u"arcsin", callMath, Arcsin}, {u"arccos", callMath, Arccos},  {u"arctg", callMath, Arctg},
    {u"int", callMath, Int},       {u"iif", callIif, 0},           {u"caseif", callCase, 0},
    {u"caseone", callCase, 1},     {u"strrepl", CallStrRepl, 0},   {u"formatcode", CallFormatCode, 0},
    {u"round", CallRound, 0},      {u"len", CallLenVal, 0},        {u"val", CallLenVal, 1},
    {u"str", CallPiece, 0},        {u"left", CallPiece, 1},        {u"right", CallPiece, 2},
    {u"trim", CallTrim, 3},        {u"triml", CallTrim, 1},        {u"trimr", CallTrim, 2},
    {u"date", CallDate, 0},        {u"day", CallDay, 0},           {u"money", CallChinese, 0},
    {u"num", CallChinese, 1},      {u"changeday", CallChinese, 2},
};
} // namespace

// Exactly 1e-7 still counts as false, the same limit that the prefix operator "!" uses, so iif(x,
// ...) and !x agree on what is zero.
bool IifTakesFirst(double condition)
{
    return std::fabs(condition) > 1e-7;
}

// With bounds 0 and 100 and rates 0.1 and 0.2, caseif of 150 adds 100 * 0.1 and 50 * 0.2, giving
// 20, while caseone of 150 gives 0.2 and of 100 gives 0.1. The bounds are taken as ascending;
// nothing here sorts or checks them.
int CaseValue(double x, const double* pValues, int n, bool bOne, CFormulaValue& result)
{
    const double* t = pValues;
    const double* r = t + n;
    double y = 0;
    for (int k = 0; k < n; ++k) {
        const bool bLast = k == n - 1;
        if (bOne) {
            // The last bracket has no upper bound, and testing bLast first keeps t[k + 1] from
            // reading into the rates.
            if (bLast || x <= t[k + 1]) {
                y = r[k];
                break;
            }
        } else if (!bLast && x > t[k + 1]) {
            y += (t[k + 1] - t[k]) * r[k];
        } else {
            // An x below the first bound also ends here, with a negative part: x = -10 with t[0] =
            // 0 and a rate of 0.1 gives -1.
            y += (x - t[k]) * r[k];
            break;
        }
    }
    if (!std::isfinite(y))
        return -3;
    result = sixDecimals(y);
    return 0;
}

// Handlers are recognised by address, and nVariant is set even when the answer is None. nFunction
// must be a valid index, not the -1 of a failed search.
NumberFunction BuiltinNumberFunction(int nFunction, int& nVariant)
{
    const Builtin& builtin = kBuiltins[nFunction];
    nVariant = builtin.nVariant;
    if (builtin.function == callMath)
        return NumberFunction::Math;
    if (builtin.function == callIif)
        return NumberFunction::Iif;
    if (builtin.function == callCase)
        return NumberFunction::Case;
    if (builtin.function == CallRound)
        return NumberFunction::Round;
    return NumberFunction::None;
}

QStringList BuiltinFunctionNames()
{
    QStringList names;
    for (const Builtin& builtin : kBuiltins)
        names.append(QString::fromUtf16(builtin.name));
    return names;
}

int FindBuiltinFunction(QStringView name)
{
    for (int i = 0; i < int(std::size(kBuiltins)); ++i)
        if (name == QStringView(kBuiltins[i].name))
            return i;
    return -1;
}

bool CallBuiltinFunction(int nFunction, CFormulaCall& call, CFormulaValue& result)
{
    const Builtin& builtin = kBuiltins[nFunction];
    return builtin.function(call, result, builtin.nVariant);
}
