/*
 * Applies the evaluator's operators to values and to plain numbers. ApplyBinaryOperator sends two
 * numbers through ApplyNumberOperator, which runs checkOperands before applyToNumbers, and sends
 * other operands to applyToTexts. A result replaces the left or single operand, which stays
 * unchanged when an error code is returned. Numeric results pass through CanonicalNumber, so each
 * step starts from values already rounded to six decimals.
 */
#include "formula/FormulaOperators.h"

#include "formula/FormulaFunctions.h"
#include "formula/FormulaNumber.h"
#include "formula/FormulaValue.h"
#include "platform/Gbk.h"

#include <cmath>
#include <cstring>

namespace {
using B = CFormulaProgram::BinaryOp;

// Operands rounded to six decimals differ by about 0.000001 or not at all, so this limit separates
// real differences from floating-point noise.
constexpr double kTolerance = 1e-7;
constexpr double kModuloLeast = 1 + kTolerance;

// Both operands taken as texts. Joining keeps the left operand's type, unless
// a string was involved, which makes the result a string.
int applyToTexts(B op, CFormulaValue& left, CFormulaValue& right, bool bString)
{
    switch (op) {
    case B::Add:
    case B::Subtract: {
        // The text is built in its own string, as left must stay readable until its type has been
        // taken. "a" - "b" gives "a-b".
        QString text = left.Text();
        if (op == B::Subtract)
            text += u'-';
        text += right.Text();
        const int nType = bString ? int(CFormulaValue::String) : left.Type();
        left = CFormulaValue(text, nType);
        return 0;
    }
    case B::Greater:
    case B::Less:
    case B::GreaterEqual:
    case B::LessEqual:
    case B::Equal:
    case B::NotEqual: {
        const int order = CompareGbk(left.Text(), right.Text());
        bool bTrue = false;
        switch (op) {
        case B::Greater:
            bTrue = order > 0;
            break;
        case B::Less:
            bTrue = order < 0;
            break;
        case B::GreaterEqual:
            bTrue = order >= 0;
            break;
        case B::LessEqual:
            bTrue = order <= 0;
            break;
        case B::Equal:
            bTrue = order == 0;
            break;
        // Only NotEqual can arrive here, since the outer case admits just the six comparisons.
        default:
            bTrue = order != 0;
            break;
        }
        left = CFormulaValue::FromTextAndNumber(bTrue ? QStringLiteral("1") : QStringLiteral("0"),
                                                bTrue ? 1 : 0);
        return 0;
    }
    // Multiplication, division, modulo, power and the logical operators have no meaning for texts.
    default:
        return -14;
    }
}

// The operation on two numbers that passed the operand checks.
int applyToNumbers(B op, double a, double b, double& r)
{
    switch (op) {
    case B::Add:
        r = a + b;
        break;
    case B::Subtract:
        r = a - b;
        break;
    case B::Multiply:
        r = a * b;
        break;
    case B::Divide:
        r = a / b;
        break;
    case B::Modulo: {
        int na = 0;
        int nb = 0;
        // Both operands lose their decimals first, so 7.9 % 2.9 is 7 % 2 = 1, and the sign follows
        // the left operand: -7 % 3 is -1. nb cannot be 0, because checkOperands has refused
        // divisors that would truncate to it.
        if (!TruncateToInt(a, na) || !TruncateToInt(b, nb))
            return -3;
        // INT_MIN % -1 overflows; any value modulo -1 is 0.
        r = nb == -1 ? 0 : na % nb;
        break;
    }
    case B::Power:
        r = std::pow(a, b);
        // Tested here rather than below so that a power such as (-8)^0.5 or 0^-1 reports -10 and
        // not -3.
        if (!std::isfinite(r))
            return -10;
        break;
    case B::Equal:
        r = std::fabs(a - b) < kTolerance;
        break;
    case B::NotEqual:
        r = std::fabs(a - b) > kTolerance;
        break;
    case B::Greater:
        r = a - b > kTolerance;
        break;
    case B::Less:
        r = a - b < -kTolerance;
        break;
    case B::GreaterEqual:
        r = a - b >= 0;
        break;
    case B::LessEqual:
        r = a - b <= 0;
        break;
    case B::And:
        // An operand counts as true only when it is further than the tolerance from zero; the
        // outcome is stored as 1 or 0.
        r = std::fabs(a) > kTolerance && std::fabs(b) > kTolerance;
        break;
    case B::Or:
        r = std::fabs(a) > kTolerance || std::fabs(b) > kTolerance;
        break;
    }
    if (!std::isfinite(r))
        return -3;
    // Rounding after every step is visible in results: 1 / 3 becomes 0.333333, and multiplying
    // that by 3 gives 0.999999, not 1.
    r = CanonicalNumber(r);
    return 0;
}

// The divisor and 0^0 checks, which come before any type check: a string
// that does not read as a number is a zero divisor.
int checkOperands(B op, double a, double b)
{
    if (op == B::Divide && std::fabs(b) < kTolerance)
        return -2;
    // A remainder's divisor from -1 to 1 counts as zero: 7%1 fails as 7%0.5
    // does.
    if (op == B::Modulo && std::fabs(b) < kModuloLeast)
        return -2;
    if (op == B::Power && std::fabs(a) < kTolerance && std::fabs(b) < kTolerance)
        return -10;
    return 0;
}
} // namespace

int CompareGbk(const QString& a, const QString& b)
{
    // ASCII characters have the same codes in GBK, so their order can be found without converting.
    if (IsAsciiText(a) && IsAsciiText(b))
        return QStringView(a).compare(QStringView(b));
    const QByteArray ga = ToGbk(a);
    const QByteArray gb = ToGbk(b);
    const int n = std::memcmp(ga.constData(), gb.constData(), size_t(std::min(ga.size(), gb.size())));
    if (n != 0)
        return n;
    // When one text is the start of the other, the shorter comes first: "ab" before "abc".
    if (ga.size() != gb.size())
        return ga.size() < gb.size() ? -1 : 1;
    // Characters GBK cannot hold all become "?"; tell them apart anyway.
    return QStringView(a).compare(QStringView(b));
}

// The checks must come first: applyToNumbers relies on them for a usable divisor.
int ApplyNumberOperator(CFormulaProgram::BinaryOp op, double a, double b, double& r)
{
    const int nError = checkOperands(op, a, b);
    return nError != 0 ? nError : applyToNumbers(op, a, b, r);
}

int ApplyBinaryOperator(CFormulaProgram::BinaryOp op, CFormulaValue& left, CFormulaValue& right)
{
    if (left.Type() == CFormulaValue::Number && right.Type() == CFormulaValue::Number) {
        double r = 0;
        const int nError = ApplyNumberOperator(op, left.NumberValue(), right.NumberValue(), r);
        if (nError == 0)
            left = CFormulaValue::FromCanonical(r);
        return nError;
    }
    // Other operands are read as numbers only for the operators checked.
    if (op == B::Divide || op == B::Modulo || op == B::Power) {
        // Dividing a string by 0 therefore reports -2, while dividing it by 2 passes this check
        // and gets -14 from applyToTexts.
        if (const int nError = checkOperands(op, left.NumberValue(), right.NumberValue()))
            return nError;
    }
    return applyToTexts(op, left, right,
                        left.Type() == CFormulaValue::String || right.Type() == CFormulaValue::String);
}

int ApplyNumberPrefix(CFormulaProgram::PrefixOp op, double value, double& r)
{
    r = value;
    if (op == CFormulaProgram::Minus)
        r = -value;
    else if (op == CFormulaProgram::Not)
        r = std::fabs(value) <= kTolerance ? 1 : 0;
    if (!std::isfinite(r))
        return -3;
    // Negating 0 gives -0.0, which this turns back into a plain 0.
    r = CanonicalNumber(r);
    return 0;
}

int ApplyPrefixOperator(CFormulaProgram::PrefixOp op, CFormulaValue& operand)
{
    if (operand.Type() != CFormulaValue::Number)
        return -14;
    double r = 0;
    const int nError = ApplyNumberPrefix(op, operand.NumberValue(), r);
    if (nError == 0)
        operand = CFormulaValue::FromCanonical(r);
    return nError;
}
