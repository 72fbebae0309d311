/*
 * Builds a program from a text and works out once what its steps allow. The parser fills in the
 * steps before classify reads them, and a call's arguments go through the same path when first
 * needed.
 */
#include "formula/FormulaProgram.h"

#include "formula/FormulaParser.h"
#include "formula/NumberFormula.h"
#include "platform/Gbk.h"

CLocalPtr<const CFormulaProgram> CFormulaProgram::Parse(const QString& text)
{
    auto* program = new CFormulaProgram;
    CLocalPtr<const CFormulaProgram> result(program);
    CFormulaParser(*program, text).Run();
    program->classify();
    return result;
}

// Defined here because the header only forward-declares CNumberFormula, and the unique_ptr needs
// the full type to delete it.
CFormulaProgram::~CFormulaProgram() = default;

void CFormulaProgram::classify()
{
    // Strings get 0.0 so that indexes still match m_literals.
    m_literalNumbers.reserve(m_literals.size());
    for (CFormulaValue literal : m_literals)
        m_literalNumbers.push_back(literal.Type() == CFormulaValue::Number ? literal.NumberValue() : 0.0);
    // Replays the stack as counts: 1+2*3 pushes up to 3 and its two operators bring it back to 1,
    // so the depth is 3. An early return leaves 0.
    int nDepth = 0;
    int nMost = 0;
    for (const Instruction& step : m_instructions) {
        switch (step.op) {
        case Op::Push:
            if (m_literals[size_t(step.nIndex)].Type() != CFormulaValue::Number)
                return;
            ++nDepth;
            break;
        case Op::Variable:
            ++nDepth;
            break;
        case Op::Binary:
            --nDepth;
            break;
        case Op::Prefix:
            break;
        case Op::Call:
        case Op::Fail:
            return;
        }
        nMost = std::max(nMost, nDepth);
    }
    if (nDepth == 1)
        m_nArithmeticDepth = nMost;
}

const CFormulaProgram& CFormulaProgram::FunctionCall::parseArgument(int nIndex) const
{
    if (programs.empty())
        programs.resize(args.size());
    auto& program = programs[nIndex];
    if (!program)
        program = Parse(args.at(nIndex));
    return *program;
}

int CFormulaProgram::GbkPosition(qsizetype nPos) const
{
    // A Chinese character takes two bytes, so position 2 in "中+" is byte 3.
    return GbkLength(m_strText.left(nPos));
}
