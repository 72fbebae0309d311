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
    return m_evaluator.evaluateNested(m_call.Argument(nIndex), value);
}

bool CFormulaCall::EvaluateNumber(int nIndex, double& dValue)
{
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
