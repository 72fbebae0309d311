#pragma once

#include "formula/Caculate.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

// One row of a table of formulas: what Evaluate gives, or the error it fails
// with (error 0 means success).
struct FormulaCase
{
    const char* formula;
    const char* text;
    int type;
    int error;
};

constexpr int kNumber = 4;
constexpr int kString = 5;
constexpr int kEmpty = 100;

inline void CheckFormula(CCaculate& calc, const FormulaCase& c)
{
    SCOPED_TRACE(c.formula);
    QString text;
    int type = 0;
    const bool ok = calc.Evaluate(text, type, QString::fromUtf8(c.formula));
    if (c.error == 0) {
        EXPECT_TRUE(ok) << "error " << calc.m_nError;
        EXPECT_EQ(text, QString::fromUtf8(c.text));
        EXPECT_EQ(type, c.type);
    } else {
        EXPECT_FALSE(ok) << "gave " << text.toStdString();
        EXPECT_EQ(calc.m_nError, c.error);
    }
}

inline void CheckFormulas(std::initializer_list<FormulaCase> cases)
{
    CCaculate calc;
    for (const FormulaCase& c : cases)
        CheckFormula(calc, c);
}
