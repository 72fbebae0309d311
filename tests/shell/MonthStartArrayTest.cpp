/*
 * Exercises the thirteen dates that divide a business year: twelve month starts and the closing
 * day. The fixture creates a bare SYSCSTAB table, lets ResetDefaults write the 2024 rows and then
 * loads them, so the reset has to come before Load. The tests change dates through the array or
 * directly in the table, and compare what the array holds, what the file holds and which messages
 * were recorded.
 */
#include "ShellFixture.h"

#include "platform/FaultHook.h"
#include "platform/MessageRecorder.h"
#include "shell/MonthStartArray.h"

#include <gtest/gtest.h>

class MonthStartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateDatabase(&db, dir.file("2024.gzd")));
        db.execute("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(200))");
        CMonthStartArray::ResetDefaults(&db, 2024);
        months.Load(&db);
    }
    TempDir dir;
    Database db;
    CMonthStartArray months;
};

TEST_F(MonthStartTest, DefaultCalendar)
{
    ASSERT_EQ(months.size(), 13);
    EXPECT_EQ(months[0].m_strName, "一月起始日");
    EXPECT_EQ(months[0].m_strDate, "20240101");
    EXPECT_EQ(months[10].m_strName, "十一月起始日");
    EXPECT_EQ(months[11].m_strDate, "20241201");
    EXPECT_EQ(months[12].m_strName, "十二月结束日");
    EXPECT_EQ(months[12].m_strDate, "20241231");
    EXPECT_EQ(CMonthStartArray::CountValidRows(&db), 13);
    // A bare year is not an eight-digit date, so this row stops counting and twelve of the
    // thirteen remain.
    db.execute("UPDATE SysCsTab SET CsVal='2024' WHERE Cs=4 AND CsN=5");
    EXPECT_EQ(CMonthStartArray::CountValidRows(&db), 12);
}

TEST_F(MonthStartTest, DateRules)
{
    struct Case
    {
        int row;
        const char* date;
        const char* message; // "" accepted
    } cases[] = {
        {0, "2024021", "设置无效,时期应为8位数字!"},
        {0, "2024O201", "设置无效,时期应为8位数字!"},
        {0, "20231215", ""},
        {2, "20231215", "所设置的年份无效!"},
        {12, "20250110", ""},
        {12, "20260101", "所设置的年份无效!"},
        {0, "20230229", "设置无效\n2023年2月份的有效时期范围是1日～28日"},
        {1, "20240229", ""},
        {1, "20240200", "设置无效\n2024年2月份的有效时期范围是1日～29日"},
        {10, "20241201", "设置无效\n本月份起始日已大于或等于所设置的下月起始!"},
        {11, "20241231", "设置无效\n12月份起始日已大于或等于所设置的年终日!"},
        {12, "20241201", "设置无效\n12月结束日已小于或等于12月份起始日!"},
        {2, "20240115", "设置无效\n本月份起始日已小于或等于上月起始日!"},
        {2, "20240215", ""},
    };
    // CheckNewDate answers without storing: 20240229 is accepted for row 1, yet 20240215 is later
    // accepted for row 2, which it would not be if row 1 had moved to the 29th.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        // Starts as the opposite of the expected answer, so a call that never sets the flag fails
        // the check.
        bool unchanged = true;
        EXPECT_EQ(months.CheckNewDate(c.row, c.date, 2024, &unchanged), QString::fromUtf8(c.message));
        EXPECT_FALSE(unchanged);
    }
    bool unchanged = false;
    EXPECT_EQ(months.CheckNewDate(1, "20240201", 2024, &unchanged), "");
    EXPECT_TRUE(unchanged);
}

TEST_F(MonthStartTest, ModulesMayRefuseAChange)
{
    MessageRecorder rec;
    TestApp app;
    TestModule module(6);
    app.AddDataType(&module);
    module.acceptMonthChange = false;
    EXPECT_FALSE(months.ChangeMonthStart(app, &db, 1, "20240205", 2024));
    EXPECT_EQ(months[1].m_strDate, "20240201");
    module.acceptMonthChange = true;
    EXPECT_TRUE(months.ChangeMonthStart(app, &db, 1, "20240205", 2024));
    EXPECT_EQ(months[1].m_strDate, "20240205");
    // Array index 1 is stored under CsN=2, because the rows are numbered from 1.
    EXPECT_EQ(QueryScalarString(&db, "SELECT CsVal FROM SysCsTab WHERE Cs=4 AND CsN=2"), "20240205");
    EXPECT_TRUE(rec.texts().isEmpty());
    EXPECT_FALSE(months.ChangeMonthStart(app, &db, 1, "2024025", 2024));
    EXPECT_EQ(rec.texts(), QStringList{"设置无效,时期应为8位数字!"});
}

// Once the fault: the dates were checked against the calendar the dialog
// had read, so two programs stored February's start after March's.
TEST_F(MonthStartTest, ADateIsCheckedAgainstTheCalendarTheFileHoldsNow)
{
    MessageRecorder rec;
    TestApp app;
    // Moves March's start in the file alone; the loaded array still says 20240301, against which
    // 20240220 would pass.
    db.execute("UPDATE SysCsTab SET CsVal='20240215' WHERE Cs=4 AND CsN=3");
    EXPECT_FALSE(months.ChangeMonthStart(app, &db, 1, "20240220", 2024));
    EXPECT_EQ(rec.texts(), QStringList{"设置无效\n本月份起始日已大于或等于所设置的下月起始!"});
    EXPECT_EQ(QueryScalarString(&db, "SELECT CsVal FROM SysCsTab WHERE Cs=4 AND CsN=2"), "20240201");
    // Even a refused change leaves the array holding the file's present dates.
    EXPECT_EQ(months[2].m_strDate, "20240215");
    EXPECT_TRUE(months.ChangeMonthStart(app, &db, 1, "20240210", 2024));
    // And a date the calendar read earlier would refuse, but the file allows.
    db.execute("UPDATE SysCsTab SET CsVal='20240420' WHERE Cs=4 AND CsN=4");
    // April's default start of 20240401 would refuse 20240410, while the stored 20240420 leaves
    // room for it.
    EXPECT_TRUE(months.ChangeMonthStart(app, &db, 2, "20240410", 2024));
    EXPECT_EQ(months[3].m_strDate, "20240420");
}

TEST_F(MonthStartTest, FailedResetKeepsTheCalendar)
{
    for (int nFault : {0, 1, 7, 13}) {
        SCOPED_TRACE(nFault);
        // The position passed is 1, 2, 8 or 14, so the reset breaks at its start, midway and late;
        // the old rows must survive each time.
        FaultHook::FailStatement(nFault + 1, FaultHook::Runs::Writing);
        EXPECT_THROW(CMonthStartArray::ResetDefaults(&db, 2025), DatabaseError);
        // A fresh array shows what the table holds, not what an earlier object remembers.
        CMonthStartArray stored;
        stored.Load(&db);
        ASSERT_EQ(stored.size(), 13);
        EXPECT_EQ(stored[0].m_strDate, "20240101");
        EXPECT_EQ(stored[12].m_strDate, "20241231");
    }
}
