#pragma once

#include "formula/FormulaProgram.h"
#include "formula/FormulaScanner.h"

// Reads a formula text into a program by recursive descent, loosest binding
// first:
//   1  ||  &&                     left to right
//   2  >  <  >=  <=  =  !=
//   3  +  -
//   4  *  /  %
//   5  ^                          right to left: 2^3^2 is 2^9
//   6  prefix +  -  !             at most one; binds tighter than ^
//   7  ( or [ ... ) or ]          either kind closes either kind
//   8  number, string, name, #variable, function call
// Tokens left after level 1 are ignored: "1 2" is 1.
class CFormulaParser
{
public:
    CFormulaParser(CFormulaProgram& program, const QString& text);

    void Run();

private:
    bool next();
    bool fail(int nError);
    void addStep(CFormulaProgram::Op op, int nSub, int nIndex);
    bool binaryOp(CFormulaProgram::BinaryOp& op, std::initializer_list<CFormulaProgram::BinaryOp> ops) const;

    bool parseLogic();
    bool parseCompare();
    bool parseSum();
    bool parseProduct();
    bool parsePower();
    bool parsePrefix();
    bool parseBracket();
    bool parseOperand();
    bool parseCall();

    CFormulaProgram& m_program;
    CFormulaScanner m_scanner;
    int m_nToken = 0;
};
