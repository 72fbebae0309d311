#pragma once

#include "formula/FormulaProgram.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class CFormulaValue;

// A formula compiled to run on plain numbers, without value texts and without
// the evaluator's steps: number literals, variables read by slot, the
// operators, and the built-in functions of numbers (iif, caseif, caseone,
// round and the mathematical functions) with their arguments in place. Each
// operation is the evaluator's own (ApplyNumberOperator, RoundValue, ...), so
// a run that succeeds gives what the evaluator gives: the same number and the
// same text once it is written.
//
// A formula holding anything else (a text literal, a variable without a slot,
// another function, a blank argument, a wrong count of arguments, a text that
// does not read) does not compile. A run gives up where the evaluator could
// take another way or fail (a variable that holds no number, a failing
// operation); the evaluator then runs the formula itself, which gives the
// value or the error.
class CNumberFormula
{
public:
    // The slot of a variable name, -1 for none.
    using SlotOf = std::function<int(const QString&)>;

    CNumberFormula();
    ~CNumberFormula();
    CNumberFormula(const CNumberFormula&) = delete;
    CNumberFormula& operator=(const CNumberFormula&) = delete;

    // program compiled; null when it does not compile. The result refers to
    // program's literals, so program must outlive it.
    static std::unique_ptr<CNumberFormula> Compile(const CFormulaProgram& program, const SlotOf& slotOf);

    // The deepest nesting of a call's argument: 1 for the arguments of a
    // call in the formula, 2 for those of a call in such an argument; 0
    // without calls.
    int Depth() const { return m_nDepth; }

    // The value with pNumbers[slot] as each variable's number (NaN where a
    // variable holds none); false when the evaluator has to run the formula.
    bool Run(const double* pNumbers, int nNumbers, CFormulaValue& result) const;

private:
    struct Step;
    struct Term
    {
        int nSlot;
        bool bSubtract; // else added
    };

    bool compile(const CFormulaProgram& program, const SlotOf& slotOf, int nLevel);
    bool compileCall(const CFormulaProgram::FunctionCall& call, const SlotOf& slotOf, int nLevel);
    bool compileIif(const CFormulaProgram::FunctionCall& call, const SlotOf& slotOf, int nLevel);
    void addBinary(quint8 nOp, size_t nLeftStart, size_t nRightStart);
    bool sum(const Step& step, const double* pNumbers, int nNumbers, double& dValue) const;
    static bool callFunction(const Step& step, double* pArgs, CFormulaValue& value);

    // The steps in the order they run, as the program's steps but with the
    // arguments of a call before it; iif's branches are jumped over.
    std::vector<Step> m_steps;
    std::vector<Term> m_terms; // of the sums
    int m_nDepth = 0;
};
