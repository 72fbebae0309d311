/*
 * Checks that sums over a report table follow edits made straight to its cell list, in the
 * original and in a copy.
 */
#include "formula/BbTableRef.h"
#include "formula/FormulaNumber.h"

#include <gtest/gtest.h>

namespace {
double readNumber(const QString& text)
{
    return ReadNumber(text);
}

double sumAll(const CBbTableRef& ref)
{
    return ref.SumNumbers(0, 0, ref.m_nCols - 1, ref.m_nRows - 1, readNumber);
}
} // namespace

// Each sum reads the cells as they are now, however a cell's text changed
// since the last sum.
TEST(BbTableRefTest, SumsFollowEveryChangeOfTheCells)
{
    CBbTableRef ref;
    ref.SetTable(QStringLiteral("a"), 2, 2,
                 {QStringLiteral("1"), QStringLiteral("2.5"), QStringLiteral("x"), QStringLiteral("-3")});
    EXPECT_DOUBLE_EQ(sumAll(ref), 0.5);
    // Cells are stored row by row, so column 1 holds 2.5 and -3; the x in column 0 adds nothing to
    // the full sum.
    EXPECT_DOUBLE_EQ(ref.SumNumbers(1, 0, 1, 1, readNumber), -0.5) << "one column";

    ref.m_aCell[1] = QStringLiteral("4");
    EXPECT_DOUBLE_EQ(sumAll(ref), 2);
    ref.m_aCell[0][0] = u'7'; // same length, written in place
    EXPECT_DOUBLE_EQ(sumAll(ref), 8);
    // The first cell grows from 7 to 70: 70 + 4 - 3 = 71, with x as 0.
    ref.m_aCell[0].append(u'0');
    EXPECT_DOUBLE_EQ(sumAll(ref), 71);

    CBbTableRef copy = ref;
    copy.m_aCell[3] = QStringLiteral("10");
    EXPECT_DOUBLE_EQ(sumAll(copy), 84);
    EXPECT_DOUBLE_EQ(sumAll(ref), 71) << "the copy's change stays there";

    ref.SetTable(QStringLiteral("b"), 1, 3, {QStringLiteral("5"), QString(), QStringLiteral("6")});
    EXPECT_DOUBLE_EQ(sumAll(ref), 11);
    ref = copy;
    EXPECT_DOUBLE_EQ(sumAll(ref), 84);
}
