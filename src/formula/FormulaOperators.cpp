#include "formula/FormulaOperators.h"

#include "formula/FormulaValue.h"
#include "platform/Gbk.h"

#include <cmath>
#include <cstring>

namespace {
using B = CFormulaProgram::BinaryOp;

constexpr double kTolerance = 1e-7;

// Both operands taken as texts. Joining keeps the left operand's type, unless
// a string was involved, which makes the result a string.
int applyToTexts(B op, CFormulaValue& left, CFormulaValue& right, bool bString)
{
    switch (op) {
    case B::Add:
    case B::Subtract: {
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
        default:
            bTrue = order != 0;
            break;
        }
        left = CFormulaValue::FromTextAndNumber(bTrue ? QStringLiteral("1") : QStringLiteral("0"),
                                                bTrue ? 1 : 0);
        return 0;
    }
    default:
        return -14;
    }
}

// A value truncated toward zero into an int; false outside the int range.
bool truncateToInt(double value, int& n)
{
    const double t = std::trunc(value);
    if (!(t >= -2147483648.0 && t <= 2147483647.0))
        return false;
    n = int(t);
    return true;
}

int applyToNumbers(B op, double a, double b, CFormulaValue& left)
{
    double r = 0;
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
        if (!truncateToInt(a, na) || !truncateToInt(b, nb))
            return -3;
        // INT_MIN % -1 overflows; any value modulo -1 is 0.
        r = nb == -1 ? 0 : na % nb;
        break;
    }
    case B::Power:
        r = std::pow(a, b);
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
        r = std::fabs(a) > kTolerance && std::fabs(b) > kTolerance;
        break;
    case B::Or:
        r = std::fabs(a) > kTolerance || std::fabs(b) > kTolerance;
        break;
    }
    if (!std::isfinite(r))
        return -3;
    left = CFormulaValue::FromNumber(r);
    return 0;
}
} // namespace

int CompareGbk(const QString& a, const QString& b)
{
    if (IsAsciiText(a) && IsAsciiText(b))
        return QStringView(a).compare(QStringView(b));
    const QByteArray ga = ToGbk(a);
    const QByteArray gb = ToGbk(b);
    const int n = std::memcmp(ga.constData(), gb.constData(), size_t(std::min(ga.size(), gb.size())));
    if (n != 0)
        return n;
    if (ga.size() != gb.size())
        return ga.size() < gb.size() ? -1 : 1;
    // Characters GBK cannot hold all become "?"; tell them apart anyway.
    return QStringView(a).compare(QStringView(b));
}

int ApplyBinaryOperator(CFormulaProgram::BinaryOp op, CFormulaValue& left, CFormulaValue& right)
{
    // The divisor and 0^0 checks come before any type check: a string that
    // does not read as a number is a zero divisor.
    if (op == B::Divide && std::fabs(right.NumberValue()) < kTolerance)
        return -2;
    // A remainder needs a divisor whose integer part is not zero (7%1 is 0,
    // 7%0.5 fails).
    if (op == B::Modulo && std::fabs(std::trunc(right.NumberValue())) < kTolerance)
        return -2;
    if (op == B::Power && std::fabs(left.NumberValue()) < kTolerance &&
        std::fabs(right.NumberValue()) < kTolerance)
        return -10;

    const bool bLeftString = left.Type() == CFormulaValue::String;
    const bool bRightString = right.Type() == CFormulaValue::String;
    if (bLeftString || bRightString)
        return applyToTexts(op, left, right, true);
    if (left.Type() == CFormulaValue::Number && right.Type() == CFormulaValue::Number)
        return applyToNumbers(op, left.NumberValue(), right.NumberValue(), left);
    return applyToTexts(op, left, right, false);
}

int ApplyPrefixOperator(CFormulaProgram::PrefixOp op, CFormulaValue& operand)
{
    if (operand.Type() != CFormulaValue::Number)
        return -14;
    const double value = operand.NumberValue();
    double r = value;
    if (op == CFormulaProgram::Minus)
        r = -value;
    else if (op == CFormulaProgram::Not)
        r = std::fabs(value) <= kTolerance ? 1 : 0;
    if (!std::isfinite(r))
        return -3;
    operand = CFormulaValue::FromNumber(r);
    return 0;
}
