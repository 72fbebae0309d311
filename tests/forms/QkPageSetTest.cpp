/*
 * Checks that paper size, fonts and column widths survive the trip through QKPAGESET, QKFONT and
 * FIELDWIDTH under a type number and a text key. The size is stored portrait and exchanged on
 * loading when the page is landscape, and where rows are missing the module's defaults apply. A
 * save replaces everything or leaves the earlier rows as they were. PageSetTest creates the tables
 * itself, while PageSetFileTest expects the forms fixture's file to have them already.
 */
#include "forms/QkPageSet.h"

#include "FormsFixture.h"

#include "common/DbAccess.h"
#include "platform/FaultHook.h"
#include "shell/QkApp.h"
#include "module/QkDataType.h"
#include "support/QStringPrinter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {
// A module that wants its document type 145 printed landscape.
class LandscapeModule : public CQkDataType
{
public:
    void GetDefaultPageSet(int nFlag, const QString&, CQkPageSet* p) override
    {
        if (nFlag == 145) {
            // PageCopies 0 is what marks a page as landscape. The size is left portrait, since
            // Load does the exchange; swapping it here as well would turn it back.
            p->PageCopies = 0;
            p->PageRow = 22;
        }
    }
};
} // namespace

class PageSetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateDatabase(&db, dir.file("2024.gzd")));
        CQkPageSet::CreatePageTables(&db);
        CQkPageSet::CreateFontTable(&db);
    }
    // Members are destroyed in reverse order, so the database goes before the directory that holds
    // its file.
    TempDir dir;
    Database db;
};

TEST_F(PageSetTest, LandscapeIsStoredPortraitAndLoadsExchanged)
{
    CQkPageSet set;
    set.PageCopies = 0;
    set.PageWidth = 2970;
    set.PageLength = 2100;
    set.m_arrWidths = {8, 12, 5};
    set.m_lfTitle.lfItalic = 255;
    set.Save(&db, 170, "3");
    EXPECT_EQ(QueryScalarString(&db, "SELECT PageWidth||'x'||PageLength FROM QKPAGESET"), "2100x2970");

    CQkPageSet loaded;
    // The blanks around the key must not matter: the rows were saved under "3".
    loaded.Load(&db, 170, " 3 ", nullptr);
    EXPECT_EQ(loaded.PageWidth, 2970);
    EXPECT_EQ(loaded.PageLength, 2100);
    EXPECT_EQ(loaded.m_arrWidths, QList<int>({8, 12, 5}));
    // The italic value has to come back as 255, not reduced to 1.
    EXPECT_EQ(loaded.m_lfTitle.lfItalic, 255);
    EXPECT_EQ(loaded.m_lfTitle.lfFaceName, "黑体");
    EXPECT_FALSE(loaded != set);
    loaded.m_strFieldMode = "other";
    EXPECT_FALSE(loaded != set) << "the key is not compared";
    loaded.m_lfTail.lfWeight = 700;
    EXPECT_TRUE(loaded != set);
}

TEST_F(PageSetTest, MissingRowsGiveTheModulesDefaults)
{
    CQkApp app;
    LandscapeModule module;
    module.m_nType = 6;
    app.AddDataType(&module);
    CQkPageSet set;
    set.Load(&db, 145, "0", &app);
    EXPECT_EQ(set.PageRow, 22);
    EXPECT_EQ(set.PageWidth, 2970) << "module defaults are given portrait";
    EXPECT_EQ(set.PageLength, 2100);
    EXPECT_EQ(set.m_lfText.lfHeight, -14);
    EXPECT_EQ(set.m_lfHead.lfFaceName, "楷体_GB2312");
    // The same object was landscape a moment ago, so this also shows that a load resets the size
    // and the orientation.
    set.Load(&db, 146, "0", &app);
    EXPECT_EQ(set.PageWidth, 2100);

    // Positions 9, 0 and 5 are inserted out of order; the widths come back sorted by position with
    // the gaps closed, even though type 147 has no page row.
    db.execute("INSERT INTO FIELDWIDTH VALUES (147, '1', 9, 3)");
    db.execute("INSERT INTO FIELDWIDTH VALUES (147, '1', 0, 1)");
    db.execute("INSERT INTO FIELDWIDTH VALUES (147, '1', 5, 2)");
    set.Load(&db, 147, "1", &app);
    EXPECT_EQ(set.m_arrWidths, QList<int>({1, 2, 3}));
}

class PageSetFileTest : public FormsTest
{
};

TEST_F(PageSetFileTest, NewYearFileHasTheTablesAndASaveIsWholeOrNothing)
{
    for (const char* table : {"QKPAGESET", "FIELDWIDTH", "QKFONT"})
        EXPECT_TRUE(TableExists(&db, table)) << table;
    CQkPageSet set;
    set.m_arrWidths = {4, 5};
    ASSERT_TRUE(set.Save(&db, 170, "1"));

    CQkPageSet changed = set;
    changed.m_arrWidths = {9};
    // 31 characters take 62 bytes in GBK, two over the limit.
    changed.m_lfText.lfFaceName = QString(31, u'宋');
    EXPECT_EQ(changed.CheckTexts("1"), QString("字体名“%1”超过60个字节，不能保存！").arg(QString(31, u'宋')));
    EXPECT_FALSE(changed.Save(&db, 170, "1"));
    EXPECT_FALSE(changed.Save(&db, 170, QString(21, u'1'))) << "the key has 20 bytes";

    // With a valid font name the save reaches the database, where the missing table makes it
    // throw.
    changed.m_lfText.lfFaceName = "宋体";
    db.execute("Drop Table FIELDWIDTH");
    EXPECT_THROW(changed.Save(&db, 170, "1"), DatabaseError);
    EXPECT_EQ(count("Select Count(*) From QKPAGESET Where nFlag=170"), 1) << "rolled back";
    EXPECT_EQ(count("Select Count(*) From QKFONT Where nFlag=170"), 4);
}

TEST_F(PageSetTest, FailedSaveKeepsWhatWasStored)
{
    CQkPageSet stored;
    stored.PageRow = 30;
    stored.m_arrWidths = {8, 12, 5};
    stored.m_lfHead.lfWeight = 700;
    stored.Save(&db, 170, "3");

    CQkPageSet changed = stored;
    changed.PageRow = 40;
    changed.m_arrWidths = {1, 2};
    changed.m_lfHead.lfWeight = 400;
    // Each of the writes in turn fails: two deletes, the page, four fonts, a
    // delete and two widths.
    for (int nFault = 0; nFault < 10; ++nFault) {
        SCOPED_TRACE(nFault);
        // The count starts at 1, so the loop makes writes 1 to 10 fail, one per round.
        FaultHook::FailStatement(nFault + 1, FaultHook::Runs::Writing);
        EXPECT_THROW(changed.Save(&db, 170, "3"), DatabaseError);
        CQkPageSet loaded;
        loaded.Load(&db, 170, "3", nullptr);
        EXPECT_FALSE(loaded != stored);
        EXPECT_EQ(loaded.m_arrWidths, stored.m_arrWidths);
    }
    // This save makes only ten writes, so the fault never strikes; an eleventh write, not covered
    // by the loop, would throw here. Clear then removes the pending fault.
    FaultHook::FailStatement(11, FaultHook::Runs::Writing);
    changed.Save(&db, 170, "3");
    FaultHook::Clear();
    CQkPageSet loaded;
    loaded.Load(&db, 170, "3", nullptr);
    EXPECT_EQ(loaded.PageRow, 40);
}
