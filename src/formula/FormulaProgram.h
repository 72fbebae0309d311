#pragma once

#include "formula/FormulaValue.h"
#include "formula/LocalPtr.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class CNumberFormula;

// The parsed form of one formula text: the steps the evaluator takes, in the
// order in which reading the text left to right would take them. Operands are
// pushed, operators combine the values on top, and a text that cannot be read
// to its end stops with a Fail step at the point where reading failed, so that
// everything before it (a function call, a division) is still done first and
// its error wins, as it would when evaluating while reading.
//
// A program depends only on its text; it is made once and evaluated any
// number of times, on the thread that made it.
class CFormulaProgram : public CLocalShared
{
public:
    enum class Op : quint8
    {
        Push,     // literal nIndex
        Variable, // variable name nIndex
        Call,     // function call nIndex
        Binary,   // operator nSub on the two values on top
        Prefix,   // operator nSub on the value on top
        Fail,     // error nIndex
    };
    enum BinaryOp : quint8
    {
        Or,
        And,
        Greater,
        Less,
        GreaterEqual,
        LessEqual,
        Equal,
        NotEqual,
        Add,
        Subtract,
        Multiply,
        Divide,
        Modulo,
        Power
    };
    enum PrefixOp : quint8
    {
        Plus,
        Minus,
        Not
    };

    struct Instruction
    {
        Op op;
        quint8 nSub;
        int nIndex;
        int nToken;     // the last operator, name or call read so far
        qsizetype nPos; // where reading stood, in characters
    };

    struct FunctionCall
    {
        QString strName;
        QString strArgs; // between the first opening bracket and the last one
        int nBuiltin;    // a built-in function, or -1 for the evaluator's hook
        QStringList args;
        // The arguments' programs, parsed when first evaluated.
        mutable std::vector<CLocalPtr<const CFormulaProgram>> programs;

        const CFormulaProgram& Argument(int nIndex) const
        {
            return size_t(nIndex) < programs.size() && programs[size_t(nIndex)] ? *programs[size_t(nIndex)]
                                                                                : parseArgument(nIndex);
        }

    private:
        const CFormulaProgram& parseArgument(int nIndex) const;
    };

    static CLocalPtr<const CFormulaProgram> Parse(const QString& text);
    ~CFormulaProgram();

    const QString& Text() const { return m_strText; }
    const std::vector<Instruction>& Instructions() const { return m_instructions; }
    const CFormulaValue& Literal(int nIndex) const { return m_literals[nIndex]; }
    const QString& VariableName(int nIndex) const { return m_names[nIndex]; }
    const FunctionCall& Call(int nIndex) const { return m_calls[nIndex]; }
    int CallCount() const { return int(m_calls.size()); }
    const QString& Token(int nIndex) const { return m_tokens[nIndex]; }
    // The last token text and the position once the whole text was read.
    int FinalToken() const { return m_nFinalToken; }
    qsizetype FinalPosition() const { return m_nFinalPos; }
    // The text is one literal and nothing else; its value is Literal(0).
    bool IsLiteral() const { return m_instructions.size() == 1 && m_instructions[0].op == Op::Push; }
    // No step calls a function of a derived evaluator: running the program
    // reads the evaluator's context but cannot change it.
    bool CallsOnlyBuiltins() const { return m_bOnlyBuiltins; }
    // Every step pushes a number literal or a variable or applies an
    // operator, so the program can run on plain numbers while its variables
    // are numbers. 0 when it cannot; else the most values it holds at once.
    int ArithmeticDepth() const { return m_nArithmeticDepth; }
    bool HasVariables() const { return !m_names.isEmpty(); }
    int VariableCount() const { return int(m_names.size()); }
    // The slots one class of evaluator gives the variable names (at their
    // indexes), kept from the last run by that class.
    struct Binding
    {
        const void* pKind = nullptr; // the class's type_info
        std::vector<int> items;      // the slot of variable name i at i
    };
    Binding& VariableBinding() const { return m_binding; }
    // The program compiled on plain numbers with the slots of one class of
    // evaluator, kept from the last run by that class; null when it does
    // not compile.
    struct Compiled
    {
        const void* pKind = nullptr; // the class's type_info
        std::unique_ptr<const CNumberFormula> pFormula;
    };
    Compiled& NumberFormula() const { return m_compiled; }
    // A number literal's value as "%lf" reads it.
    double LiteralNumber(int nIndex) const { return m_literalNumbers[size_t(nIndex)]; }
    // A character position as a GBK byte offset into the text.
    int GbkPosition(qsizetype nPos) const;

private:
    friend class CFormulaParser;

    // Sets what the steps allow once the text is read.
    void classify();

    QString m_strText;
    std::vector<Instruction> m_instructions;
    std::vector<CFormulaValue> m_literals;
    QStringList m_names;
    std::vector<FunctionCall> m_calls;
    QStringList m_tokens;
    int m_nFinalToken = 0;
    qsizetype m_nFinalPos = 0;
    bool m_bOnlyBuiltins = true;
    int m_nArithmeticDepth = 0;
    std::vector<double> m_literalNumbers;
    mutable Binding m_binding;
    mutable Compiled m_compiled;
};
