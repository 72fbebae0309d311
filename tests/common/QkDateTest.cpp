/*
 * Checks the calendar arithmetic on year, month and day numbers and on date texts of 4, 6 or 8
 * digits, the formatting of dates and of the present time, and the names of computer and user.
 * Most tests are tables of fixed cases; the day counts are also compared with Qt's own calendar.
 * Only the tests of the present time and of the system names depend on the machine they run on.
 */
#include "common/QkDate.h"
#include "common/QkSysInfo.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <string>

TEST(QkDate, DaysInMonth)
{
    // 1900 is divisible by 100 but not by 400 and so is no leap year, while 2000 is one. A month
    // outside 1 to 12 gives -1.
    EXPECT_EQ(GetDaysInMonth(1900, 2), 28);
    EXPECT_EQ(GetDaysInMonth(2000, 2), 29);
    EXPECT_EQ(GetDaysInMonth(2024, 2), 29);
    EXPECT_EQ(GetDaysInMonth(2023, 2), 28);
    EXPECT_EQ(GetDaysInMonth(2023, 4), 30);
    EXPECT_EQ(GetDaysInMonth(2023, 12), 31);
    EXPECT_EQ(GetDaysInMonth(2023, 13), -1);
    EXPECT_EQ(GetDaysInMonth(2023, 0), -1);
}

TEST(QkDate, DaysBetween)
{
    struct Case
    {
        int y1, m1, d1, y2, m2, d2;
        int expected;
    };
    // The start day is not counted and the result is negative when the end comes first. 28
    // February to 1 March 2024 is 2 because of the 29th; four years from 15 June 2020 are 4 * 365
    // + 1 = 1461.
    const Case cases[] = {
        {2023, 12, 31, 2024, 1, 1, 1},   {2024, 3, 1, 2025, 3, 1, 365},  {2024, 1, 1, 2025, 1, 1, 366},
        {2024, 3, 20, 2024, 1, 15, -65}, {2024, 2, 28, 2024, 3, 1, 2},   {2020, 6, 15, 2024, 6, 15, 1461},
        {2024, 5, 5, 2024, 5, 5, 0},     {2025, 1, 1, 2024, 1, 1, -366},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.y1) + "-" + std::to_string(c.m1) + "-" + std::to_string(c.d1) + " to " +
                     std::to_string(c.y2) + "-" + std::to_string(c.m2) + "-" + std::to_string(c.d2));
        EXPECT_EQ(GetDaysBetween(c.y1, c.m1, c.d1, c.y2, c.m2, c.d2), c.expected);
        EXPECT_EQ(GetDaysBetween(c.y1, c.m1, c.d1, c.y2, c.m2, c.d2),
                  QDate(c.y1, c.m1, c.d1).daysTo(QDate(c.y2, c.m2, c.d2)));
    }
}

TEST(QkDate, CompleteDateRange)
{
    struct Case
    {
        QString start, end;
        QString startOut, endOut;
        bool ok;
    };
    // A short start is filled up to the first day of its year or month, a short end to the last,
    // as 202402 becomes 20240229. When the end is refused it stays as given, but the start has
    // already been completed.
    const Case cases[] = {
        {"2024", "202402", "20240101", "20240229", true},
        {"2024", "20241", "20240101", "20241", false},
        {"202403", "2024", "20240301", "20241231", true},
        {"20240305", "20240310", "20240305", "20240310", true},
        {"2024", "202413", "20240101", "202413", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.start + " " + c.end).toStdString());
        // Both texts are changed in place, so each case works on copies.
        QString start = c.start, end = c.end;
        EXPECT_EQ(CompleteDateRange(start, end), c.ok);
        EXPECT_EQ(start, c.startOut);
        EXPECT_EQ(end, c.endOut);
    }
}

TEST(QkDate, DateDiff)
{
    struct Case
    {
        QString start, end;
        bool thirty;
        int expected;
    };
    // With months of 30 days, 31 January counts as the 30th, so up to 1 March it is 2 * 30 + 1 -
    // 30 = 31, in 2023 and 2024 alike. Short dates are completed first: "2024" to "2024" runs from
    // 1 January to 31 December, 365 days apart in a leap year. A date that cannot be completed
    // gives -1.
    const Case cases[] = {
        {"20240115", "20240320", true, 65},   {"20240131", "20240301", true, 31},
        {"2024", "2024", false, 365},         {"20240320", "20240115", true, -65},
        {"20240301", "20240115", false, -46}, {"20240305", "20240305", true, 0},
        {"20240305", "20240305", false, 0},   {"20240115", "20240320", false, 65},
        {"2024", "20241", false, -1},         {"20231231", "20240101", true, 1},
        {"20231215", "20240110", true, 26},   {"20230131", "20230301", true, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.start + " " + c.end + (c.thirty ? " 30" : "")).toStdString());
        EXPECT_EQ(GetDateDiff(c.start, c.end, c.thirty), c.expected);
    }
}

TEST(QkDate, NowTextIsLocal)
{
    const QDateTime before = QDateTime::currentDateTime();
    const QString stamp = GetNowText("%Y%m%d%H%M%S");
    const QDateTime after = QDateTime::currentDateTime();
    ASSERT_EQ(stamp.size(), 14);
    const QDateTime read = QDateTime::fromString(stamp, "yyyyMMddHHmmss");
    // The stamp has no milliseconds, so the earlier reading is cut to its whole second; otherwise
    // a stamp taken at 5.7 seconds, read back as 5.0, would seem to lie before it.
    EXPECT_GE(read, before.addMSecs(-before.time().msec()));
    EXPECT_LE(read, after);

    const QString chinese = GetNowText("%Y年%m月%d日%H时%M分");
    EXPECT_TRUE(QRegularExpression("^\\d{4}年\\d\\d月\\d\\d日\\d\\d时\\d\\d分$").match(chinese).hasMatch())
        << chinese.toStdString();
    EXPECT_EQ(GetNowText("%Y%m"), GetNowText("%Y") + GetNowText("%m"));
    EXPECT_EQ(GetNowText("100%%"), QString("100%"));

    EXPECT_EQ(GetDateYmdText(QDateTime(QDate(2024, 3, 5), QTime(23, 59))), QString("20240305"));
}

TEST(QkDate, FormatChineseDate)
{
    // An empty separator selects the Chinese units, which also follow the last part; any other
    // separator stands only between parts, so a lone year gets none.
    EXPECT_EQ(FormatChineseDate("20240305", ""), QString("2024年03月05日"));
    EXPECT_EQ(FormatChineseDate("20240305", "-"), QString("2024-03-05"));
    EXPECT_EQ(FormatChineseDate("202403", "-"), QString("2024-03"));
    EXPECT_EQ(FormatChineseDate("202403", ""), QString("2024年03月"));
    EXPECT_EQ(FormatChineseDate("2024", ""), QString("2024年"));
    EXPECT_EQ(FormatChineseDate("2024", "."), QString("2024"));
    EXPECT_EQ(FormatChineseDate("", "-"), QString());
}

TEST(QkSysInfo, Names)
{
    EXPECT_LE(GetComputerNameText().size(), 15);
    EXPECT_FALSE(GetUserNameText().isEmpty());
}
