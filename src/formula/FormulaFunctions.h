#pragma once

#include <QStringList>
#include <QStringView>

class CFormulaCall;
class CFormulaValue;

// The built-in functions, found by exact, case-sensitive name before any
// function a derived evaluator or a module supplies.

// The function's number in the table, -1 when the name is not built in.
int FindBuiltinFunction(QStringView name);
// Every built-in function's name.
QStringList BuiltinFunctionNames();

// Runs function nFunction; the result starts as the empty number. False with
// the evaluator's error code set.
bool CallBuiltinFunction(int nFunction, CFormulaCall& call, CFormulaValue& result);

// The built-in functions that take and give numbers, which a compiled
// formula runs on plain numbers (see CNumberFormula); nVariant tells the
// mathematical function (MathFunctionValue) or caseif (0) from caseone (1).
enum class NumberFunction
{
    None,
    Math,
    Iif,
    Case,
    Round
};
NumberFunction BuiltinNumberFunction(int nFunction, int& nVariant);

// What those functions give once their arguments are numbers. Each returns 0
// with the result, or the error code the function fails with.
// A mathematical function of x.
int MathFunctionValue(int nVariant, double x, CFormulaValue& result);
// caseif (bOne false) or caseone of x over n bounds and n rates, pValues
// holding the bounds and then the rates.
int CaseValue(double x, const double* pValues, int n, bool bOne, CFormulaValue& result);
// round(x, a, b), the decimals a and b already truncated (TruncateToInt).
int RoundValue(double x, int a, int b, CFormulaValue& result);
// iif takes its second argument (else its third).
bool IifTakesFirst(double condition);
// value truncated toward zero into n; false outside the int range.
bool TruncateToInt(double value, int& n);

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
