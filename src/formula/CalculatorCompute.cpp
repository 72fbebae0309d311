/*
 * Evaluates one expression with an evaluator created for that call, so no state carries over, and
 * returns either the value or the error message as text.
 */
#include "formula/CalculatorCompute.h"

#include "common/QkNumber.h"
#include "formula/Caculate.h"

bool ComputeCalculatorExpression(const QString& strExpression, QString& strResult)
{
    CCaculate eval;
    double value = 0;
    if (eval.EvaluateNumber(value, strExpression)) {
        strResult = DoubleToText(value);
        return true;
    }
    int code = 0, pos = 0;
    eval.GetError(code, strResult, pos);
    return false;
}
