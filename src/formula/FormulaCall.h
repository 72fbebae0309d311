#pragma once

#include "formula/FormulaProgram.h"

class CCaculate;
class CFormulaValue;

// One call of a built-in function as the function sees it: its arguments,
// each evaluated only when the function asks for it, in a nested evaluator
// with the caller's context, and the caller's error code.
class CFormulaCall
{
public:
    CFormulaCall(CCaculate& evaluator, const CFormulaProgram::FunctionCall& call);

    int Count() const { return int(m_call.args.size()); }
    // True when the argument's text holds only blanks.
    bool IsBlank(int nIndex) const;

    // -11 when there are fewer arguments, -12 when more.
    bool CheckCount(int n) { return CheckRange(n, n); }
    bool CheckRange(int nMin, int nMax);

    // The argument's value; on failure its error is the caller's.
    bool Evaluate(int nIndex, CFormulaValue& value);
    // The argument's value, which must be a number (-14 otherwise), as "%lf"
    // reads it.
    bool EvaluateNumber(int nIndex, double& dValue);
    // The argument's number read as "%d" reads its text.
    bool EvaluateInt(int nIndex, int& nValue);

    // Sets the error code; false.
    bool Fail(int nError);

private:
    CCaculate& m_evaluator;
    const CFormulaProgram::FunctionCall& m_call;
};
