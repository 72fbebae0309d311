#pragma once

#include <QString>

// The calculator's one step: evaluates strExpression with a plain evaluator
// (no variables, no data functions) as a number. True with the value in
// strResult (up to six decimals, the empty text for zero); false with the
// evaluator's message ("abc：数据类型不匹配！") in strResult.
bool ComputeCalculatorExpression(const QString& strExpression, QString& strResult);
