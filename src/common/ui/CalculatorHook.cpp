/*
 * Holds the installed calculator in a function-local static, created on first use, so installing
 * it does not depend on static initialisation order.
 */
#include "common/ui/CalculatorHook.h"

#include <utility>

namespace {
CalculatorRunner& runner()
{
    static CalculatorRunner installed;
    return installed;
}
} // namespace

CalculatorRunner SetCalculatorRunner(CalculatorRunner newRunner)
{
    return std::exchange(runner(), std::move(newRunner));
}

bool RunCalculator(bool bSendBack, const QString& strExpression, QString& strResult)
{
    return runner() ? runner()(bSendBack, strExpression, strResult) : false;
}
