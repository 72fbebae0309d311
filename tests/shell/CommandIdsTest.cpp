#include "common/QkCommandIds.h"
#include "formula/FormulaCommandIds.h"
#include "platform/CommandIds.h"
#include "shell/ShellCommandIds.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

TEST(CommandIds, EveryNumberHasOneName)
{
    EXPECT_EQ(SharedCommandIds({{"Cmd", Cmd::kAll},
                                {"QkCmd", QkCmd::kAll},
                                {"FormulaCmd", FormulaCmd::kAll},
                                {"AdminCmd", AdminCmd::kAll},
                                {"ShellCmd", ShellCmd::kAll}}),
              QList<QString>());
}

TEST(CommandIds, TwoNamesOfOneNumberAreFound)
{
    // Regression: the calculator was declared as 43002 in three headers.
    constexpr CommandIdEntry common[] = {{"Calculator", 43002}, {"NewItem", 43004}};
    constexpr CommandIdEntry admin[] = {{"Login", 43100}, {"Calculator", 43002}};
    constexpr CommandIdEntry sameList[] = {{"Refresh", 43112}, {"Search", 43112}};
    EXPECT_EQ(SharedCommandIds({{"QkCmd", common}, {"AdminCmd", admin}}),
              QList<QString>{"QkCmd::Calculator and AdminCmd::Calculator share 43002"});
    EXPECT_EQ(SharedCommandIds({{"Tree", sameList}}),
              QList<QString>{"Tree::Refresh and Tree::Search share 43112"});
    EXPECT_EQ(SharedCommandIds({{"QkCmd", common}, {"QkCmd", common}}), QList<QString>())
        << "one name seen twice is still one name";
}
