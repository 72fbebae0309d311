#include "PayrollFixture.h"

#include "payroll/GzMonthSpan.h"

#include <optional>

class GzMonthSpanTest : public PayrollTest
{
protected:
    // Values of month 01 and 02, one after the other as layout spells them
    // ("1" a value of 01, "2" one of 02); the rowids of 01's first and last.
    std::pair<qint64, qint64> lay(const QString& layout)
    {
        qint64 nFirst = 0, nLast = 0;
        for (int i = 0; i < layout.size(); ++i) {
            const QString month = layout[i] == u'1' ? "01" : "02";
            addValue(month, QStringLiteral("%1").arg(i, 4, 10, QChar(u'0')), 1, i + 1.0);
            if (month == "01") {
                nLast = db.lastInsertRowid();
                nFirst = nFirst ? nFirst : nLast;
            }
        }
        return {nFirst, nLast};
    }
};

// Read in rowid order only where the month's own values fill most of the
// span; where other months' values are interleaved or the month holds none,
// through the index.
TEST_F(GzMonthSpanTest, FindsTheSpanWhereTheMonthsOwnValuesFillIt)
{
    struct Case
    {
        const char* name;
        QString layout;
        bool bSpan;
    };
    const Case cases[] = {
        {"alone", "1111111111", true},
        {"between other months", "2222111111111122", true},
        {"a few others within", "111111112111111111", true},
        {"interleaved", "1212121212121212", false},
        {"a straggler after another month", "111122222222222222221", false},
        {"none", "2222", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.execute("Delete From GzVal");
        const auto [nFirst, nLast] = lay(c.layout);
        const std::optional<GzMonthSpan> span = GzMonthSpan::Find(&db, "01");
        ASSERT_EQ(span.has_value(), c.bSpan);
        if (span) {
            EXPECT_EQ(span->First(), nFirst);
            EXPECT_EQ(span->Last(), nLast);
        }
    }
}

// The span's ends may be values of any department, of none, or of one
// spelled in another case.
TEST_F(GzMonthSpanTest, SpanReachesEveryDepartmentsValues)
{
    addValue("01", "0001", 1, 1, "02");
    const qint64 nFirst = db.lastInsertRowid();
    addValue("01", "0002", 1, 2, "01");
    addValue("01", "0003", 1, 3, "A1");
    addValue("01", "0004", 1, 4, "a1");
    addValue("01", "0005", 1, 5, "01");
    const qint64 nLast = db.lastInsertRowid();
    struct Case
    {
        const char* name;
        const char* update;
    };
    const Case cases[] = {
        {"departments", nullptr},
        {"none at the start", "Update GzVal Set DW=Null Where KNO='0001'"},
        {"none at the end", "Update GzVal Set DW=Null Where KNO='0005'"},
        {"another case at the end", "Update GzVal Set DW='a1' Where KNO='0005'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.update)
            db.execute(c.update);
        const std::optional<GzMonthSpan> span = GzMonthSpan::Find(&db, "01");
        ASSERT_TRUE(span.has_value());
        EXPECT_EQ(span->First(), nFirst);
        EXPECT_EQ(span->Last(), nLast);
    }
}
