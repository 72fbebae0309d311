#pragma once

#include <QString>

#include <functional>

// The calculator window belongs to the formula engine, which comes after this
// library; the program installs it here at start-up so that every edit and
// dialog can open it.
//
// A runner shows the calculator modally with strExpression; bSendBack says
// whether its result may be taken over. It returns true when the calculator
// ended with OK, with the result in strResult.
using CalculatorRunner =
    std::function<bool(bool bSendBack, const QString& strExpression, QString& strResult)>;

// Replaces the runner; returns the previous one.
CalculatorRunner SetCalculatorRunner(CalculatorRunner runner);

// Runs the installed calculator; false (nothing shown) when none is installed.
bool RunCalculator(bool bSendBack, const QString& strExpression, QString& strResult);
