/*
 * Tests the user's check topics, numbered formulas stored in the year file that pass when their
 * result is close to zero, and the check of the file itself for damage. The fixture makes a new
 * year file and opens it over a connection of its own, apart from the app's year file. Topics are
 * stored, copied and pasted through that connection, while evaluation also takes the file's path,
 * the year and the month.
 */
#include "ShellFixture.h"

#include "platform/EngineError.h"
#include "shell/CheckTopics.h"
#include "support/DamagedPage.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

class CheckTopicsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(app.makeYearFile(dir.file("2024.gzd"), 2024));
        ASSERT_TRUE(OpenDatabase(&db, dir.file("2024.gzd")));
    }
    // Lists the stored numbers in the order they are loaded, which the tests expect to be
    // ascending.
    QList<int> numbers()
    {
        QList<int> out;
        for (const CCheckTopic& t : CCheckTopics::Load(&db))
            out.append(t.m_nNumber);
        return out;
    }
    TempDir dir;
    TestApp app;
    Database db;
};

TEST_F(CheckTopicsTest, StoreProposeModifyAndDelete)
{
    EXPECT_EQ(CCheckTopics::NextNumber(&db), 1);
    EXPECT_EQ(CCheckTopics::Store(&db, {1, "工资合计", "gzz(1)-gzz(2)"}, std::nullopt), "");
    EXPECT_EQ(CCheckTopics::Store(&db, {3, "扣款", "1-1"}, std::nullopt), "");
    // One above the highest number; the gap at 2 is not filled.
    EXPECT_EQ(CCheckTopics::NextNumber(&db), 4);
    EXPECT_EQ(CCheckTopics::Store(&db, {1, "重复", "0"}, std::nullopt), "此序号的主题已存在！");
    // The last argument is the topic's number before the change. Moving 3 to 1 is refused because
    // 1 is taken, while moving it to the free 7 below succeeds.
    EXPECT_EQ(CCheckTopics::Store(&db, {1, "改", "0"}, 3), "此序号的主题已存在！");
    EXPECT_EQ(CCheckTopics::Store(&db, {7, "扣款", "2-2"}, 3), "");
    EXPECT_EQ(numbers(), QList<int>({1, 7}));
    EXPECT_EQ(CCheckTopics::Store(&db, {7, "扣款二", "2-2"}, 7), "") << "same number kept";
    // Zero is a valid number, which is why a new topic is marked by nullopt and not by 0.
    EXPECT_EQ(CCheckTopics::Store(&db, {0, "零", "0"}, std::nullopt), "");
    EXPECT_EQ(CCheckTopics::Store(&db, {0, "零号", "0"}, 0), "") << "topic 0 modified in place";
    EXPECT_EQ(CCheckTopics::Load(&db).last().m_strTopic, "扣款二");
    CCheckTopics::Delete(&db, 1);
    CCheckTopics::Delete(&db, 0);
    EXPECT_EQ(numbers(), QList<int>({7}));
}

TEST_F(CheckTopicsTest, CopiedTopicsPasteUnderTheNextFreeNumbers)
{
    CCheckTopics::Store(&db, {2, "甲", "1"}, std::nullopt);
    CCheckTopics::Store(&db, {5, "乙", "2"}, std::nullopt);
    const QString text = CCheckTopics::CopyText(CCheckTopics::Load(&db));
    // Topic and formula alternate line by line and the numbers are left out; pasting gives new
    // ones, 6 and 7 after the highest 5.
    EXPECT_EQ(text, "甲\n1\n乙\n2\n");
    EXPECT_EQ(CCheckTopics::Paste(&db, text), QList<int>({6, 7}));
    EXPECT_EQ(numbers(), QList<int>({2, 5, 6, 7}));
    EXPECT_EQ(CCheckTopics::Load(&db)[3].m_strFormula, "2");

    QString refusal;
    // The limit counts bytes: 101 Chinese characters are more than 200 bytes. The first topic is
    // in order, yet isn't stored either, so a paste goes in whole or not at all.
    EXPECT_EQ(CCheckTopics::Paste(&db, "丙\n3\n丁\n" + QString(101, u'长') + "\n", &refusal), QList<int>());
    EXPECT_EQ(refusal, "公式不能超过200个字节！");
    EXPECT_EQ(numbers(), QList<int>({2, 5, 6, 7}));
    EXPECT_EQ(CCheckTopics::Store(&db, {9, QString(201, u'a'), "1"}, std::nullopt),
              "主题不能超过200个字节！");
}

TEST(CheckTopics, StatesOfResults)
{
    // The size of the result counts, not its sign: below 0.1 passes, 0.1 itself fails. A result
    // that isn't valid is an error even when its value is 0.
    EXPECT_EQ(CCheckTopics::StateOf(true, 0.05), CCheckTopics::Passed);
    EXPECT_EQ(CCheckTopics::StateOf(true, -0.1), CCheckTopics::Failed);
    EXPECT_EQ(CCheckTopics::StateOf(true, 0.0999), CCheckTopics::Passed);
    EXPECT_EQ(CCheckTopics::StateOf(false, 0), CCheckTopics::Error);
}

TEST_F(CheckTopicsTest, FormulasAreEvaluatedForTheChosenMonth)
{
    CCheckTopics::EnsureVariables(&db);
    EXPECT_GE(QueryScalarInt(&db, "SELECT Count(*) FROM QKVAR WHERE nSoft=0"), 1);
    // In turn: within the tolerance, just outside it, not a formula, a comment skipped before 2-2,
    // and two equal lengths whose difference is 0.
    const QList<CCheckTopics::State> states = CCheckTopics::Evaluate(
        &db, dir.file("2024.gzd"), 2024, 3, {"0.05", "-0.1", "abc", "/*注*/ 2-2", "len(#z)-len(#z)"});
    EXPECT_EQ(states,
              QList<CCheckTopics::State>({CCheckTopics::Passed, CCheckTopics::Failed, CCheckTopics::Error,
                                          CCheckTopics::Passed, CCheckTopics::Passed}));
}

// A business month that starts after the 1st of its calendar month is checked
// as itself: its day 1 still lies in the month before.
TEST_F(CheckTopicsTest, TheChosenMonthIsCheckedWhateverDayItStartsOn)
{
    CCheckTopics::EnsureVariables(&db);
    // The business months are read from the program's open year file.
    ASSERT_TRUE(OpenDatabase(&app.YearFile().m_db, dir.file("2024.gzd")));
    const struct
    {
        const char* start;
        int nMonth;
    } cases[] = {{"20241202", 12}, {"20241126", 12}, {"20240101", 1}, {"20240305", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        // Moves the first day of the business month. With 20241126 for month 12, #y-12 passes if
        // #y is 12; taken from the calendar date it would be 11, and the result -1 would fail.
        db.execute("UPDATE SysCsTab SET CsVal=? WHERE Cs=4 AND CsN=?", {QString(c.start), c.nMonth});
        EXPECT_EQ(CCheckTopics::Evaluate(&db, dir.file("2024.gzd"), 2024, c.nMonth,
                                         {QString("#y-%1").arg(c.nMonth)}),
                  QList<CCheckTopics::State>({CCheckTopics::Passed}));
    }
}

// The data check has the engine read the whole file: a sound file gives
// nothing to tell; a damaged page is told in Chinese, with the file and where
// to turn.
TEST_F(CheckTopicsTest, TheFileCheckFindsADamagedPage)
{
    const QString file = dir.file("2024.gzd");
    EXPECT_EQ(CCheckTopics::CheckFile(&db, file), "");
    // Closed before the file is altered from outside, so that the check reads the damaged page
    // through a new connection.
    db.close();
    const YearFilePages pages = FillFormFormulas(file);
    // Damages the page whose number equals the page count, and the message must name that same
    // number.
    DamagePage(file, pages.nSize, pages.nCount);
    ASSERT_TRUE(OpenDatabase(&db, file));
    EXPECT_EQ(CCheckTopics::CheckFile(&db, file),
              DamagedFileMessage(file, false) + QString("\n\n检查发现：\n第%1页已损坏").arg(pages.nCount));
}
