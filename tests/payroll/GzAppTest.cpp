/*
 * Checks the payroll application object against real year files: its identity strings and version,
 * the page-settings tables it creates, and the page sizes it stores and loads back. Each test
 * builds its own CGzApp and calls InitIdentity before anything else. The file tests then create an
 * empty database, add the system tables, and only then fill and query them.
 */
#include "app/GzApp.h"

#include "common/DbAccess.h"
#include "forms/QkPageSet.h"
#include "support/QStringPrinter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

TEST(GzApp, PayrollProductIdentity)
{
    CGzApp app;
    app.InitIdentity();
    EXPECT_EQ(app.Identity().nProduct, 13);
    EXPECT_EQ(app.DataExt(), "gzd");
    EXPECT_EQ(app.Identity().strDataCaption, "泓岳丰工资数据文件");
    EXPECT_EQ(app.Identity().strKey, "Vodi");
    EXPECT_EQ(app.Identity().strTitle, "泓岳丰工资软件");
    EXPECT_EQ(app.Identity().strShortCode, "");
    EXPECT_EQ(app.GetDbMinorVersion(), 22);
    EXPECT_EQ(app.Identity().strVersion, "A4.6");
    // The full version is strVersion, a dot and the database minor version: "A4.6" and 22 give
    // "A4.6.22".
    EXPECT_EQ(app.FullVersion(), "A4.6.22");
}

TEST(GzApp, NewYearFilesHoldThePageSettingsTables)
{
    // Declared before the Database, so the database object is destroyed first and the folder after
    // it.
    TempDir dir;
    CGzApp app;
    app.InitIdentity();
    Database db;
    ASSERT_TRUE(CreateDatabase(&db, dir.file("2024.gzd")));
    app.CreateSystemTables(&db);
    for (const char* table : {"QKPAGESET", "FIELDWIDTH", "QKFONT"})
        EXPECT_TRUE(TableExists(&db, table)) << table;
    app.InitPageSets(&db, {145, 146});
    // Two flags passed in give one mode '0' row each.
    EXPECT_EQ(QueryScalarInt(&db, "SELECT Count(*) FROM QKPAGESET WHERE sFieldMode='0'"), 2);
    EXPECT_EQ(QueryScalarInt(&db, "SELECT Count(*) FROM QKFONT"), 8);
}

// Regression: the landscape defaults of 145 to 147 were stored with width and
// length exchanged, so they came back as a portrait page.
TEST(GzApp, NewYearFilesStoreThePayrollPagesAsPortraitRows)
{
    TempDir dir;
    CGzApp app;
    app.InitIdentity();
    app.CreateDataTypes();
    Database db;
    ASSERT_TRUE(CreateDatabase(&db, dir.file("2024.gzd")));
    app.CreateSystemTables(&db);
    // No flags are passed here; the rows for 145 to 148 must come from this call.
    app.InitSystemTables(&db, 2024);
    for (int nFlag : {145, 146, 147, 148}) {
        SCOPED_TRACE(nFlag);
        const QVariantList key{nFlag};
        EXPECT_EQ(
            QueryScalarInt(&db, "SELECT PageWidth FROM QKPAGESET WHERE nFlag=? AND sFieldMode='0'", key),
            2100);
        EXPECT_EQ(
            QueryScalarInt(&db, "SELECT PageLength FROM QKPAGESET WHERE nFlag=? AND sFieldMode='0'", key),
            2970);
        CQkPageSet pageSet;
        pageSet.Load(&db, nFlag, "0", &app);
        // The rows are alike, yet Load gives 145 to 147 a width of 2970, the stored length; 148
        // keeps 2100.
        EXPECT_EQ(pageSet.PageWidth, nFlag == 148 ? 2100 : 2970) << "as printed";
    }
}
