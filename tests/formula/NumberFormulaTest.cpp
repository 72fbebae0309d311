#include "formula/NumberFormula.h"

#include "formula/Caculate.h"
#include "formula/FormulaNumber.h"
#include "formula/FormulaOperators.h"
#include "formula/FormulaValue.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>

namespace {
// Slot numbers of every kind a sum may meet: canonical amounts and texts of
// six decimals, values with more decimals than that (0.1 + 0.2 as a double),
// zeros of both signs, and values at and beyond the range summed in whole
// millionths.
std::vector<double> sumValues()
{
    std::vector<double> values = {0.1,  0.2,        0.1 + 0.2, 1.0 / 3,   2.5,      -1.25,           0.0,
                                  -0.0, 1e-6,       5e-7,      4.9e-7,    12345.67, 99999.99,        1e15,
                                  -1e9, 70368744.1, 70368745,  -70368744, 35184372, 123456789.123456};
    std::mt19937_64 gen(37);
    std::uniform_real_distribution<double> amount(-50000, 50000);
    for (int i = 0; i < 20; ++i)
        values.push_back(amount(gen));
    const size_t nRaw = values.size();
    for (size_t i = 0; i < nRaw; ++i)
        values.push_back(CanonicalNumber(values[i]));
    return values;
}
} // namespace

// A run of variables added and subtracted gives, bit for bit, what the
// operator gives step by step, whatever the variables hold.
TEST(NumberFormula, SumsAreWhatTheOperatorGivesStepByStep)
{
    const std::vector<double> values = sumValues();
    const auto slotOf = [](const QString& strName) { return strName.mid(2).toInt(); };
    std::mt19937_64 gen(2026);
    std::uniform_int_distribution<size_t> pick(0, values.size() - 1);
    std::uniform_int_distribution<int> length(2, 25);
    for (int nCase = 0; nCase < 3000; ++nCase) {
        const int nTerms = length(gen);
        QString formula;
        double expected = 0;
        for (int i = 0; i < nTerms; ++i) {
            const size_t nSlot = pick(gen);
            const bool bSubtract = i > 0 && gen() % 3 == 0;
            if (i > 0)
                formula += bSubtract ? u'-' : u'+';
            formula += QStringLiteral("#v%1").arg(nSlot);
            const double value = values[nSlot];
            if (i == 0)
                expected = value;
            else
                ASSERT_EQ(ApplyNumberOperator(bSubtract ? CFormulaProgram::Subtract : CFormulaProgram::Add,
                                              expected, value, expected),
                          0);
        }
        SCOPED_TRACE(formula.toStdString());
        const auto compiled = CNumberFormula::Compile(*CCaculate::Compile(formula), slotOf);
        ASSERT_NE(compiled, nullptr);
        CFormulaValue result;
        ASSERT_TRUE(compiled->Run(values.data(), int(values.size()), result));
        EXPECT_EQ(std::bit_cast<quint64>(result.NumberValue()), std::bit_cast<quint64>(expected))
            << result.NumberValue() << " against " << expected;
    }
}

// A sum gives up on a variable that holds no number or has no slot in the
// numbers handed over, as every other read of a variable does.
TEST(NumberFormula, SumsGiveUpWithoutNumbers)
{
    const double numbers[] = {1, 2, std::nan("")};
    const auto compiled =
        CNumberFormula::Compile(*CCaculate::Compile(QStringLiteral("#v0+#v1-#v2")),
                                [](const QString& strName) { return strName.mid(2).toInt(); });
    ASSERT_NE(compiled, nullptr);
    CFormulaValue result;
    EXPECT_FALSE(compiled->Run(numbers, 3, result));
    EXPECT_FALSE(compiled->Run(numbers, 2, result));
    const auto inRange =
        CNumberFormula::Compile(*CCaculate::Compile(QStringLiteral("#v0+#v1")),
                                [](const QString& strName) { return strName.mid(2).toInt(); });
    ASSERT_TRUE(inRange->Run(numbers, 2, result));
    EXPECT_EQ(result.Text(), "3");
}
