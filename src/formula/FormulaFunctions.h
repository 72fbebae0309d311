#pragma once

#include <QStringView>

class CFormulaCall;
class CFormulaValue;

// The built-in functions, found by exact, case-sensitive name before any
// function a derived evaluator or a module supplies.

// The function's number in the table, -1 when the name is not built in.
int FindBuiltinFunction(QStringView name);

// Runs function nFunction; the result starts as the empty number. False with
// the evaluator's error code set.
bool CallBuiltinFunction(int nFunction, CFormulaCall& call, CFormulaValue& result);

// The functions of FormulaTextFunctions.cpp, which the table refers to.
bool CallStrRepl(CFormulaCall& call, CFormulaValue& result, int);
bool CallFormatCode(CFormulaCall& call, CFormulaValue& result, int);
bool CallRound(CFormulaCall& call, CFormulaValue& result, int);
bool CallLenVal(CFormulaCall& call, CFormulaValue& result, int nVal);
bool CallPiece(CFormulaCall& call, CFormulaValue& result, int nKind);
bool CallTrim(CFormulaCall& call, CFormulaValue& result, int nMode);
bool CallDate(CFormulaCall& call, CFormulaValue& result, int);
bool CallDay(CFormulaCall& call, CFormulaValue& result, int);
bool CallChinese(CFormulaCall& call, CFormulaValue& result, int nKind);
