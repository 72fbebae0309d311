#pragma once

#include "formula/FormulaProgram.h"
#include "formula/FormulaValue.h"
#include "formula/LocalPtr.h"

#include <QString>

#include <memory>
#include <vector>

// The formula evaluator: one formula text in, one value out. A value is a text
// and a type: 4 a number (its text; zero is the empty text), 5 a string, 100
// empty (a formula of nothing but comments, a note or a label).
//
// Numbers are written with at most six decimals and no trailing zeros, and
// every operation reads its operands from such texts, so results round at
// each step (1/3*3 is 0.999999). Texts are measured and cut in GBK bytes.
//
// The built-in functions are found first; any other function name goes to
// CallFunction, and #names to GetVariable. A derived evaluator overrides these
// hooks and CreateNested, so that function arguments are evaluated by
// evaluators of its own class with its context (CopyContextTo).
//
// Each formula text is parsed once and the parsed form kept, so evaluating
// the same text again (a salary item on every row) costs no parsing. An
// evaluator whose variables are numbers by slot runs a formula of numbers
// compiled (CNumberFormula), and its steps only where that gives up.
//
// Calling order: construct, set the public fields, Prepare where a derived
// class needs it, then Evaluate any number of times; after a false result
// GetError gives the message.
class CCaculate
{
public:
    CCaculate();
    virtual ~CCaculate();
    CCaculate(const CCaculate&) = delete;
    CCaculate& operator=(const CCaculate&) = delete;

    // Evaluates strExpr into strResult and nType. True with the value; false
    // with m_nError set (the result then means nothing).
    bool Evaluate(QString& strResult, int& nType, const QString& strExpr);
    // The same, with the value as the evaluator holds it: a number's text is
    // only written when asked for.
    bool Evaluate(CFormulaValue& result, const QString& strExpr) { return evaluateValue(result, strExpr); }
    // The parsed form of strExpr, for a caller that evaluates the same text
    // many times with comment mode off.
    static CLocalPtr<const CFormulaProgram> Compile(const QString& strExpr);
    // Evaluate(result, program's text) with comment mode off, without
    // looking the text up again.
    bool Evaluate(CFormulaValue& result, const CLocalPtr<const CFormulaProgram>& program);
    // Evaluates strExpr as a number (0 for the empty text); -14 when the
    // result is not of type 4.
    bool EvaluateNumber(double& dResult, const QString& strExpr);
    // The text of the last {note} of the last expression (comment mode).
    QString GetNote() const { return m_strNote; }

    // Comment handling, used by Evaluate in comment mode and by callers that
    // prepare formula texts; each changes strExpr in place and fails with -13
    // when a string is not closed.
    bool StripLineComments(QString& strExpr);
    // Without bNotes removes /* */ comments, with it {notes}, keeping the
    // last note's text for GetNote.
    bool StripBlockComments(QString& strExpr, bool bNotes);
    // All three in turn: line comments, /* */ comments and {notes}.
    bool StripComments(QString& strExpr);
    // Removes a leading label ("12:") and returns its number, 0 when none.
    int TakeLabel(QString& strExpr);

    // For function implementations. Arguments are split at top-level commas;
    // positions are character positions in strArgs.
    int CountArgs(const QString& strArgs) const;
    QString GetArg(const QString& strArgs, int nIndex, int& nStart, int& nEnd) const;
    // -11 when fewer, -12 when more arguments.
    bool CheckArgCount(const QString& strArgs, int n);
    bool CheckArgRange(const QString& strArgs, int nMin, int nMax);
    // Evaluates strExpr in a nested evaluator that has this one's context. In
    // number mode strValue gets the number's text (the type is not written).
    // pType may be null. On failure the nested error is taken over.
    bool EvaluateSub(const QString& strExpr, QString& strValue, int* pType, bool bNumberMode,
                     bool bCommentMode);

    // The code, its message ("token：text") and the GBK byte position where
    // reading stood; false when there is no error (the text is then the last
    // token).
    virtual bool GetError(int& nCode, QString& strText, int& nPos);
    // The value of a #name. Here: -6, there are no variables.
    virtual bool GetVariable(const QString& strName, QString& strValue, int& nType);
    // The value of a #name as the evaluator holds it; here GetVariable's. An
    // evaluator whose variables are numbers overrides it to hand them over
    // without a text.
    virtual bool GetVariableValue(const QString& strName, CFormulaValue& value);
    // Number variables, read without their names: the slot of a name in
    // m_pSlotNumbers, the same for every evaluator of a class (so a program
    // keeps it); -1 for a name without one. Here: no slots.
    virtual int VariableSlot(const QString& strName) const;
    // A function that is not built in. Here: -7, an unknown function.
    virtual bool CallFunction(const QString& strName, const QString& strArgs, QString& strValue, int& nType);
    // Hands this evaluator's context to a nested one. Here: nothing.
    virtual void CopyContextTo(CCaculate* pNested);
    // Takes a nested evaluator's error, and its last token and note when they
    // are not empty.
    virtual void CopyErrorFrom(CCaculate* pNested);
    virtual bool Prepare();

    // Calls within calls nested deeper than the evaluator goes.
    static constexpr int kErrTooDeep = -18;
    // The message of one of the evaluator's codes -1 to -18; empty otherwise.
    static QString GetErrorText(int nCode);

    int m_nError = 0;            // 0, or a negative error code
    bool m_bCommentMode = false; // remove comments, take the note and label
    bool m_bLabelFilter = false; // evaluate only formulas labelled m_nWantedLabel
    int m_nWantedLabel = 0;
    int m_nLabel = 0; // the label of the last expression, 0 when none

protected:
    // Makes a new evaluator of the same class as this one.
    virtual std::unique_ptr<CCaculate> CreateNested() const;
    // The nested evaluator for one evaluation below this one: made on first
    // use through CreateNested and then kept, reset to a new object's flags
    // and given this context by CopyContextTo at every call. Use it for one
    // evaluation at a time. Null (error -1) when nesting is too deep.
    CCaculate* GetNested();
    // The nested evaluator kept from an earlier call; null when none.
    CCaculate* KeptNested() const { return m_pNested.get(); }

    QString m_strNote;
    int m_nErrorPos = 0; // GBK bytes
    // The variables' numbers by slot (VariableSlot), each as its text reads
    // back (see CFormulaValue::FromCanonical); NaN where the value is no
    // number, which GetVariableValue then gives. Null: no number variables.
    const double* m_pSlotNumbers = nullptr;
    int m_nSlotNumbers = 0;

private:
    friend class CFormulaCall;

    // Deeper nesting of evaluators (calls within calls) is refused.
    static constexpr int kMaxNesting = 100;

    bool evaluateValue(CFormulaValue& result, const QString& strExpr);
    void startEvaluation(CFormulaValue& result);
    bool evaluateNested(const CFormulaProgram& program, CFormulaValue& result);
    bool evaluateInPlace(const CFormulaProgram& program, CFormulaValue& result);
    bool runProgram(const CFormulaProgram& program, CFormulaValue& result);
    bool runNumbers(const CFormulaProgram& program, double& dResult);
    const CNumberFormula* numberFormula(const CFormulaProgram& program) const;
    const int* variableSlots(const CFormulaProgram& program) const;
    bool numberArgument(const CFormulaProgram& program, double& dValue);
    bool runSteps(const CFormulaProgram& program, CFormulaValue& result);
    bool run(const CFormulaProgram& program);
    bool failStep(const CFormulaProgram& program, const CFormulaProgram::Instruction& step, int nError);
    bool callFunction(const CFormulaProgram& program, int nCall, CFormulaValue& result);

    // The last operator, name or call read, which heads messages. Written
    // when an evaluation fails; after a success it is the program's last.
    QString lastToken() const;

    QString m_strToken;
    std::unique_ptr<CCaculate> m_pNested;
    int m_nDepth = 0;
    std::vector<CFormulaValue> m_stack;
    // The program of the last evaluation, for its last token and positions.
    CLocalPtr<const CFormulaProgram> m_pProgram;
};
