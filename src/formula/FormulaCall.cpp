/*
 * Turns the arguments of one function call into values. A literal is taken straight from its
 * parsed program, a number may come from the evaluator's direct path, and the rest goes through
 * nested evaluation. Failed checks store their code in the evaluator and return false, which a
 * function can pass on as its own result. The evaluator and the call are held by reference, so
 * both must outlive this object.
 */
#include "formula/FormulaCall.h"

#include "formula/Caculate.h"
#include "formula/FormulaArgs.h"
#include "formula/FormulaNumber.h"

CFormulaCall::CFormulaCall(CCaculate& evaluator, const CFormulaProgram::FunctionCall& call)
    : m_evaluator(evaluator), m_call(call)
{
}

bool CFormulaCall::IsBlank(int nIndex) const
{
    return IsBlankText(m_call.args.at(nIndex));
}

bool CFormulaCall::CheckRange(int nMin, int nMax)
{
    if (Count() < nMin)
        return Fail(-11);
    if (Count() > nMax)
        return Fail(-12);
    return true;
}

bool CFormulaCall::Evaluate(int nIndex, CFormulaValue& value)
{
    const CFormulaProgram& program = m_call.Argument(nIndex);
    // A literal needs no evaluator: nothing in it can fail or see the context.
    if (program.IsLiteral()) {
        value = CFormulaValue::Borrow(program.Literal(0));
        return true;
    }
    return m_evaluator.evaluateNested(program, value);
}

bool CFormulaCall::EvaluateNumber(int nIndex, double& dValue)
{
    // False here does not end the call: the general path below evaluates the argument and checks
    // its type.
    if (m_evaluator.numberArgument(m_call.Argument(nIndex), dValue))
        return true;
    CFormulaValue value;
    if (!Evaluate(nIndex, value))
        return false;
    if (value.Type() != CFormulaValue::Number)
        return Fail(-14);
    dValue = value.NumberValue();
    return true;
}

bool CFormulaCall::EvaluateInt(int nIndex, int& nValue)
{
    CFormulaValue value;
    if (!Evaluate(nIndex, value))
        return false;
    if (value.Type() != CFormulaValue::Number)
        return Fail(-14);
    nValue = ReadInt(value.Text());
    return true;
}

bool CFormulaCall::Fail(int nError)
{
    m_evaluator.m_nError = nError;
    return false;
}
