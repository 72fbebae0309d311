/*
 * Checks how the rows of an import mapping turn into matching target and source lists and a
 * preview tree, which rows are turned away, and which tree commands may run. A mapping row gives
 * the target first and the source second, with backslashes between child levels. The plans are
 * built against one small catalog of existing reports, so a row's outcome depends on what that
 * catalog already holds.
 */
#include "report/BbImportPlan.h"

#include <gtest/gtest.h>

namespace {
// Flattens each entry to number, child path and name, so a whole list compares in one check; child
// 1\2 of report 20 becomes "20\1\2:二级".
QStringList Keys(const CBbCatalogArray& arr)
{
    QStringList keys;
    for (const CBbCatalogEntry& e : arr)
        keys.append(QString::number(e.nNo) + (e.sSubNo.isEmpty() ? QString() : u'\\' + e.sSubNo) + u':' +
                    e.sNa);
    return keys;
}

const CBbCatalogArray kCurrent{{20, "", "资产表", ""}, {20, "1", "一月", ""}, {20, "1\\2", "二级", ""}};
} // namespace

TEST(BbImportPlanTest, PairsParentsAndPreview)
{
    CBbImportPlan plan;
    plan.Build({{"20", "12", "收入表"}, {"20\\1\\2\\7", "12\\3", "收入表"}, {"20\\9", "12\\4", "收入表"}},
               "下级", kCurrent);
    EXPECT_EQ(Keys(plan.sources), (QStringList{"12:", "12\\3:", "12\\4:"}));
    // Report 20 is imported together with its child tables: it keeps its name.
    EXPECT_EQ(Keys(plan.targets), (QStringList{"20:资产表", "20\\1\\2\\7:下级", "20\\9:下级"}));
    // The existing parents 20\1 and 20\1\2 go in ahead of the new child 7, while 20 appears once
    // because it is itself a target.
    EXPECT_EQ(Keys(plan.preview),
              (QStringList{"20\\1:一月", "20\\1\\2:二级", "20:资产表", "20\\1\\2\\7:下级", "20\\9:下级"}));

    plan.Build({{"20\\5\\1", "12\\3", ""}, {"20\\1\\2", "12\\4", ""}}, "下级", kCurrent);
    // Child 20\5\1 has no 20\5 to hang from, so that parent is added at the end, named "?" and
    // paired with a source numbered 0.
    EXPECT_EQ(Keys(plan.targets), (QStringList{"20\\5\\1:下级", "20\\1\\2:二级", "20\\5:?"}));
    EXPECT_EQ(plan.sources.last().nNo, 0);
}

TEST(BbImportPlanTest, RowsWithoutAValidMappingAreSkipped)
{
    const struct
    {
        const char* name;
        BbExchangeRow row;
    } cases[] = {
        {"empty target", {"", "12", ""}},
        {"lone separator", {"20\\", "12\\3", ""}},
        {"level from 0", {"20\\05", "12\\3", ""}},
        {"letter", {"2a", "12", ""}},
        {"number past four digits", {"99999999999", "12", ""}},
        {"child into mother", {"20", "12\\3", ""}},
        {"mother into child", {"20\\4", "12", ""}},
        {"no mother report", {"30\\1", "12\\3", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(CBbImportPlan::CheckMapping(c.row, kCurrent));
        CBbImportPlan plan;
        plan.Build({c.row}, "u", kCurrent);
        EXPECT_TRUE(plan.targets.isEmpty());
        EXPECT_EQ(plan.skippedRows, QList<int>{0});
    }
    EXPECT_TRUE(CBbImportPlan::CheckMapping({"20\\4", "12\\3", ""}, kCurrent));
    // 31 is not in the catalog and still passes: a mother report may be new, whereas a child such
    // as 30\1 needs its mother there already.
    EXPECT_TRUE(CBbImportPlan::CheckMapping({"31", "12", ""}, kCurrent));
}

TEST(BbImportPlanTest, ExchangeTreeCommands)
{
    const struct
    {
        int nId;
        bool bExport;
        bool bSelected;
        const char* op;
        bool bAllowed;
    } cases[] = {
        {43112, true, false, "101", true},  {43002, false, false, "101", true},
        {57670, true, true, "101", true},   {43005, true, true, "101", false},
        {43005, true, true, "001", true},   {43005, false, true, "001", false},
        {43006, true, false, "001", false}, {43004, true, true, "001", false},
        {43007, true, true, "001", false},  {57637, true, true, "001", false},
        {43352, true, true, "001", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nId);
        EXPECT_EQ(IsExchangeTreeCommandAllowed(c.nId, c.bExport, c.bSelected, QString::fromLatin1(c.op)),
                  c.bAllowed);
    }
}
