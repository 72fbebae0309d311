#pragma once

#include "formula/FormulaProgram.h"

class CFormulaValue;

// The evaluator's operators. Each combines its operands into left (or the
// single operand) and returns 0, or the error code when it cannot.
//
// When either operand is a string both count as strings: + joins, - joins
// with a "-" between, comparisons compare GBK bytes and give "1" or "0", and
// the other operators fail with -14. Two numbers give a number, a true
// comparison 1 and a false one zero (the empty text). Results that are not
// finite fail: -10 for a power, -3 ("数字出错！") for the others.
int ApplyBinaryOperator(CFormulaProgram::BinaryOp op, CFormulaValue& left, CFormulaValue& right);

// Prefix + - !; the operand must be a number (-14).
int ApplyPrefixOperator(CFormulaProgram::PrefixOp op, CFormulaValue& operand);

// The same on two numbers and on one, with r as the result's number (its
// text's value): what the operators above give for operands of type 4.
int ApplyNumberOperator(CFormulaProgram::BinaryOp op, double a, double b, double& r);
int ApplyNumberPrefix(CFormulaProgram::PrefixOp op, double value, double& r);

// <0, 0 or >0 as a is before, equal to or after b in GBK byte order.
int CompareGbk(const QString& a, const QString& b);
