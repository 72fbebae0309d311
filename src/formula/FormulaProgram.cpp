#include "formula/FormulaProgram.h"

#include "formula/FormulaParser.h"
#include "platform/Gbk.h"

CLocalPtr<const CFormulaProgram> CFormulaProgram::Parse(const QString& text)
{
    auto* program = new CFormulaProgram;
    CLocalPtr<const CFormulaProgram> result(program);
    CFormulaParser(*program, text).Run();
    return result;
}

const CFormulaProgram& CFormulaProgram::FunctionCall::Argument(int nIndex) const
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
    return GbkLength(m_strText.left(nPos));
}
