#include "formula/NumberFormula.h"

#include "formula/FormulaArgs.h"
#include "formula/FormulaFunctions.h"
#include "formula/FormulaOperators.h"
#include "formula/FormulaScanner.h"
#include "formula/FormulaValue.h"

#include <QVarLengthArray>

#include <climits>
#include <cmath>

namespace {
// Beyond this many millionths a sum is not taken in whole millionths.
constexpr qint64 kMaxUnits = qint64(1) << 46;

// The number in a variable's slot; false where it holds none.
inline bool slotNumber(int nSlot, const double* pNumbers, int nNumbers, double& dValue)
{
    if (nSlot >= nNumbers)
        return false;
    dValue = pNumbers[nSlot];
    return !std::isnan(dValue);
}

// value as a count of millionths, where value is exactly what
// CanonicalNumber gives for that count and within kMaxUnits.
inline bool wholeUnits(double value, qint64& nUnits)
{
    if (!(std::fabs(value) < double(kMaxUnits) / 1e6))
        return false;
    // Rounded by cutting value * 10^6 + 1/2 toward zero: a count that is off
    // by one where the product lies near a half fails the check below.
    const double scaled = value * 1e6;
    nUnits = qint64(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
    return double(nUnits) / 1e6 == value;
}
} // namespace

struct CNumberFormula::Step
{
    enum Code : quint8
    {
        Literal,       // push dNumber
        Slot,          // push slot n's number
        Sum,           // push the sum of the nArgs terms from m_terms[n] on
        Binary,        // operator nSub on the two numbers on top
        BinaryLiteral, // operator nSub on the top and dNumber
        BinarySlot,    // operator nSub on the top and slot n's number
        Prefix,        // operator nSub on the top
        JumpUnless,    // take the top as iif's condition; unless it holds, go to step n
        Jump,          // go to step n
        Round,         // round of the nArgs numbers on top
        Case,          // caseif (nSub 0) or caseone of the 2n + 1 numbers on top
        Math,          // mathematical function nSub of the top
    };

    Code code = Literal;
    quint8 nSub = 0;
    quint8 nArgs = 0;
    int n = 0;
    double dNumber = 0;                      // a literal's number
    const CFormulaValue* pLiteral = nullptr; // a literal as the program holds it
};

CNumberFormula::CNumberFormula() = default;

CNumberFormula::~CNumberFormula() = default;

std::unique_ptr<CNumberFormula> CNumberFormula::Compile(const CFormulaProgram& program, const SlotOf& slotOf)
{
    auto formula = std::make_unique<CNumberFormula>();
    if (!formula->compile(program, slotOf, 0))
        return nullptr;
    return formula;
}

// Adds the steps of program's value, its calls' arguments at nesting level
// nLevel + 1; false when it does not compile.
bool CNumberFormula::compile(const CFormulaProgram& program, const SlotOf& slotOf, int nLevel)
{
    using Op = CFormulaProgram::Op;
    if (program.Text().isEmpty())
        return false;
    // Where the steps of each value on the program's stack start.
    QVarLengthArray<size_t, 32> starts;
    for (const CFormulaProgram::Instruction& instruction : program.Instructions()) {
        Step step;
        switch (instruction.op) {
        case Op::Push:
            step.pLiteral = &program.Literal(instruction.nIndex);
            if (step.pLiteral->Type() != CFormulaValue::Number)
                return false;
            step.dNumber = program.LiteralNumber(instruction.nIndex);
            break;
        case Op::Variable:
            step.code = Step::Slot;
            step.n = slotOf(program.VariableName(instruction.nIndex));
            if (step.n < 0)
                return false;
            break;
        case Op::Binary: {
            if (starts.size() < 2)
                return false;
            const size_t nRight = starts.back();
            starts.removeLast();
            addBinary(instruction.nSub, starts.back(), nRight);
            continue;
        }
        case Op::Prefix:
            if (starts.isEmpty())
                return false;
            step.code = Step::Prefix;
            step.nSub = instruction.nSub;
            m_steps.push_back(step);
            continue;
        case Op::Call:
            starts.append(m_steps.size());
            if (!compileCall(program.Call(instruction.nIndex), slotOf, nLevel + 1))
                return false;
            continue;
        case Op::Fail:
            return false;
        }
        starts.append(m_steps.size());
        m_steps.push_back(step);
    }
    return starts.size() == 1;
}

// The operator on the two values on top, whose steps start at nLeftStart
// and nRightStart. A right operand that is one literal or one variable is
// read by the operator's own step, and variables added and subtracted one
// after the other are one sum.
void CNumberFormula::addBinary(quint8 nOp, size_t nLeftStart, size_t nRightStart)
{
    Step& last = m_steps.back();
    const bool bOneRight = m_steps.size() - nRightStart == 1;
    if (bOneRight && last.code == Step::Slot && nRightStart - nLeftStart == 1 &&
        (nOp == CFormulaProgram::Add || nOp == CFormulaProgram::Subtract)) {
        Step& left = m_steps[nLeftStart];
        if (left.code == Step::Slot) {
            m_terms.push_back({left.n, false});
            left.code = Step::Sum;
            left.nArgs = 1;
            left.n = int(m_terms.size()) - 1;
        }
        if (left.code == Step::Sum && left.nArgs < 255) {
            Q_ASSERT(size_t(left.n + left.nArgs) == m_terms.size());
            m_terms.push_back({last.n, nOp == CFormulaProgram::Subtract});
            ++left.nArgs;
            m_steps.pop_back();
            return;
        }
    }
    if (bOneRight && (last.code == Step::Literal || last.code == Step::Slot)) {
        last.code = last.code == Step::Literal ? Step::BinaryLiteral : Step::BinarySlot;
        last.nSub = nOp;
        return;
    }
    Step step;
    step.code = Step::Binary;
    step.nSub = nOp;
    m_steps.push_back(step);
}

// A call whose arguments are at nesting level nLevel; false when the
// function is not one of numbers or would fail on its count of arguments or
// a blank argument.
bool CNumberFormula::compileCall(const CFormulaProgram::FunctionCall& call, const SlotOf& slotOf, int nLevel)
{
    // Calls nested deeper than brackets may nest do not compile: no
    // evaluator runs them, and each level of them recursed here.
    if (call.nBuiltin < 0 || nLevel > CFormulaScanner::kMaxDepth)
        return false;
    int nVariant = 0;
    const NumberFunction function = BuiltinNumberFunction(call.nBuiltin, nVariant);
    const int nCount = int(call.args.size());
    // A step counts its arguments in a byte; a longer scale runs as steps.
    if (nCount > UINT8_MAX)
        return false;
    const bool bCountOk = function == NumberFunction::Math  ? nCount == 1
                          : function == NumberFunction::Iif ? nCount == 3
                          : function == NumberFunction::Case
                              ? nCount >= 3 && nCount % 2 == 1
                              : function == NumberFunction::Round && nCount >= 1 && nCount <= 3;
    if (!bCountOk)
        return false;
    for (const QString& arg : call.args)
        if (IsBlankText(arg))
            return false;
    m_nDepth = std::max(m_nDepth, nLevel);
    if (function == NumberFunction::Iif)
        return compileIif(call, slotOf, nLevel);
    for (int i = 0; i < nCount; ++i)
        if (!compile(call.Argument(i), slotOf, nLevel))
            return false;
    Step step;
    step.nSub = quint8(nVariant);
    step.nArgs = quint8(nCount);
    step.code = function == NumberFunction::Math   ? Step::Math
                : function == NumberFunction::Case ? Step::Case
                                                   : Step::Round;
    step.n = (nCount - 1) / 2;
    m_steps.push_back(step);
    return true;
}

// iif: the condition, then the branch it chooses and only that one.
bool CNumberFormula::compileIif(const CFormulaProgram::FunctionCall& call, const SlotOf& slotOf, int nLevel)
{
    if (!compile(call.Argument(0), slotOf, nLevel))
        return false;
    const size_t nUnless = m_steps.size();
    m_steps.push_back({Step::JumpUnless});
    if (!compile(call.Argument(1), slotOf, nLevel))
        return false;
    const size_t nOver = m_steps.size();
    m_steps.push_back({Step::Jump});
    m_steps[nUnless].n = int(m_steps.size());
    if (!compile(call.Argument(2), slotOf, nLevel))
        return false;
    m_steps[nOver].n = int(m_steps.size());
    return true;
}

bool CNumberFormula::Run(const double* pNumbers, int nNumbers, CFormulaValue& result) const
{
    using O = CFormulaProgram::BinaryOp;
    QVarLengthArray<double, 64> stack(qsizetype(m_steps.size()));
    double* top = stack.data() - 1;
    CFormulaValue function;      // the last function's value
    const Step* pLast = nullptr; // the step that made the value on top
    const Step* const pBegin = m_steps.data();
    const Step* const pEnd = pBegin + m_steps.size();
    for (const Step* s = pBegin; s != pEnd; ++s) {
        switch (s->code) {
        case Step::Literal:
            *++top = s->dNumber;
            break;
        case Step::Slot:
            if (!slotNumber(s->n, pNumbers, nNumbers, *++top))
                return false;
            break;
        case Step::Sum:
            if (!sum(*s, pNumbers, nNumbers, *++top))
                return false;
            break;
        case Step::Binary:
            --top;
            if (ApplyNumberOperator(O(s->nSub), top[0], top[1], top[0]) != 0)
                return false;
            break;
        case Step::BinaryLiteral:
            if (ApplyNumberOperator(O(s->nSub), *top, s->dNumber, *top) != 0)
                return false;
            break;
        case Step::BinarySlot: {
            double right = 0;
            if (!slotNumber(s->n, pNumbers, nNumbers, right) ||
                ApplyNumberOperator(O(s->nSub), *top, right, *top) != 0)
                return false;
            break;
        }
        case Step::Prefix:
            if (ApplyNumberPrefix(CFormulaProgram::PrefixOp(s->nSub), *top, *top) != 0)
                return false;
            break;
        case Step::JumpUnless:
            if (!IifTakesFirst(*top--))
                s = pBegin + s->n - 1;
            continue;
        case Step::Jump:
            s = pBegin + s->n - 1;
            continue;
        default:
            top -= s->nArgs - 1;
            if (!callFunction(*s, top, function))
                return false;
            break;
        }
        pLast = s;
    }
    switch (pLast->code) {
    case Step::Literal:
        result = CFormulaValue::Borrow(*pLast->pLiteral);
        break;
    case Step::Round:
    case Step::Case:
    case Step::Math:
        result = std::move(function);
        break;
    default:
        result = CFormulaValue::FromCanonical(*top);
        break;
    }
    return true;
}

// The variables added and subtracted in turn, each step's result rounded to
// six decimals by the operator. Where every variable and every partial sum
// is a whole count of millionths u (the double nearest u / 10^6) within
// kMaxUnits, that rounding is exact: the double nearest a + b lies closer to
// the sum of the counts than 0.1 of a millionth, so each step gives the
// double nearest the summed counts / 10^6, which is what one division of the
// summed counts gives at the end. Elsewhere the operator adds step by step.
bool CNumberFormula::sum(const Step& step, const double* pNumbers, int nNumbers, double& dValue) const
{
    const Term* pTerms = m_terms.data() + step.n;
    qint64 nTotal = 0;
    bool bWhole = true;
    for (int i = 0; i < step.nArgs && bWhole; ++i) {
        double value = 0;
        qint64 nUnits = 0;
        if (!slotNumber(pTerms[i].nSlot, pNumbers, nNumbers, value))
            return false;
        bWhole = wholeUnits(value, nUnits);
        nTotal += pTerms[i].bSubtract ? -nUnits : nUnits;
        bWhole = bWhole && std::abs(nTotal) < kMaxUnits;
    }
    if (bWhole) {
        dValue = nTotal == 0 ? 0.0 : double(nTotal) / 1e6;
        return true;
    }
    if (!slotNumber(pTerms[0].nSlot, pNumbers, nNumbers, dValue))
        return false;
    for (int i = 1; i < step.nArgs; ++i) {
        double value = 0;
        const auto op = pTerms[i].bSubtract ? CFormulaProgram::Subtract : CFormulaProgram::Add;
        if (!slotNumber(pTerms[i].nSlot, pNumbers, nNumbers, value) ||
            ApplyNumberOperator(op, dValue, value, dValue) != 0)
            return false;
    }
    return true;
}

// A function step on its arguments' numbers from pArgs on: its value, its
// number left in pArgs[0].
bool CNumberFormula::callFunction(const Step& step, double* pArgs, CFormulaValue& value)
{
    int nError = 0;
    if (step.code == Step::Round) {
        int nMin = 0;
        if (step.nArgs > 1 && !TruncateToInt(pArgs[1], nMin))
            return false;
        int nMax = nMin;
        if (step.nArgs > 2 && !TruncateToInt(pArgs[2], nMax))
            return false;
        nError = RoundValue(pArgs[0], nMin, nMax, value);
    } else if (step.code == Step::Case) {
        nError = CaseValue(pArgs[0], pArgs + 1, step.n, step.nSub != 0, value);
    } else {
        nError = MathFunctionValue(step.nSub, pArgs[0], value);
    }
    if (nError != 0)
        return false;
    pArgs[0] = value.NumberValue();
    return true;
}
